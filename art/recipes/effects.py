"""Effect frames: fight cloud, flies, bullet, sleep letters, death marks."""
from style import P, INK, path, fpath, ell, fell, circ, fcirc, poly, text, g
import actor_parts as ap
import kinds


def puff(w, h, col="#f3ecdf", shade="#d9cdb9"):
    cx, cy = w / 2, h / 2
    rx, ry = w / 2 - 3, h / 2 - 3
    d = (f"M{cx - rx},{cy + ry * 0.3} C{cx - rx},{cy - ry * 0.6} {cx - rx * 0.4},{cy - ry} {cx},{cy - ry * 0.8} "
         f"C{cx + rx * 0.5},{cy - ry * 1.05} {cx + rx},{cy - ry * 0.4} {cx + rx * 0.95},{cy + ry * 0.2} "
         f"C{cx + rx},{cy + ry} {cx + rx * 0.2},{cy + ry * 1.05} {cx - rx * 0.2},{cy + ry * 0.85} "
         f"C{cx - rx * 0.7},{cy + ry * 1.05} {cx - rx},{cy + ry * 0.8} {cx - rx},{cy + ry * 0.3} Z")
    return (fpath(d, col) + fell(cx + rx * 0.25, cy + ry * 0.45, rx * 0.55, ry * 0.3, shade) +
            f'<path d="{d}" fill="none" stroke="{INK}" stroke-width="2" stroke-linejoin="round"/>')


def star(r=10, col=None):
    import math
    col = col or P["gold"]
    pts = []
    for i in range(10):
        a = math.pi * i / 5 - math.pi / 2
        rr = r if i % 2 == 0 else r * 0.45
        pts.append((11 + rr * math.cos(a), 11 + rr * math.sin(a)))
    return poly(pts, col, w=1.6)


def fly():
    return (fell(3.5, 2.5, 2.6, 2.2, "#dfe9f2", op=0.8, extra=f'stroke="{INK}" stroke-width="0.8"') +
            fell(6.5, 2.5, 2.6, 2.2, "#dfe9f2", op=0.8, extra=f'stroke="{INK}" stroke-width="0.8"') +
            fell(5, 5.5, 2.6, 2.0, "#2d2a2e"))


def bullet():
    return (path("M2,4 C2,2 4,1.5 8,1.5 L12,1.5 C14.5,1.5 15.5,3 15.5,4 C15.5,5 14.5,6.5 12,6.5 L8,6.5 C4,6.5 2,6 2,4 Z",
                 "#ffd34d", w=1.2) + fpath("M4,3 L11,3", "#fff6c4"))


def zz():
    return text(5, 12, "z", 12, fill="#ffffff", sw=2.2) + text(11, 6, "z", 8, fill="#ffffff", sw=1.8)


def death_mark(kind):
    """A little wooden grave marker with the animal's face and a flower."""
    w, h = 64, 56
    s = fell(32, 49, 28, 6, "#6b4a2f", op=0.35)
    s += path("M10,50 C12,40 20,36 32,36 C44,36 52,40 54,50 Z", "#8a6a46", w=1.8)
    s += fpath("M14,48 C18,42 26,40 32,40 C28,42 20,44 14,48 Z", "#a5835a")
    s += path("M24,44 L24,14 C24,6 40,6 40,14 L40,44 Z", "#d9c3a0", w=1.8)
    s += fpath("M26,42 L26,15 C26,10 30,8.5 32,8.5 C29,10 28,13 28,16 L28,42 Z", "#efe2c8")
    hw, hh = ap.HEAD_SIZE[kind]
    sc = min(14 / hw, 12 / hh) * 1.35
    s += f'<g transform="translate({32 - hw * sc / 2},{22 - hh * sc / 2}) scale({sc})">{ap.HEADS[kind]()}</g>'
    s += fpath(f"M{27},{31} L37,31", INK)
    s += f'<path d="M27,32 L37,32" stroke="{INK}" stroke-width="1.4" stroke-linecap="round"/>'
    s += f'<path d="M47,46 C47,42 48,40 49,38" fill="none" stroke="{P["green_dk"]}" stroke-width="1.6"/>'
    s += circ(49, 37, 2.6, P["gold"], w=1.1) + fcirc(49, 37, 1, "#ffffff")
    return w, h, s


def frames_sprite():
    """Effect frames needed before any level sheet (bear's sleep letters)."""
    return {"b_z.psd": (18, 16, zz())}


def frames_actors():
    out = {
        "fx_puff.psd": (48, 40, puff(48, 40)),
        "fx_cloud.psd": (80, 60, puff(80, 60)),
        "fx_star.psd": (22, 22, star()),
        "fx_fly.psd": (16, 13, g(fly(), "scale(1.6)")),  # 0.7 on the map: still a readable fly
        "bullet.psd": (18, 8, bullet()),
    }
    for code, frame in kinds.death_marks():
        out[frame] = death_mark(code)
    return out
