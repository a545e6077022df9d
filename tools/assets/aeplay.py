"""Reads an .aep.sprite document the way the game does and draws one frame.

Used by the contact sheet, so what is reviewed is the document itself (its
parent walk, z orders, anchor and y conversions), not the recipe behind it.
"""
import math
import re

from PIL import Image


def parse(text):
    lines = [ln for ln in re.split(r"[\r\n]+", text) if ln]
    names = lines[0].split("\t")
    parents = [int(v) for v in lines[1].split("\t")]
    frames = [[] for _ in names]
    for ln in lines[2:]:
        f = ln.split("\t")
        if len(f) < 10:
            continue
        n, e = int(f[0]), int(f[1])
        v = [float(x) for x in f[2:10]]
        fr = {"anchor": (v[0], v[1]), "pos": (v[2], v[3]), "scale": (v[4] * 0.01, v[5] * 0.01),
              "rot": v[6], "op": int(v[7] * 2.549999952316284)}
        while len(frames[e]) < n:
            frames[e].append(dict(frames[e][-1]))
        frames[e].append(fr)
    top, kids = [], {i: [] for i in range(len(names))}
    for i in range(len(names) - 1, -1, -1):
        p = parents[i]
        if p == -1:
            top.append((i, 0))
        elif p >= 0:
            kids[p].append((i, p - i))
    return names, frames, top, kids


def _m(a, b):
    return [[sum(a[i][t] * b[t][j] for t in range(3)) for j in range(3)] for i in range(3)]


def draw(text, images, n, stage=(180, 180), view=1.0):
    """Frame n of the document on a stage scaled by view, as an image."""
    names, frames, top, kids = parse(text)
    W, H = int(stage[0] * view), int(stage[1] * view)
    canvas = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    # stage (y up) -> picture pixels (y down)
    base = [[view, 0, 0], [0, -view, H], [0, 0, 1]]

    def node(i, parent_h, m, op_parent):
        fl = frames[i]
        fr = fl[n] if n < len(fl) else fl[0]
        img = images[names[i]]
        w, h = img.size
        ax, ay = fr["anchor"][0] / w, (h - fr["anchor"][1]) / h
        px, py = fr["pos"][0], parent_h - fr["pos"][1]
        a = -math.radians(fr["rot"])  # clockwise on screen
        c, s = math.cos(a), math.sin(a)
        sx, sy = fr["scale"]
        local = [[c * sx, -s * sy, px], [s * sx, c * sy, py], [0, 0, 1]]
        local = _m(local, [[1, 0, -ax * w], [0, 1, -ay * h], [0, 0, 1]])
        mm = _m(m, local)
        order = sorted(kids[i], key=lambda t: t[1])
        for j, z in order:
            if z < 0:
                node(j, h, mm, 1.0)
        full = _m(mm, [[1, 0, 0], [0, -1, h], [0, 0, 1]])  # image rows run downward
        a_, b_, c_ = full[0]
        d_, e_, f_ = full[1]
        det = a_ * e_ - b_ * d_
        opacity = (fr["op"] & 255) / 255.0
        if abs(det) > 1e-9 and opacity > 0:
            inv = [e_ / det, -b_ / det, (b_ * f_ - c_ * e_) / det, -d_ / det, a_ / det, (c_ * d_ - a_ * f_) / det]
            layer = img.transform((W, H), Image.AFFINE, inv, resample=Image.BILINEAR)
            if opacity < 0.999:
                layer.putalpha(layer.getchannel("A").point(lambda v: int(v * opacity)))
            canvas.alpha_composite(layer)
        for j, z in order:
            if z >= 0:
                node(j, h, mm, 1.0)

    for i, _ in top:
        node(i, stage[1], base, 1.0)
    return canvas
