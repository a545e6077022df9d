"""Menu and HUD frames: buttons, panels, icons, digits, logo, bubbles."""
import math
from style import P, INK, path, fpath, ell, fell, circ, fcirc, poly, line, text
import actor_parts as ap
import kinds

W = "#ffffff"


def ic(body, sw=3.2):
    """Icon strokes: drawn twice, a dark outline under a white line."""
    return (f'<g fill="none" stroke="{INK}" stroke-width="{sw + 3}" stroke-linecap="round" stroke-linejoin="round">{body}</g>'
            f'<g fill="none" stroke="{W}" stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round">{body}</g>')


def solid(body):
    """Filled icon shapes: white with the dark outline."""
    return (f'<g fill="{W}" stroke="{INK}" stroke-width="5" stroke-linejoin="round">{body}</g>'
            f'<g fill="{W}">{body}</g>')


def round_button(size, base, dark, light):
    r = size / 2 - 2
    c = size / 2
    return (fcirc(c, c + 2, r, "#000000", op=0.25) + circ(c, c, r - 1, dark, w=2.4) +
            fcirc(c, c - 2, r - 5, base) + fell(c, c - r * 0.45, r * 0.55, r * 0.25, light, op=0.8))


def rect_button(w, h, rad):
    return (f'<rect x="2" y="4" width="{w - 4}" height="{h - 5}" rx="{rad}" fill="#000000" fill-opacity="0.25"/>'
            f'<rect x="2" y="1.5" width="{w - 4}" height="{h - 6}" rx="{rad}" fill="{P["btn_dk"]}" stroke="{INK}" stroke-width="2.4"/>'
            f'<rect x="6" y="4.5" width="{w - 12}" height="{h - 16}" rx="{rad - 4}" fill="{P["btn"]}"/>'
            f'<rect x="{rad}" y="8" width="{w - 2 * rad}" height="{(h - 16) * 0.32}" rx="3" fill="{P["btn_lt"]}" fill-opacity="0.8"/>')


def dlg_bg(k):
    """Vertical three-slice; caps are 14 image pixels in both sets."""
    w, h = int(400 * k), int(68 * k)
    rad = 12
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{rad}" fill="{P["panel"]}" stroke="{P["panel_edge"]}" stroke-width="3"/>'
            f'<rect x="7" y="7" width="{w - 14}" height="{h - 14}" rx="{rad - 5}" fill="none" stroke="{P["panel_dk"]}" stroke-width="2"/>')
    return w, h, body


def bg_cgray(k):
    h = int(50 * k)
    cap = int(25 * k)
    w = 2 * cap + int(30 * k)
    r = min(h / 2 - 1.5, cap - 1)
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="{h - 3}" rx="{r}" fill="#2b2622" fill-opacity="0.62" '
            f'stroke="#fff3dc" stroke-opacity="0.85" stroke-width="{2 * k}"/>')
    return w, h, body


def coin(size, mark=True):
    c = size / 2
    r = c - 2
    s = circ(c, c, r, P["gold_dk"], w=2.2) + fcirc(c - 1, c - 1, r - 3, P["gold"])
    s += fcirc(c - 1, c - 1, r * 0.62, P["gold_dk"], op=0.35)
    if mark:
        s += text(c - 1, c + r * 0.32, "K", r * 0.95, fill=P["gold_lt"], stroke=P["gold_dk"], sw=1.2)
    s += fell(c - r * 0.35, c - r * 0.5, r * 0.28, r * 0.14, "#ffffff", op=0.8)
    return s


def digit(ch):
    return text(10, 22.5, ch, 27, sw=4.2)


def head_icon(kind, size=34):
    hw, hh = ap.HEAD_SIZE[kind]
    sc = min((size - 4) / hw, (size - 4) / hh)
    return (f'<g transform="translate({size / 2 - hw * sc / 2},{size / 2 - hh * sc / 2 + 1}) scale({sc})">'
            f'{ap.HEADS[kind]()}</g>')


def clock(size, hand=True, plus=False, stopwatch=False):
    c = size / 2
    s = ""
    if stopwatch:
        s += path(f"M{c - 3},{2} L{c + 3},{2} L{c + 3},{6} L{c - 3},{6} Z", P["red"], w=1.6)
    s += circ(c, c + 1.5, c - 4, W, w=2.4) + circ(c, c + 1.5, c - 7.5, "#fff7e8", w=1.4)
    if hand:
        s += line(c, c + 1.5, c, c - 6, w=2.4) + line(c, c + 1.5, c + 5, c + 4, w=2.4)
        s += fcirc(c, c + 1.5, 1.8, P["red"])
    if plus:
        s += circ(size - 8, size - 8, 7, P["green"], w=1.8)
        s += line(size - 12, size - 8, size - 4, size - 8, w=2.2, stroke=W) + line(size - 8, size - 12, size - 8, size - 4, w=2.2, stroke=W)
    return s


def gear():
    pts = []
    for i in range(16):
        a = math.pi * 2 * i / 16
        r = 17 if i % 2 == 0 else 12.5
        pts.append((20 + r * math.cos(a), 20 + r * math.sin(a)))
    d = "M" + " L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + " Z"
    return solid(f'<path d="{d}"/>') + circ(20, 20, 5.5, P["btn"], w=2.4)


def icons():
    I = {}
    I["icon_pause.psd"] = solid('<rect x="10" y="8" width="7" height="24" rx="2"/><rect x="23" y="8" width="7" height="24" rx="2"/>')
    I["icon_play.psd"] = solid('<path d="M13,7 L33,20 L13,33 Z"/>')
    I["icon_next.psd"] = solid('<path d="M8,8 L22,20 L8,32 Z"/><path d="M20,8 L34,20 L20,32 Z"/>')
    I["icon_fast.psd"] = solid('<path d="M6,9 L19,20 L6,31 Z"/><path d="M18,9 L31,20 L18,31 Z"/>') + ic('<path d="M33,10 L33,30"/>', 3.6)
    I["icon_back.psd"] = ic('<path d="M30,20 L11,20 M19,11 L10,20 L19,29"/>', 4.5)
    I["icon_refresh.psd"] = ic('<path d="M31,20 A11,11 0 1 1 27.5,12"/><path d="M28,5 L28,13 L20,13"/>', 4.2)
    I["icon_delete.psd"] = ic('<path d="M9,9 L23,23 M23,9 L9,23"/>', 5)
    I["icon_help.psd"] = text(20, 31, "?", 32, sw=5)
    I["icon_level.psd"] = solid('<rect x="6" y="6" width="11" height="11" rx="2.5"/><rect x="23" y="6" width="11" height="11" rx="2.5"/>'
                                '<rect x="6" y="23" width="11" height="11" rx="2.5"/><rect x="23" y="23" width="11" height="11" rx="2.5"/>')
    I["icon_option.psd"] = gear()
    I["icon_lock.psd"] = (ic('<path d="M13,19 L13,13 C13,5 27,5 27,13 L27,19"/>', 3.6) +
                          solid('<rect x="8" y="18" width="24" height="17" rx="3.5"/>') + fcirc(20, 26, 2.8, INK))
    I["icon_highscore.psd"] = (solid('<path d="M11,6 L29,6 L28,18 C27,24 23,26 20,26 C17,26 13,24 12,18 Z"/>'
                                     '<rect x="16" y="25" width="8" height="5"/><rect x="11" y="30" width="18" height="5" rx="1.5"/>') +
                               ic('<path d="M11,10 C4,10 5,19 12,19 M29,10 C36,10 35,19 28,19"/>', 2.6) +
                               fpath("M20,10 L21.5,14 L25.5,14 L22.3,16.3 L23.5,20 L20,17.8 L16.5,20 L17.7,16.3 L14.5,14 L18.5,14 Z", P["gold"]))
    spk = '<path d="M6,15 L13,15 L21,8 L21,32 L13,25 L6,25 Z"/>'
    I["icon_sound.psd"] = solid(spk) + ic('<path d="M26,14 Q30,20 26,26 M30,10 Q37,20 30,30"/>', 3)
    note = solid('<ellipse cx="11" cy="29" rx="6" ry="4.6"/><rect x="14" y="8" width="3.6" height="22"/><path d="M14,8 L26,5 L26,10 L14,13 Z"/>')
    for n in range(4):
        bars = "".join(f'<rect x="{22 + i * 5}" y="{30 - (i + 1) * 5}" width="3.6" height="{(i + 1) * 5}" rx="1"/>' for i in range(n))
        I[f"icon_music{n}.psd"] = note + (solid(bars) if bars else "")
    I["icon_invalid.psd"] = (circ(20, 20, 16, "#ffffff", w=2.2).replace('fill="#ffffff"', 'fill="none"') +
                             f'<circle cx="20" cy="20" r="14" fill="none" stroke="{P["red"]}" stroke-width="5"/>'
                             f'<path d="M10,30 L30,10" stroke="{P["red"]}" stroke-width="5" stroke-linecap="round"/>'
                             f'<circle cx="20" cy="20" r="17" fill="none" stroke="{INK}" stroke-width="1.5"/>')
    I["icon_gift.psd"] = (path("M7,17 L33,17 L33,35 L7,35 Z", P["red"]) + path("M5,11 L35,11 L35,18 L5,18 Z", P["red_dk"]) +
                          fpath("M17.5,11 L22.5,11 L22.5,35 L17.5,35 Z", P["gold"]) +
                          ic('<path d="M20,11 C14,2 8,6 12,10 Z M20,11 C26,2 32,6 28,10 Z"/>', 2.2))
    I["icon_movie.psd"] = (path("M5,14 L35,14 L35,34 L5,34 Z", "#4a4a58") + path("M5,7 L34,3 L35,9 L6,13 Z", W) +
                           f'<path d="M11,6.2 L14,11.5 M19,5 L22,10.5 M27,4 L30,9.3" stroke="{INK}" stroke-width="2.4"/>' +
                           fpath("M17,19 L26,24 L17,29 Z", W))
    I["icon_facebook.psd"] = solid('<path d="M7,18 L13,18 L13,34 L7,34 Z"/><path d="M15,18 L21,6 C24,6 26,8 25,12 L24,17 L32,17 '
                                   'C35,17 36,20 35,22 L32,32 C31,34 29,35 27,35 L15,35 Z"/>')
    I["icon_twitter.psd"] = solid('<path d="M6,22 C10,14 18,12 24,15 C26,9 32,8 35,12 L31,14 C33,24 25,33 13,32 C9,31.5 6,29 5,26 '
                                  'C9,27 13,26 15,24 C11,24 8,23 6,22 Z"/>') + fcirc(28.5, 13.5, 1.6, INK)
    I["icon_web.psd"] = (circ(20, 20, 15, P["blue"], w=2.4) +
                         ic('<path d="M5,20 L35,20 M20,5 C12,12 12,28 20,35 C28,28 28,12 20,5 M8,12 L32,12 M8,28 L32,28"/>', 2))
    I["icon_hidden.psd"] = (path("M6,33 C2,26 6,19 12,20 C11,12 19,8 24,13 C29,8 37,14 34,21 C39,24 37,33 32,33 Z", P["green"]) +
                            fpath("M12,24 C14,21 17,21 18,23 Z M24,18 C26,15 29,16 30,18 Z", P["green_dk"]) +
                            ell(20, 27, 6, 3.6, W, w=1.6) + fcirc(20, 27, 2.2, INK))
    I["icon_expand_time.psd"] = clock(40, plus=True)
    I["icon_coin0.psd"] = (f'<g transform="translate(2,2) scale(0.9)">{coin(40)}</g>' + circ(31, 31, 8, P["green"], w=1.8) +
                           line(26.5, 31, 35.5, 31, w=2.6, stroke=W) + line(31, 26.5, 31, 35.5, w=2.6, stroke=W))
    return I


def coins_pile():
    s = ""
    for i, (x, y) in enumerate(((6, 18), (16, 20), (11, 8))):
        s += f'<g transform="translate({x},{y}) scale(0.62)">{coin(36, mark=(i == 2))}</g>'
    return s


def price(n):
    w = 78 if len(n) >= 4 else 66
    body = (f'<rect x="1.5" y="1.5" width="{w - 3}" height="23" rx="11.5" fill="#2b2622" stroke="{W}" stroke-width="2"/>'
            f'<g transform="translate(4,3) scale(0.5)">{coin(40)}</g>' + text(w / 2 + 10, 19, n, 16, sw=0.01, stroke="#2b2622"))
    return w, 26, body


def bubble():
    d = ("M8,4 L42,4 C46,4 48,6 48,10 L48,30 C48,34 46,36 42,36 L22,36 L12,43 L14,36 L8,36 "
         "C4,36 2,34 2,30 L2,10 C2,6 4,4 8,4 Z")
    return path(d, "#ffffff", w=2.2)


def bubble_icons():
    return {
        "c_bacham.psd": text(12, 24, "!", 26, fill=P["red"], sw=2.5),
        "c_cam.psd": path("M12,3 C16,10 20,14 20,18 C20,22.5 16.5,25 12,25 C7.5,25 4,22.5 4,18 C4,14 8,10 12,3 Z", "#7cc8ef", w=1.8)
                     + fell(9, 17, 2, 3.5, "#ffffff", op=0.8),
        "c_res.psd": (circ(12, 14, 9.5, "#ffffff", w=2.2) + f'<circle cx="12" cy="14" r="5.5" fill="none" stroke="{P["red"]}" stroke-width="2.6"/>'
                      + fcirc(12, 14, 2, P["red"]) + line(12, 1.5, 12, 7, w=2.2) + line(12, 21, 12, 26.5, w=2.2)
                      + line(-0.5, 14, 5, 14, w=2.2) + line(19, 14, 24.5, 14, w=2.2)),
        "c_gian.psd": (f'<g stroke="{P["red"]}" stroke-width="3.2" fill="none" stroke-linecap="round">'
                       '<path d="M5,9 Q10,10 10,4 M19,9 Q14,10 14,4 M5,17 Q10,16 10,22 M19,17 Q14,16 14,22"/></g>'),
    }


def touch_hand():
    d = ("M20,4 C20,1 26,1 26,4 L26,24 C27,21 33,21 33,25 C34,22 40,23 40,27 C41,24 47,25 47,29 L47,44 "
         "C47,54 41,60 32,60 L28,60 C21,60 17,56 14,50 L7,38 C5,34 9,30 13,33 L20,40 Z")
    return (fpath(d.replace("M20,4", "M21,6"), "#000000", op=0.2) + path(d, "#ffffff", w=2.6) +
            f'<path d="M26,24 L26,36 M33,25 L33,37 M40,27 L40,38" stroke="{INK}" stroke-width="1.6" fill="none" stroke-linecap="round"/>')


def logo():
    w, h = 440, 150
    s = f'<g transform="translate(6,40) scale(2.0)">{ap.head_fox()}</g>'
    s += (f'<text x="268" y="102" font-family="DejaVu Sans" font-weight="bold" font-size="70" text-anchor="middle" '
          f'fill="{P["fox"]}" stroke="{INK}" stroke-width="10" stroke-linejoin="round" paint-order="stroke" '
          f'letter-spacing="-2">Kestrune</text>'
          f'<text x="268" y="95" font-family="DejaVu Sans" font-weight="bold" font-size="70" text-anchor="middle" '
          f'fill="{P["fox_lt"]}" letter-spacing="-2" clip-path="url(#top)">Kestrune</text>')
    defs = '<clipPath id="top"><rect x="0" y="0" width="440" height="66"/></clipPath>'
    s += text(262, 136, "catch them all!", 22, fill="#fff3dc", sw=5)
    return w, h, s, defs


def tree_hidden():
    s = fell(60, 98, 50, 9, "#000000", op=0.2)
    blobs = [(30, 70, 24), (90, 70, 24), (60, 52, 30), (38, 44, 20), (84, 46, 20), (60, 80, 26)]
    for x, y, r in blobs:
        s += circ(x, y, r, P["green_dk"], w=2.4)
    for x, y, r in blobs:
        s += fcirc(x, y - 2, r - 2.5, P["green"])
    for x, y, r in blobs:
        s += fell(x - r * 0.3, y - r * 0.45, r * 0.35, r * 0.2, "#9fe07f", op=0.7)
    for x, y in ((40, 60), (76, 62), (58, 40), (62, 76)):
        s += fpath(f"M{x},{y} q4,-5 8,0 q-4,3 -8,0 Z", P["green_dk"])
    return s


def frames():
    """name -> (w, h, body[, defs]) in standard pixels, or a callable(k)."""
    F = {}
    F["btn_bg_circle.psd"] = (72, 72, round_button(72, P["btn"], P["btn_dk"], P["btn_lt"]))
    F["btn_bg_circlered.psd"] = (60, 60, round_button(60, P["red"], P["red_dk"], "#f7928a"))
    F["btn_bg_rect.psd"] = (260, 66, rect_button(260, 66, 24))
    F["dlg_bg.psd"] = dlg_bg
    F["bg_cgray.psd"] = bg_cgray
    for name, body in icons().items():
        F[name] = (40, 40, body)
    F["icon_coin.psd"] = (90, 90, coin(90))
    F["icon_coins.psd"] = (44, 40, coins_pile())
    for ch in "0123456789-":
        F[f"{ch}.psd"] = (20, 28, digit(ch))
    F["dot.psd"] = (16, 16, circ(8, 8, 6, "#ffffff", w=2))
    F["touchHand.psd"] = (50, 62, touch_hand())
    F["kestrune.psd"] = logo()
    F["lang_english.psd"] = (200, 44, text(100, 32, "English", 28, sw=5))
    F["lang_vietnamese.psd"] = (200, 44, text(100, 32, "Tiếng Việt", 28, sw=5))
    F["c.psd"] = (50, 44, bubble())
    for name, body in bubble_icons().items():
        F[name] = (24, 28, body)
    return F


def frames_ctrl():
    F = {}
    for code, frame in kinds.hud_icons():
        F[frame] = (34, 34, circ(17, 17, 15.5, "#fff3dc", w=2) + head_icon(code, 34))
    F["iconTotalTime.psd"] = (34, 34, f'<g transform="scale(0.85)">{clock(40)}</g>')
    F["iconItemTime.psd"] = (34, 34, f'<g transform="scale(0.85)">{clock(40, stopwatch=True)}</g>')
    for n, v in (("price_fast", "2000"), ("price_hide", "500"), ("price_timeexpand", "1000")):
        F[f"{n}.psd"] = price(v)
    F["tree_hidden.psd"] = (120, 110, tree_hidden())
    F.update(markers())
    return F


# frames drawn at design size in both sets (they are shown at the actors' scale)
FIXED = {"c.psd", "c_bacham.psd", "c_cam.psd", "c_res.psd", "c_gian.psd"}


def _dot(x, y, r=4.2):
    return (f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r + 1.6}" fill="{INK}" fill-opacity="0.55"/>'
            f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{r}" fill="#fff8e6"/>')


def markers():
    """Path markers: lineI runs left-right, lineL joins the left and bottom
    edges, lineO comes in from the left and marks the goal."""
    li = "".join(_dot(x, 40) for x in range(5, 80, 10))
    ll = ""
    for i in range(7):
        a = (i + 0.5) / 7 * math.pi / 2
        ll += _dot(40 * math.sin(a), 80 - 40 * math.cos(a))
    lo = "".join(_dot(x, 40) for x in (5, 15))
    lo += (f'<circle cx="40" cy="40" r="15" fill="none" stroke="{INK}" stroke-opacity="0.55" stroke-width="8"/>'
           f'<circle cx="40" cy="40" r="15" fill="none" stroke="#fff8e6" stroke-width="5"/>'
           f'<circle cx="40" cy="40" r="6" fill="{P["red"]}" stroke="{INK}" stroke-width="1.6"/>')
    return {"lineI.psd": (80, 80, li), "lineL.psd": (80, 80, ll), "lineO.psd": (80, 80, lo)}
