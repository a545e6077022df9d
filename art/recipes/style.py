"""House style: palette and SVG helpers shared by every drawing.

Flat cartoon: warm fills, one soft dark-brown outline, a lighter highlight
and a darker shade shape where a form needs volume.
"""
INK = "#3b2a21"
LW = 2.2  # outline width in standard pixels

P = {
    "fox": "#ee8a35", "fox_dk": "#c9651f", "fox_lt": "#f8b066",
    "cream": "#fff4e2", "cream_dk": "#ecd7bb",
    "sock": "#5a3a2a",
    "duck": "#fdfbf4", "duck_dk": "#e6e0cf", "bill": "#f7a823", "bill_dk": "#d9821a",
    "rabbit": "#a89482", "rabbit_dk": "#8a7564", "rabbit_lt": "#cbbcad", "pink": "#f3a6a8",
    "wolf": "#8e949c", "wolf_dk": "#6d737c", "wolf_lt": "#c9ccd1",
    "bear": "#9a6236", "bear_dk": "#7a4a26", "bear_lt": "#c79466",
    "coat": "#4f8a3c", "coat_dk": "#3b6c2c", "hat": "#6a7d34", "hat_dk": "#4f5e26",
    "skin": "#f6c9a0", "skin_dk": "#e0a67c", "boot": "#4a3328", "trousers": "#8a6a48",
    "wood": "#9b6a3c", "wood_dk": "#74502c", "steel": "#5d6670",
    "eye": "#2b1d16", "white": "#ffffff", "nose": "#2e211b",
    "gold": "#ffc634", "gold_dk": "#e19a17", "gold_lt": "#fff0a0",
    "red": "#e2493b", "red_dk": "#b8342a", "green": "#5dbb4a", "green_dk": "#3f8e32",
    "blue": "#3d9ad6", "blue_dk": "#2a73a8", "teal": "#35b3b0",
    "btn": "#ffb23e", "btn_dk": "#e0861c", "btn_lt": "#ffd27c",
    "panel": "#fff3dc", "panel_dk": "#e8caa0", "panel_edge": "#8a5a34",
    "grey": "#5b5048",
}


def st(fill, w=LW, stroke=INK, extra=""):
    return f'fill="{fill}" stroke="{stroke}" stroke-width="{w}" stroke-linejoin="round" stroke-linecap="round" {extra}'


def fl(fill, op=None):
    return f'fill="{fill}"' + (f' fill-opacity="{op}"' if op is not None else "")


def path(d, fill, w=LW, stroke=INK, extra=""):
    return f'<path d="{d}" {st(fill, w, stroke, extra)}/>'


def fpath(d, fill, op=None):
    return f'<path d="{d}" {fl(fill, op)}/>'


def ell(cx, cy, rx, ry, fill, w=LW, stroke=INK, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {st(fill, w, stroke, extra)}/>'


def fell(cx, cy, rx, ry, fill, op=None, extra=""):
    return f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" {fl(fill, op)} {extra}/>'


def circ(cx, cy, r, fill, w=LW, stroke=INK):
    return ell(cx, cy, r, r, fill, w, stroke)


def fcirc(cx, cy, r, fill, op=None):
    return fell(cx, cy, r, r, fill, op)


def line(x1, y1, x2, y2, w=LW, stroke=INK, op=None):
    o = f' stroke-opacity="{op}"' if op is not None else ""
    return (f'<line x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" stroke="{stroke}" '
            f'stroke-width="{w}" stroke-linecap="round"{o}/>')


def poly(points, fill, w=LW, stroke=INK):
    pts = " ".join(f"{x},{y}" for x, y in points)
    return f'<polygon points="{pts}" {st(fill, w, stroke)}/>'


def eye(cx, cy, r=3.2, look=-0.8):
    """A friendly cartoon eye: dark pupil with a white glint."""
    return (fell(cx, cy, r * 0.85, r, P["eye"]) +
            fcirc(cx + look - 0.2, cy - r * 0.45, r * 0.38, P["white"]))


def closed_eye(cx, cy, r=3.2):
    return f'<path d="M{cx - r},{cy} Q{cx},{cy + r * 0.9} {cx + r},{cy}" fill="none" stroke="{P["eye"]}" stroke-width="1.8" stroke-linecap="round"/>'


def g(body, tf=""):
    return f'<g transform="{tf}">{body}</g>' if tf else f"<g>{body}</g>"


def text(x, y, s, size, fill="#ffffff", stroke=INK, sw=3.0, anchor="middle", weight="bold"):
    s = s.replace("&", "&amp;").replace("<", "&lt;")
    return (f'<text x="{x}" y="{y}" font-family="DejaVu Sans" font-weight="{weight}" '
            f'font-size="{size}" text-anchor="{anchor}" fill="{fill}" stroke="{stroke}" '
            f'stroke-width="{sw}" stroke-linejoin="round" paint-order="stroke">{s}</text>')
