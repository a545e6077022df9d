"""Full pictures: the maker's logo, the home landscape, the level pages'
backgrounds, and the seven help pictures (composed from the game's own
frames, so the help shows exactly what the player meets)."""
import math
import random

from PIL import Image

from render import render, svg_doc
import anim
import actor_anims as aa
from style import P, INK, path, fpath, ell, fell, circ, fcirc, text, line

BG_W, BG_H = 800, 480  # backgrounds are scaled by the design fill: one size for both sets


def _sky(top, bottom, gid="sky"):
    return (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient>')


def _hill(y, amp, col, seed, step=40):
    r = random.Random(seed)
    pts = [(x, y - amp * (0.5 + 0.5 * math.sin(x / 130 + seed)) - r.uniform(0, amp * 0.3)) for x in range(-40, BG_W + 80, step)]
    d = f"M-40,{BG_H} L" + " ".join(f"{x},{yy:.1f}" for x, yy in pts) + f" L{BG_W + 40},{BG_H} Z"
    return f'<path d="{d}" fill="{col}"/>'


def _cloud(x, y, s):
    return (f'<g transform="translate({x},{y}) scale({s})" fill="#ffffff" fill-opacity="0.92">'
            '<ellipse cx="0" cy="0" rx="34" ry="16"/><ellipse cx="-22" cy="4" rx="22" ry="12"/>'
            '<ellipse cx="24" cy="5" rx="24" ry="12"/><ellipse cx="4" cy="-10" rx="20" ry="14"/></g>')


def _tree(x, y, s, col, dk, trunk="#7a4e2e", fir=False):
    if fir:
        b = f'<path d="M{x - 3 * s},{y} L{x + 3 * s},{y} L{x + 3 * s},{y - 12 * s} L{x - 3 * s},{y - 12 * s} Z" fill="{trunk}"/>'
        for i, w in enumerate((18, 14, 10)):
            yy = y - 10 * s - i * 14 * s
            b += f'<path d="M{x - w * s},{yy} L{x},{yy - 22 * s} L{x + w * s},{yy} Z" fill="{col}" stroke="{dk}" stroke-width="{1.5 * s}"/>'
        return b
    return (f'<path d="M{x - 3 * s},{y} L{x + 3 * s},{y} L{x + 2 * s},{y - 18 * s} L{x - 2 * s},{y - 18 * s} Z" fill="{trunk}"/>'
            f'<circle cx="{x}" cy="{y - 28 * s}" r="{15 * s}" fill="{col}" stroke="{dk}" stroke-width="{1.5 * s}"/>'
            f'<circle cx="{x - 5 * s}" cy="{y - 33 * s}" r="{5 * s}" fill="#ffffff" fill-opacity="0.15"/>')


def _flowers(y0, y1, seed, cols):
    r = random.Random(seed)
    s = ""
    for _ in range(60):
        x, y = r.uniform(0, BG_W), r.uniform(y0, y1)
        s += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r.uniform(1.5, 3):.1f}" fill="{r.choice(cols)}"/>'
    return s


def home_bg():
    d = _sky("#8fd3f4", "#fdf1c8")
    s = f'<rect width="{BG_W}" height="{BG_H}" fill="url(#sky)"/>'
    s += '<circle cx="640" cy="90" r="46" fill="#fff3a6"/><circle cx="640" cy="90" r="36" fill="#ffe15a"/>'
    s += _cloud(160, 80, 1.2) + _cloud(420, 60, 0.9) + _cloud(730, 160, 0.8)
    s += _hill(300, 60, "#a9d98a", 1) + _hill(340, 50, "#8ccc6a", 2)
    for i, x in enumerate(range(30, 800, 95)):
        s += _tree(x + (i % 3) * 14, 330 + (i % 2) * 12, 1.0 + 0.2 * (i % 2), "#5fb548", "#3f8d33")
    s += _hill(370, 20, "#7fc25a", 3, step=60)
    s += f'<rect x="0" y="385" width="{BG_W}" height="44" fill="#d9b77e"/>'
    s += f'<path d="M0,386 L{BG_W},386 M0,428 L{BG_W},428" stroke="#b08a54" stroke-width="3"/>'
    s += f'<rect x="0" y="430" width="{BG_W}" height="50" fill="#6fb34c"/>'
    s += _flowers(372, 382, 5, ("#ffffff", "#ffd84a", "#f58bb0")) + _flowers(436, 478, 6, ("#ffffff", "#ffd84a", "#f58bb0"))
    return svg_doc(BG_W, BG_H, s, d)


def level_bg(i):
    themes = [
        ("#9ad8f5", "#eaf7d8", "#a9d98a", "#7fc25a", "#5fb548", "#3f8d33", False),
        ("#7cc1d9", "#d9efd0", "#6fa86a", "#4f8e4f", "#3f8f45", "#2c6b35", True),
        ("#a6d3de", "#eef2d6", "#a4b874", "#8aa65d", "#7d9d4a", "#5c7a36", False),
        ("#f6a36b", "#ffe3a8", "#c98f6e", "#a3745e", "#7a6a4a", "#55462f", True),
    ]
    top, bot, h1, h2, tc, td, fir = themes[i]
    s = f'<rect width="{BG_W}" height="{BG_H}" fill="url(#sky)"/>'
    if i == 3:
        s += '<circle cx="400" cy="300" r="80" fill="#ffd37a" fill-opacity="0.8"/>'
    else:
        s += _cloud(120 + 60 * i, 70, 1.1) + _cloud(600 - 40 * i, 110, 0.9)
    s += _hill(260, 70, h1, 10 + i) + _hill(330, 60, h2, 20 + i)
    for j, x in enumerate(range(10, 820, 70)):
        s += _tree(x, 350 + (j % 3) * 14 + (j % 2) * 20, 1.1 + 0.25 * (j % 2), tc, td, fir=fir and j % 2 == 0)
    s += _hill(420, 30, td, 30 + i, step=80)
    if i == 2:
        s += '<ellipse cx="400" cy="440" rx="300" ry="40" fill="#5fb3d6"/><ellipse cx="400" cy="436" rx="260" ry="26" fill="#8fd0ea"/>'
    s += (f'<rect x="118" y="92" width="564" height="296" rx="26" fill="#fff8e8" fill-opacity="0.35" '
          f'stroke="#ffffff" stroke-opacity="0.6" stroke-width="3"/>')
    return svg_doc(BG_W, BG_H, s, _sky(top, bot))


def maker_logo():
    w, h = 350, 120
    s = (f'<circle cx="56" cy="60" r="46" fill="#1f8a8a" stroke="#14605f" stroke-width="4"/>'
         f'<circle cx="56" cy="60" r="24" fill="none" stroke="#ffffff" stroke-width="9"/>'
         f'<path d="M66,70 L90,94" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'
         f'<path d="M56,14 C70,26 72,40 56,36 C40,40 42,26 56,14 Z" fill="#ffc634"/>'
         f'<text x="116" y="70" font-family="DejaVu Sans" font-weight="bold" font-size="36" '
         f'textLength="222" lengthAdjust="spacingAndGlyphs" fill="#1f6f70">QUORVANE</text>'
         f'<text x="118" y="94" font-family="DejaVu Sans" font-size="15" fill="#5b8a8a">games for curious minds</text>')
    return svg_doc(w, h, s)


def images(frames, k):
    return {
        "quorvane.png": render(maker_logo(), k),
        "home_bg.png": render(home_bg(), 1.0),
        **{f"level{i}.png": render(level_bg(i), 1.0) for i in range(4)},
    }


# ------------------------------------------------------------------ help

HELP_W, HELP_H = 440, 210


class Canvas:
    def __init__(self, k, bg):
        self.k = k
        self.img = render(svg_doc(HELP_W, HELP_H, bg), k)

    def put(self, img, x, y, scale=1.0, anchor=(0.5, 0.5), op=1.0, rot=0, flip=False):
        """Places img (already at set scale) centred at std point (x, y)."""
        if scale != 1.0:
            img = img.resize((max(1, round(img.width * scale)), max(1, round(img.height * scale))), Image.LANCZOS)
        if flip:
            img = img.transpose(Image.FLIP_LEFT_RIGHT)
        if rot:
            img = img.rotate(-rot, expand=True, resample=Image.BICUBIC)
        if op < 1:
            a = img.getchannel("A").point(lambda v: int(v * op))
            img = img.copy()
            img.putalpha(a)
        px = round(x * self.k - img.width * anchor[0])
        py = round(y * self.k - img.height * anchor[1])
        layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        layer.paste(img, (px, py))
        self.img.alpha_composite(layer)

    def svg(self, body):
        self.img.alpha_composite(render(svg_doc(HELP_W, HELP_H, body), self.k))


def _actor(frames, k, doc, frame=0):
    rig, fr = aa.all_docs()[doc]
    return anim.render_frame(rig, fr[frame], frames, k)


def _panel():
    return (f'<rect x="1" y="1" width="{HELP_W - 2}" height="{HELP_H - 2}" rx="14" fill="#8fcb5c" stroke="{P["panel_edge"]}" stroke-width="2.5"/>')


def _grid(cv, frames, theme, cols, rows, x0, y0, cell, special=None):
    special = special or {}
    for r in range(rows):
        for c in range(cols):
            name = special.get((c, r), f"{theme}_grass_{'abcd'[(c * 3 + r) % 4]}.psd")
            cv.put(frames[f"{theme}_grass_{'abcd'[(c + r) % 4]}.psd"], x0 + c * cell + cell / 2, y0 + r * cell + cell / 2, cell / 80)
            if name != f"{theme}_grass_{'abcd'[(c * 3 + r) % 4]}.psd":
                cv.put(frames[name], x0 + c * cell + cell / 2, y0 + r * cell + cell / 2, cell / 80)


def _arrow(x1, y1, x2, y2, col="#ffffff"):
    a = math.atan2(y2 - y1, x2 - x1)
    hx, hy = x2 - 10 * math.cos(a), y2 - 10 * math.sin(a)
    px, py = 6 * math.sin(a), -6 * math.cos(a)
    return (f'<path d="M{x1},{y1} L{hx:.1f},{hy:.1f}" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
            f'<path d="M{x1},{y1} L{hx:.1f},{hy:.1f}" stroke="{col}" stroke-width="4" stroke-linecap="round" stroke-dasharray="2,7"/>'
            f'<path d="M{x2},{y2} L{hx + px:.1f},{hy + py:.1f} L{hx - px:.1f},{hy - py:.1f} Z" fill="{col}" stroke="{INK}" stroke-width="2"/>')


def _hud_number(cv, frames, icon, digits, x, icon_scale):
    """A HUD counter as the game shows it: its icon, then the digit frames."""
    cv.put(frames[icon], x, 23, icon_scale)
    for j, ch in enumerate(digits):
        cv.put(frames[f"{ch}.psd"], x + 22 + j * 18, 23, 0.75, anchor=(0, 0.5))


def help_pages(frames, k):
    pages = {}
    cell = 60
    x0, y0 = 10, 15
    A = lambda doc, f=0: _actor(frames, k, doc, f)
    act = 0.7 * cell / 80  # actors are drawn at 0.7 of a cell's scale
    cx = lambda c: x0 + c * cell + cell / 2
    cy = lambda r: y0 + r * cell + cell / 2
    foot = 0.15 * 180 * act  # stage centre to standing point

    # 1: tap a cell, the fox runs there along a path with at most one turn
    cv = Canvas(k, _panel())
    _grid(cv, frames, "meadow", 7, 3, x0, y0, cell, {(1, 0): "meadow_boulder.psd", (3, 0): "meadow_flowers.psd"})
    for c in (2, 3, 4):
        cv.put(frames["lineI.psd"], cx(c), cy(2), cell / 80)
    cv.put(frames["lineL.psd"], cx(5), cy(2), cell / 80, rot=90)
    cv.put(frames["lineI.psd"], cx(5), cy(1), cell / 80, rot=90)
    cv.put(frames["lineO.psd"], cx(5), cy(0), cell / 80, rot=270)
    cv.put(A("f_chay", 2), cx(1), cy(2) - foot, act, flip=True)
    cv.put(frames["touchHand.psd"], cx(5) + 12, cy(0) + 24, 0.85)
    cv.put(frames["icon_invalid.psd"], cx(1), cy(0), 0.8)
    pages["help1.psd"] = cv.img

    # 2: catch the targets: run into them
    cv = Canvas(k, _panel())
    _grid(cv, frames, "meadow", 7, 3, x0, y0, cell, {(5, 0): "meadow_flowers.psd", (0, 2): "meadow_pebbles.psd"})
    cv.put(A("d_dung"), cx(4), cy(1) - foot, act)
    cv.put(A("f_chay", 4), cx(2) + 10, cy(1) - foot, act, flip=True)
    cv.put(A("smoke", 3), cx(6) - 4, cy(1) - foot + 4, act)
    cv.put(frames["iconDuck.psd"], 40, 32, 1.2)
    cv.svg(text(72, 40, "× 3", 22, sw=4, anchor="start"))
    cv.put(frames["icon_coin.psd"], 370, 34, 0.45)
    cv.svg(text(392, 42, "+60", 20, sw=4, anchor="start", fill=P["gold_lt"]))
    cv.svg(_arrow(cx(2) + 40, cy(1), cx(4) - 26, cy(1)))
    pages["help2.psd"] = cv.img

    # 3: two clocks: the total time, and the item clock that every catch fills again
    cv = Canvas(k, _panel())
    _grid(cv, frames, "meadow", 7, 3, x0, y0, cell, {(6, 2): "meadow_flowers.psd", (0, 2): "meadow_pebbles.psd"})
    cv.svg('<rect x="1" y="1" width="438" height="44" rx="14" fill="#000000" fill-opacity="0.45"/>')
    _hud_number(cv, frames, "iconDuck.psd", "2", 36, 0.9)
    _hud_number(cv, frames, "iconItemTime.psd", "5", 250, 1.0)
    _hud_number(cv, frames, "iconTotalTime.psd", "85", 340, 1.0)
    cv.put(A("f_chay", 4), cx(2), cy(2) - foot, act, flip=True)
    cv.put(A("smoke", 3), cx(4), cy(2) - foot + 4, act)
    cv.svg(_arrow(cx(4) + 4, cy(2) - 44, 258, 52))
    cv.svg(text(300, 98, "30", 22, sw=4, fill=P["gold_lt"]))
    pages["help3.psd"] = cv.img

    # 4: cover hides whoever stands in it; holes are tunnels to their linked hole
    cv = Canvas(k, _panel())
    _grid(cv, frames, "meadow", 7, 3, x0, y0, cell, {(1, 1): "meadow_tallgrass.psd", (0, 0): "meadow_bush.psd",
                                                     (0, 2): "meadow_reeds.psd", (4, 2): "hole.psd",
                                                     (6, 0): "hole.psd", (5, 1): "meadow_rock.psd"})
    cv.put(A("f_dung"), cx(1), cy(1) - foot, act, op=0.39)
    cv.put(frames["meadow_tallgrass.psd"], cx(1), cy(1) + 6, cell / 80, op=0.6)
    cv.put(A("w_dung"), cx(3), cy(1) - foot, act)
    cv.put(frames["c.psd"], cx(3) - 18, cy(1) - 46, 0.9, flip=True)
    cv.put(frames["c_cam.psd"], cx(3) - 18, cy(1) - 48, 0.9)
    cv.put(A("f_dung"), cx(4), cy(2) - foot - 6, act, flip=True)
    arc = f"M{cx(4) + 8},{cy(2) - 34} Q{cx(5) + 20},{cy(1) - 40} {cx(6)},{cy(0) + 4}"
    cv.svg(f'<path d="{arc}" fill="none" stroke="{INK}" stroke-width="7" stroke-linecap="round"/>'
           f'<path d="{arc}" fill="none" stroke="#ffffff" stroke-width="4" stroke-dasharray="2,8" stroke-linecap="round"/>')
    cv.svg(_arrow(cx(6) + 12, cy(0) - 14, cx(6) + 2, cy(0) + 2))
    pages["help4.psd"] = cv.img

    # 5: traps catch whoever steps in, once; water is only for ducks
    cv = Canvas(k, _panel())
    sp = {(4, 0): "w_31.psd", (5, 0): "w_21.psd", (6, 0): "w_21.psd", (4, 1): "w_21.psd", (5, 1): "w_11.psd",
          (6, 1): "w_11.psd", (4, 2): "w_21.psd", (5, 2): "w_11.psd", (6, 2): "w_11.psd", (1, 1): "trap.psd"}
    _grid(cv, frames, "marsh", 7, 3, x0, y0, cell, sp)
    # left banks: the cells of column 4 are shown with their bank turned to the left
    for r in (1, 2):
        cv.put(frames["w_21.psd"], cx(4), cy(r), cell / 80, rot=270)
    cv.put(A("d_dung"), cx(5) + 6, cy(1) - foot + 8, act)
    cv.put(A("w_di", 3), cx(2) + 8, cy(1) - foot, act)
    cv.put(frames["w_die.psd"], cx(1), cy(2) - 2, act)
    cv.put(A("flies", 0), cx(1), cy(2) - foot - 4, act)
    pages["help5.psd"] = cv.img

    # 6: wolves, bears and hunters hunt the fox; stronger beats weaker
    cv = Canvas(k, _panel())
    _grid(cv, frames, "forest", 7, 3, x0, y0, cell, {(6, 0): "forest_tree.psd", (0, 0): "forest_tree.psd"})
    cv.put(A("f_chay", 1), cx(1), cy(1) - foot, act)
    cv.put(A("w_chay", 3), cx(3), cy(1) - foot, act)
    cv.put(A("b_di", 2), cx(5), cy(2) - foot, act)
    cv.put(A("h_ban", 5), cx(5) + 10, cy(0) - foot + 10, act)
    cv.put(frames["bullet.psd"], cx(4) + 6, cy(0) + 5, 1.0)
    cv.put(frames["c.psd"], cx(1) + 22, cy(1) - 42, 0.9)
    cv.put(frames["c_bacham.psd"], cx(1) + 22, cy(1) - 44, 0.9)
    cv.put(frames["c.psd"], cx(3) + 22, cy(1) - 46, 0.9)
    cv.put(frames["c_res.psd"], cx(3) + 22, cy(1) - 48, 0.9)
    pages["help6.psd"] = cv.img

    # 7: catches earn coins; they buy three helpers: run faster, hide, more time
    cv = Canvas(k, '<rect x="1" y="1" width="438" height="208" rx="14" fill="#3b6c2c" stroke="#8a5a34" stroke-width="2.5"/>'
                   '<rect x="1" y="1" width="438" height="44" rx="14" fill="#000000" fill-opacity="0.45"/>')
    for i, (icon, pr) in enumerate((("icon_fast.psd", "price_fast.psd"), ("icon_hidden.psd", "price_hide.psd"),
                                    ("icon_expand_time.psd", "price_timeexpand.psd"))):
        x = 100 + i * 120
        cv.put(frames["btn_bg_circle.psd"], x, 120, 1.0)
        cv.put(frames[icon], x, 120, 1.0)
        cv.put(frames[pr], x, 156, 1.0)
    cv.put(frames["iconTotalTime.psd"], 330, 23)
    cv.put(frames["iconItemTime.psd"], 250, 23)
    for x, n in ((352, "90"), (272, "30")):
        for j, ch in enumerate(n):
            cv.put(frames[f"{ch}.psd"], x + j * 18, 23, 0.75, anchor=(0, 0.5))
    cv.put(frames["icon_coin.psd"], 40, 23, 0.36)
    for j, ch in enumerate("1500"):
        cv.put(frames[f"{ch}.psd"], 60 + j * 16, 23, 0.7, anchor=(0, 0.5))
    pages["help7.psd"] = cv.img
    return pages
