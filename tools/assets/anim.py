"""Cut-out animation documents (.aep.sprite) and a small preview renderer.

A rig is a list of parts in file order. The root parts sit on the 180x180
stage (stage units, the same in both artwork sets); child parts sit in their
parent's image pixels, so they scale with the set. In the large set the root
parts carry a 1/1.5 scale: the actor node is already scaled by the design fit,
and the 1.5x images must keep the size they have next to the 120 px cells.
"""
import math

from PIL import Image

STAGE = 180


class Part:
    def __init__(self, image, parent, joint, anchor, name=None):
        self.image = image          # sprite frame name
        self.parent = parent        # name of the parent part, or None (stage)
        self.joint = joint          # where the anchor sits, in parent pixels (std)
        self.anchor = anchor        # pivot in own image pixels (std), from top-left
        self.name = name or image


def doc_text(parts, frames, k):
    """parts: list of Part; frames: list of {part name: pose dict}; k: set scale."""
    index = {p.name: i for i, p in enumerate(parts)}
    lines = ["\t".join(p.image for p in parts),
             "\t".join(str(-1 if p.parent is None else index[p.parent]) for p in parts)]
    for f, pose in enumerate(frames):
        for i, p in enumerate(parts):
            q = pose.get(p.name, {})
            x = p.joint[0] + q.get("dx", 0.0)
            y = p.joint[1] + q.get("dy", 0.0)
            sx, sy = q.get("sx", 1.0), q.get("sy", 1.0)
            if p.parent is None:
                sx, sy = sx / k, sy / k
            else:
                x, y = x * k, y * k
            vals = [p.anchor[0] * k, p.anchor[1] * k, x, y, sx * 100, sy * 100,
                    q.get("rot", 0.0), q.get("op", 100.0)]
            lines.append(f"{f}\t{i}\t" + "\t".join(_num(v) for v in vals))
    return "\r\n".join(lines) + "\r\n"


def _num(v):
    s = f"{v:.2f}".rstrip("0").rstrip(".")
    return "0" if s in ("-0", "") else s


# ---- preview -------------------------------------------------------------

def _mul(a, b):
    return [[sum(a[i][t] * b[t][j] for t in range(3)) for j in range(3)] for i in range(3)]


def _tf(tx=0.0, ty=0.0, rot=0.0, sx=1.0, sy=1.0):
    c, s = math.cos(math.radians(rot)), math.sin(math.radians(rot))
    # y points down here, so a positive angle turns clockwise on screen
    return [[c * sx, -s * sy, tx], [s * sx, c * sy, ty], [0, 0, 1]]


def render_frame(parts, pose, images, k, size=None, bg=(0, 0, 0, 0)):
    """Composes one frame as the engine would draw it (stage scaled by k)."""
    size = size or (int(STAGE * k), int(STAGE * k))
    canvas = Image.new("RGBA", size, bg)
    index = {p.name: i for i, p in enumerate(parts)}
    kids = {i: [] for i in range(len(parts))}
    roots = []
    for i, p in enumerate(parts):
        (roots if p.parent is None else kids[index[p.parent]]).append(i)

    def local(i):
        p, q = parts[i], pose.get(parts[i].name, {})
        x, y = p.joint[0] + q.get("dx", 0.0), p.joint[1] + q.get("dy", 0.0)
        sx, sy = q.get("sx", 1.0), q.get("sy", 1.0)
        if p.parent is None:
            x, y, sx, sy = x * k, y * k, sx / k * k, sy / k * k
        else:
            x, y = x * k, y * k
        m = _tf(x, y, q.get("rot", 0.0), sx, sy)
        return _mul(m, _tf(-p.anchor[0] * k, -p.anchor[1] * k))

    def draw(i, m):
        p, q = parts[i], pose.get(parts[i].name, {})
        z = lambda j: index[p.name] - j  # zOrder = parent - child
        below = sorted([j for j in kids[i] if z(j) < 0], key=z)
        above = sorted([j for j in kids[i] if z(j) >= 0], key=z)
        for j in below:
            draw(j, _mul(m, local(j)))
        img = images[p.image]
        op = q.get("op", 100.0) / 100.0
        if op > 0.004:
            a, b, c = m[0]
            d, e, f = m[1]
            det = a * e - b * d
            if abs(det) > 1e-9:
                inv = [e / det, -b / det, (b * f - c * e) / det,
                       -d / det, a / det, (c * d - a * f) / det]
                layer = img.transform(size, Image.AFFINE, inv, resample=Image.BILINEAR)
                if op < 0.999:
                    alpha = layer.getchannel("A").point(lambda v: int(v * op))
                    layer.putalpha(alpha)
                canvas.alpha_composite(layer)
        for j in above:
            draw(j, _mul(m, local(j)))

    for i in reversed(roots):  # the last root in the file is drawn first
        draw(i, local(i))
    return canvas
