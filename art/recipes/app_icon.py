"""The program's icon: the fox head on a meadow badge, for desktop menus and
the window frame. Drawn on a 64-unit square; rendered at 48 and 256 px and
kept as SVG for scalable icon themes."""
from style import P, INK, fell
import actor_parts as ap

SIZE = 64
PNG_SIZES = (48, 256)


def icon():
    hw, hh = ap.HEAD_SIZE["f"]
    sc = 1.12
    x0, y0 = (SIZE - hw * sc) / 2 + 1, 30 - hh * sc / 2
    s = (f'<rect x="3" y="5" width="58" height="57" rx="14" fill="#000000" fill-opacity="0.25"/>'
         f'<rect x="3" y="2" width="58" height="57" rx="14" fill="{P["blue"]}" stroke="{INK}" stroke-width="2.4"/>'
         f'<path d="M4.2,38 C20,31 44,31 59.8,38 L59.8,45 C59.8,53 54,57.8 47,57.8 L17,57.8 C10,57.8 4.2,53 4.2,45 Z" '
         f'fill="{P["green"]}"/>'
         f'<path d="M4.2,47 C20,42 44,42 59.8,47 L59.8,47.5 C59.8,54 54,57.8 47,57.8 L17,57.8 C10,57.8 4.2,54 4.2,47.5 Z" '
         f'fill="{P["green_dk"]}"/>'
         f'<rect x="9" y="6" width="46" height="10" rx="5" fill="#ffffff" fill-opacity="0.28"/>')
    s += fell(SIZE / 2 + 2, y0 + 34 * sc, 17, 3, "#000000", op=0.2)
    s += f'<g transform="translate({x0:.2f},{y0:.2f}) scale({sc})">{ap.head_fox()}</g>'
    return SIZE, SIZE, s
