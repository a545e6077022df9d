"""Map tiles (80 x 80 standard pixels) for three landscapes, and the shared
special cells. Everything that meets a cell edge meets it the same way in
every tile, so rotated and mirrored tiles join without seams.
"""
import math
import random
from style import P, INK, path, fpath, ell, fell, circ, fcirc, poly, line

C = 80
THEMES = {
    "meadow": dict(ground="#8fcb5c", dark="#74b048", light="#acdd78", flower=("#ffffff", "#ffd84a", "#f58bb0"),
                   canopy="#5bb344", canopy_dk="#3f8d33", trunk="#8a5a34", leaf="#e8a33c", tall="#7fc24e"),
    "forest": dict(ground="#6fa450", dark="#5a8b3f", light="#86bb62", flower=("#d9c6ff", "#ffffff", "#ffd84a"),
                   canopy="#3f8f45", canopy_dk="#2c6b35", trunk="#74482a", leaf="#c9702f", tall="#5f9a44"),
    "marsh": dict(ground="#95ab60", dark="#7b924c", light="#adc27a", flower=("#ffe680", "#ffffff", "#b8d8ff"),
                  canopy="#7d9d4a", canopy_dk="#5c7a36", trunk="#7a6246", leaf="#b9953e", tall="#8caa55"),
}
DIRT, DIRT_DK, DIRT_LT = "#cfa86c", "#a8804c", "#e0c08a"


def rng(*key):
    return random.Random("|".join(map(str, key)))


def ground(t, variant):
    th = THEMES[t]
    r = rng(t, variant)
    s = f'<rect x="0" y="0" width="{C}" height="{C}" fill="{th["ground"]}"/>'
    n = {"a": 7, "b": 10, "c": 5, "d": 12}[variant]
    for _ in range(n):
        x, y = r.uniform(8, 72), r.uniform(10, 72)
        col = th["dark"] if r.random() < 0.6 else th["light"]
        h = r.uniform(4, 7)
        s += (f'<path d="M{x - 3:.1f},{y:.1f} L{x - 1.5:.1f},{y - h:.1f} M{x:.1f},{y:.1f} L{x:.1f},{y - h * 1.3:.1f} '
              f'M{x + 3:.1f},{y:.1f} L{x + 1.8:.1f},{y - h:.1f}" stroke="{col}" stroke-width="1.6" stroke-linecap="round"/>')
    for _ in range(n + 4):
        x, y = r.uniform(5, 75), r.uniform(5, 75)
        s += fell(round(x, 1), round(y, 1), r.uniform(1.5, 3.5), r.uniform(1, 2), th["light"] if r.random() < 0.5 else th["dark"], op=0.7)
    if variant == "d":
        for _ in range(3):
            x, y = r.uniform(12, 68), r.uniform(12, 68)
            s += fcirc(round(x, 1), round(y, 1), 1.8, th["flower"][r.randrange(3)])
    return s


def dirt(d, t, key):
    """Dirt shape d, rimmed, with a few pebbles kept away from the edges."""
    r = rng(t, key)
    s = (f'<path d="{d}" fill="{DIRT}" stroke="{DIRT_DK}" stroke-width="3" stroke-linejoin="round"/>'
         f'<path d="{d}" fill="none" stroke="{THEMES[t]["dark"]}" stroke-width="1.2" stroke-opacity="0.6" transform="translate(0,0)"/>')
    return s, r


def path_tile(t, kind):
    w0, w1 = 23, 57
    shapes = {
        "path_straight": f"M{w0},-6 C{w0 + 3},20 {w0 - 3},60 {w0},86 L{w1},86 C{w1 + 3},60 {w1 - 3},20 {w1},-6 Z",
        "path_corner": f"M{w0},-6 L{w0},0 A{80 - w0},{80 - w0} 0 0 0 80,{80 - w0} L86,{80 - w0} L86,{w0} L80,{w0} "
                       f"A{80 - w1},{80 - w1} 0 0 1 {w1},0 L{w1},-6 Z",
        "path_tee": f"M{w0},-6 L{w0},86 L{w1},86 L{w1},{w1 + 6} Q{w1},{w1} {w1 + 6},{w1} L86,{w1} L86,{w0} L{w1 + 6},{w0} "
                    f"Q{w1},{w0} {w1},{w0 - 6} L{w1},-6 Z",
        "path_cross": f"M{w0},-6 L{w0},{w0 - 6} Q{w0},{w0} {w0 - 6},{w0} L-6,{w0} L-6,{w1} L{w0 - 6},{w1} Q{w0},{w1} {w0},{w1 + 6} "
                      f"L{w0},86 L{w1},86 L{w1},{w1 + 6} Q{w1},{w1} {w1 + 6},{w1} L86,{w1} L86,{w0} L{w1 + 6},{w0} "
                      f"Q{w1},{w0} {w1},{w0 - 6} L{w1},-6 Z",
        "path_end": f"M{w0},-6 L{w0},40 C{w0},52 {w0 + 8},58 40,58 C{w1 - 8},58 {w1},52 {w1},40 L{w1},-6 Z",
    }
    d = shapes[kind]
    s, r = dirt(d, t, kind)
    spots = {"path_straight": [(34, 18), (46, 50), (38, 66)], "path_corner": [(40, 14), (62, 38), (50, 26)],
             "path_tee": [(36, 16), (44, 64), (66, 42)], "path_cross": [(40, 40), (30, 14), (64, 46)],
             "path_end": [(38, 20), (46, 44)]}[kind]
    for x, y in spots:
        s += ell(x + r.uniform(-2, 2), y + r.uniform(-2, 2), r.uniform(2.2, 3.4), r.uniform(1.6, 2.4), DIRT_LT, w=1, stroke=DIRT_DK)
    s += fell(40, 40, 1, 1, DIRT) if kind == "path_cross" else ""
    return s


def rock(th):
    return (fell(40, 58, 26, 7, "#000000", op=0.18) +
            path("M16,58 C14,46 22,34 34,32 C40,26 54,28 58,36 C66,40 68,52 64,58 Z", "#a3a39c") +
            fpath("M22,46 C24,38 32,35 38,36 C34,40 28,42 22,46 Z", "#c8c8c0") +
            path("M44,58 C44,52 48,48 54,49 C60,50 62,55 61,58 Z", "#8a8a83", w=1.6))


def boulder(th):
    return (fell(40, 66, 32, 8, "#000000", op=0.2) +
            path("M8,62 C4,40 18,14 40,12 C62,12 76,36 72,62 C70,70 12,70 8,62 Z", "#9c958c") +
            fpath("M16,44 C18,28 28,20 40,18 C30,26 24,34 16,44 Z", "#c4beb4") +
            fpath("M40,66 C56,66 66,62 70,54 C64,58 54,60 40,60 Z", "#7e776f") +
            f'<path d="M46,30 L52,40 L50,48" fill="none" stroke="{INK}" stroke-width="1.4" stroke-opacity="0.6"/>')


def tree(t, th):
    s = fell(40, 70, 26, 7, "#000000", op=0.22)
    if t == "forest":  # a fir
        s += path("M36,60 L44,60 L44,74 L36,74 Z", th["trunk"])
        for y, w in ((50, 30), (36, 24), (22, 17)):
            s += path(f"M{40 - w},{y + 14} L40,{y - 14} L{40 + w},{y + 14} Z", th["canopy"])
            s += fpath(f"M40,{y - 12} L{40 + w - 4},{y + 12} L{40 + 4},{y + 12} Z", th["canopy_dk"], op=0.6)
    else:
        s += path("M35,46 L45,46 L46,74 L34,74 Z", th["trunk"])
        blobs = [(26, 34, 17), (54, 34, 17), (40, 22, 19), (40, 42, 18)] if t == "meadow" else \
                [(24, 36, 15), (56, 36, 15), (40, 26, 18), (34, 46, 12), (48, 46, 12)]
        for x, y, r in blobs:
            s += circ(x, y, r, th["canopy_dk"], w=2.2)
        for x, y, r in blobs:
            s += fcirc(x, y - 1.5, r - 2.5, th["canopy"])
        s += fell(32, 18, 8, 4, "#ffffff", op=0.18)
        if t == "meadow":
            for x, y in ((28, 30), (50, 40), (44, 20)):
                s += circ(x, y, 2.4, "#e2493b", w=1)
    return s


def stump(th):
    return (fell(40, 60, 22, 6, "#000000", op=0.2) +
            path("M22,34 L22,56 C22,62 58,62 58,56 L58,34 Z", th["trunk"]) +
            ell(40, 34, 18, 7, "#d9b27a") + ell(40, 34, 10, 3.6, "#c59a60", w=1.2) +
            path("M22,54 L14,60 L24,58 Z M58,54 L66,60 L56,58 Z", th["trunk"], w=1.6))


def log(th):
    return (fell(40, 56, 34, 6, "#000000", op=0.2) +
            path("M10,38 L66,38 L66,58 L10,58 Z", th["trunk"]) +
            fpath("M12,42 L64,42", "#000") + f'<path d="M16,44 L56,44 M20,52 L60,52" stroke="{INK}" stroke-opacity="0.35" stroke-width="1.4"/>' +
            ell(66, 48, 7, 10, "#d9b27a") + ell(66, 48, 3.5, 5, "#c59a60", w=1.1) +
            path("M30,38 C30,32 34,30 36,32 L36,38 Z", "#6fb04b", w=1.4))


def fence(th):
    s = fell(40, 50, 40, 3, "#000000", op=0.15)
    s += path("M-4,30 L84,30 L84,36 L-4,36 Z", "#c99a5c", w=1.8) + path("M-4,42 L84,42 L84,48 L-4,48 Z", "#c99a5c", w=1.8)
    for x in (20, 60):
        s += path(f"M{x - 5},20 L{x},15 L{x + 5},20 L{x + 5},54 L{x - 5},54 Z", "#b07f45", w=1.8)
    return s


def bush(th):
    s = fell(40, 66, 30, 7, "#000000", op=0.2)
    blobs = [(24, 50, 15), (56, 50, 15), (40, 38, 19), (40, 54, 16)]
    for x, y, r in blobs:
        s += circ(x, y, r, th["canopy_dk"], w=2.2)
    for x, y, r in blobs:
        s += fcirc(x, y - 1.5, r - 2.5, th["canopy"])
    for x, y in ((30, 44), (50, 40), (42, 56)):
        s += fcirc(x, y, 2.6, th["flower"][1])
    return s


def tallgrass(th):
    r = rng("tall", th["ground"])
    s = fell(40, 66, 30, 6, "#000000", op=0.15)
    for i in range(14):
        x = 14 + i * 4 + r.uniform(-1.5, 1.5)
        h = r.uniform(32, 52)
        lean = r.uniform(-8, 8)
        col = th["tall"] if i % 3 else th["canopy_dk"]
        s += path(f"M{x - 3:.1f},68 Q{x + lean * 0.4:.1f},{68 - h * 0.6:.1f} {x + lean:.1f},{68 - h:.1f} "
                  f"Q{x + 1 + lean * 0.3:.1f},{68 - h * 0.5:.1f} {x + 3:.1f},68 Z", col, w=1.3)
    return s


def reeds(th):
    r = rng("reeds", th["ground"])
    s = fell(40, 68, 28, 6, "#000000", op=0.15)
    for i in range(7):
        x = 18 + i * 7 + r.uniform(-2, 2)
        top = r.uniform(14, 28)
        s += line(x, 70, x + r.uniform(-3, 3), top, w=2.4, stroke="#6f8a3e")
        if i % 2 == 0:
            s += ell(x, top + 8, 3.2, 7, "#8a5a34", w=1.4)
    for i in range(6):
        x = 16 + i * 9
        s += path(f"M{x},70 Q{x + 6},50 {x + 12},40 Q{x + 6},54 {x + 4},70 Z", "#88a84a", w=1.2)
    return s


def flowers(th):
    r = rng("fl", th["ground"])
    s = ""
    for i in range(6):
        x, y = 14 + (i % 3) * 24 + r.uniform(-5, 5), 22 + (i // 3) * 30 + r.uniform(-5, 5)
        col = th["flower"][i % 3]
        s += line(x, y, x, y + 9, w=1.6, stroke=th["dark"])
        for a in range(5):
            ang = a * 2 * math.pi / 5
            s += fcirc(round(x + 3.2 * math.cos(ang), 1), round(y + 3.2 * math.sin(ang), 1), 2.6, col)
        s += fcirc(x, y, 1.8, "#f7a823")
    return s


def mushrooms(th):
    s = ""
    for x, y, sc in ((30, 48, 1.0), (50, 56, 0.75), (44, 34, 0.6)):
        s += fell(x, y + 2, 9 * sc, 2.5 * sc, "#000000", op=0.15)
        s += path(f"M{x - 3 * sc},{y} L{x - 3 * sc},{y - 8 * sc} L{x + 3 * sc},{y - 8 * sc} L{x + 3 * sc},{y} Z", "#fff4e2", w=1.4)
        s += path(f"M{x - 10 * sc},{y - 7 * sc} C{x - 10 * sc},{y - 18 * sc} {x + 10 * sc},{y - 18 * sc} {x + 10 * sc},{y - 7 * sc} Z",
                  "#e2493b", w=1.6)
        s += fcirc(x - 4 * sc, y - 12 * sc, 1.8 * sc, "#ffffff") + fcirc(x + 3 * sc, y - 10 * sc, 1.5 * sc, "#ffffff")
    return s


def pebbles(th):
    r = rng("peb", th["ground"])
    s = ""
    for i in range(7):
        x, y = r.uniform(14, 66), r.uniform(16, 66)
        s += ell(round(x, 1), round(y, 1), r.uniform(3, 6), r.uniform(2.2, 4), "#b9b4aa", w=1.3)
    return s


def leaves(th):
    r = rng("leaf", th["ground"])
    s = ""
    for i in range(6):
        x, y, a = r.uniform(14, 66), r.uniform(14, 66), r.uniform(0, 180)
        col = th["leaf"] if i % 2 else "#d9892f"
        s += (f'<g transform="translate({x:.1f},{y:.1f}) rotate({a:.0f})">'
              f'<path d="M-7,0 Q0,-5 7,0 Q0,5 -7,0 Z" {_st(col)}/>'
              f'<path d="M-6,0 L6,0" stroke="{INK}" stroke-width="0.9" stroke-opacity="0.5"/></g>')
    return s


def _st(col):
    return f'fill="{col}" stroke="{INK}" stroke-width="1.2"'


def theme_frames(t):
    th = THEMES[t]
    F = {}
    for v in "abcd":
        F[f"{t}_grass_{v}.psd"] = (C, C, ground(t, v))
    for k in ("path_straight", "path_corner", "path_tee", "path_cross", "path_end"):
        F[f"{t}_{k}.psd"] = (C, C, path_tile(t, k))
    F[f"{t}_rock.psd"] = (C, C, rock(th))
    F[f"{t}_boulder.psd"] = (C, C, boulder(th))
    F[f"{t}_tree.psd"] = (C, C, tree(t, th))
    F[f"{t}_stump.psd"] = (C, C, stump(th))
    F[f"{t}_log.psd"] = (C, C, log(th))
    F[f"{t}_fence.psd"] = (C, C, fence(th))
    F[f"{t}_bush.psd"] = (C, C, bush(th))
    F[f"{t}_tallgrass.psd"] = (C, C, tallgrass(th))
    F[f"{t}_reeds.psd"] = (C, C, reeds(th))
    F[f"{t}_flowers.psd"] = (C, C, flowers(th))
    F[f"{t}_mushrooms.psd"] = (C, C, mushrooms(th))
    F[f"{t}_pebbles.psd"] = (C, C, pebbles(th))
    F[f"{t}_leaves.psd"] = (C, C, leaves(th))
    return F


# ------------------------------------------------------------ special cells
WATER, WATER_DK, WATER_LT = "#4fb0dc", "#3b93c2", "#a9e2f5"
SAND, SAND_DK = "#e2cd92", "#c4aa6c"
BANK = 18


def ripples(frame, region):
    """Short ripple arcs kept inside the cell; they drift and breathe."""
    r = rng("ripple", region)
    s = ""
    for i in range(5):
        x, y = r.uniform(14, 62), r.uniform(14, 64)
        if region != "open" and (y < BANK + 10 or (region == "corner" and x < BANK + 10)):
            y += 14
        ph = (frame / 3 + i / 5) * 2 * math.pi
        dx = 2.5 * math.sin(ph)
        w = 7 + 2 * math.cos(ph)
        op = 0.55 + 0.35 * math.cos(ph)
        s += (f'<path d="M{x - w + dx:.1f},{y:.1f} Q{x + dx:.1f},{y - 3:.1f} {x + w + dx:.1f},{y:.1f}" fill="none" '
              f'stroke="{WATER_LT}" stroke-width="2" stroke-linecap="round" stroke-opacity="{op:.2f}"/>')
    return s


def _wave(x):
    return BANK + 2 * math.sin(2 * math.pi * x / 40)


def _bank_top(frame):
    """Sand along the top edge. Only the water line is outlined, so banks of
    neighbouring cells join without a seam; a faint shade marks the grass."""
    edge = " ".join(f"L{x},{_wave(x):.1f}" for x in range(80, -1, -5))
    shore = " ".join(f"{'M' if i == 0 else 'L'}{x},{_wave(x):.1f}" for i, x in enumerate(range(0, 81, 5)))
    foam = " ".join(f"{'M' if i == 0 else 'L'}{x},{_wave(x) + 2.5:.1f}" for i, x in enumerate(range(0, 81, 5)))
    return (f'<path d="{foam}" fill="none" stroke="#e8f7fc" stroke-width="2.2" stroke-opacity="{0.5 + 0.2 * math.sin(frame * 2.1):.2f}"/>'
            f'<path d="M0,0 L80,0 {edge} Z" fill="{SAND}"/>'
            f'<path d="{shore}" fill="none" stroke="{SAND_DK}" stroke-width="1.6"/>'
            f'<rect x="0" y="0" width="80" height="2.5" fill="#000000" fill-opacity="0.10"/>')


def water(group, frame):
    s = f'<rect x="0" y="0" width="80" height="80" fill="{WATER}"/>'
    b = BANK
    if group == 1:
        s += ripples(frame, "open")
    elif group == 2:
        s += ripples(frame, "bank") + _bank_top(frame)
    elif group == 3:
        s += ripples(frame, "corner") + _bank_top(frame)
        s += f'<g transform="matrix(0,1,1,0,0,0)">{_bank_top(frame)}</g>'
        s += (f'<path d="M0,0 L{b + 14},0 L{b + 14},{b - 1} Q{b},{b - 1} {b - 1},{b + 14} L0,{b + 14} Z" fill="{SAND}"/>'
              f'<path d="M{b + 14},{b + 1.5} Q{b + 1.5},{b + 1.5} {b + 1.5},{b + 14}" fill="none" stroke="{SAND_DK}" stroke-width="1.6"/>'
              f'<path d="M0,0 L80,0 L80,2.5 L2.5,2.5 L2.5,80 L0,80 Z" fill="#000000" fill-opacity="0.10"/>')
    else:
        s += ripples(frame, "open")
        s += (f'<path d="M0,0 L{b},0 A{b},{b} 0 0 1 0,{b} Z" fill="{SAND}"/>'
              f'<path d="M{b},0 A{b},{b} 0 0 1 0,{b}" fill="none" stroke="{SAND_DK}" stroke-width="1.6"/>')
    return s


def hole():
    return (fell(40, 44, 32, 24, "#000000", op=0.15) +
            ell(40, 42, 30, 22, "#9b7448") + fell(40, 40, 28, 19, "#b98f5a") +
            ell(40, 44, 21, 15, "#2e1f17", w=2) + fell(40, 48, 15, 9, "#120b08") +
            fell(30, 32, 6, 3, "#d7b27d", op=0.8) +
            f'<path d="M16,30 q3,-4 6,0 M58,28 q3,-4 6,0 M60,60 q3,-4 6,0" stroke="{INK}" stroke-width="1.3" fill="none" stroke-opacity="0.5"/>')


def trap():
    s = fell(40, 44, 32, 22, "#000000", op=0.15)
    s += ell(40, 42, 26, 18, "#8a8f96", w=2.2) + ell(40, 42, 19, 12, "#b9bec4", w=1.4)
    teeth = ""
    for i in range(9):
        x = 24 + i * 4
        teeth += f"M{x},{33 - (0 if i % 2 else 0)} L{x + 2},{28} L{x + 4},{33} "
    s += f'<path d="{teeth}" fill="#e6e9ec" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round"/>'
    s += f'<path d="{teeth}" fill="#e6e9ec" stroke="{INK}" stroke-width="1.2" stroke-linejoin="round" transform="translate(0,84) scale(1,-1)"/>'
    s += circ(40, 42, 6, "#d9a441", w=1.6) + fcirc(40, 42, 2.5, "#8a6a2a")
    s += line(8, 42, 20, 42, w=2.6, stroke="#6d737c") + circ(6, 42, 3, "#6d737c", w=1.4)
    return s


def special_frames():
    F = {"hole.psd": (C, C, hole()), "trap.psd": (C, C, trap())}
    for g in (1, 2, 3, 4):
        for f in (1, 2, 3):
            F[f"w_{g}{f}.psd"] = (C, C, water(g, f - 1))
    return F
