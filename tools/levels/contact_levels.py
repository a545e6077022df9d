#!/usr/bin/env python3
"""Draws a small picture of every level map into build/contact/levels/NN.png for review.

  contact_levels.py [--schematic] [--art DIR] [--out DIR] [N ...]

The pictures are for review only and are not shipped, so they go to a build folder.

With the tile sheets of the standard artwork set (assets/480x800/tiles_THEME.plist + .png)
and python3-pil, the map is composed from its real tiles; otherwise each cell is a flat
colour. Either way the actors' start cells are marked with a coloured disc and a letter-free
code: fox orange, duck yellow, rabbit white, wolf grey, bear brown, hunter purple.
Reads the level documents, so the picture shows what the game loads.
"""

import os
import plistlib
import re
import struct
import sys
import xml.etree.ElementTree as ET
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelsrc  # noqa: E402

try:
    from PIL import Image, ImageDraw
except ImportError:  # the schematic still works without it
    Image = ImageDraw = None

ART_DIR = os.path.join(levelsrc.ROOT, "assets", "480x800")
OUT_DIR = os.path.join(levelsrc.ROOT, "build", "contact", "levels")
TILE = 80            # cell edge of the standard artwork set
CONTACT_CELL = 24    # cell edge in the contact picture
SHARED_SHEETS = ("ctrl_sprite.plist", "sprite.plist")
SCHEMATIC_CELL = 16

COLOURS = {
    "ground": (112, 170, 84), "path": (196, 160, 108), "deco": (140, 190, 100),
    "obstacle": (90, 80, 70), "cover": (48, 112, 52), "water": (70, 130, 200),
    "hole": (30, 24, 20), "trap": (200, 40, 40),
}
ACTOR_COLOURS = {
    "fox": (240, 130, 30), "duck": (250, 220, 60), "rabbit": (245, 245, 245),
    "wolf": (130, 130, 140), "bear": (120, 70, 40), "hunter": (150, 60, 170),
}
OBSTACLES = {"rock", "boulder", "tree", "stump", "log", "fence"}
COVERS = {"bush", "tallgrass", "reeds"}
DECOS = {"flowers", "mushrooms", "pebbles", "leaves"}


def read_level(path):
    """Cells by layer, specials and actors of a level document, or None when it does not parse."""
    try:
        root = ET.parse(path).getroot()
        bg = root.find("bg")
        cols, rows = (int(v) for v in bg.get("matrix").split(","))
    except (OSError, ET.ParseError, AttributeError, ValueError):
        return None
    layers = []
    for layer in bg:
        names = (layer.get("imgs") or "").split("|")
        items = []
        for item in (layer.text or "").split("|"):
            nums = item.split(",")
            if len(nums) == 4 and all(re.fullmatch(r"-?\d+", n) for n in nums):
                i, c, r, t = (int(n) for n in nums)
                if 0 <= i < len(names) and 0 <= c < cols and 0 <= r < rows:
                    items.append((names[i], c, r, t))
        layers.append(items)
    specials = []
    for node in root.find("special") if root.find("special") is not None else []:
        try:
            c, r = (int(v) for v in node.get("pos", "0,0").split(","))
            specials.append((node.tag, c, r, int(node.get("trans", "0"))))
        except ValueError:
            continue
    actors = []
    for node in root.find("sprite") if root.find("sprite") is not None else []:
        try:
            c, r = (int(v) for v in node.get("pos", "0,0").split(","))
            actors.append((node.tag, c, r))
        except ValueError:
            continue
    return dict(cols=cols, rows=rows, sheet=bg.get("imgSheet", ""), layers=layers,
                specials=specials, actors=actors)


def cell_classes(lv):
    """One terrain class per cell, the topmost drawing deciding."""
    grid = [["ground"] * lv["cols"] for _ in range(lv["rows"])]
    for items in lv["layers"]:
        for name, c, r, _ in items:
            tile = re.sub(r"^[a-z]+_", "", name.replace(".psd", ""))
            if tile.startswith("path"):
                grid[r][c] = "path"
            elif tile in DECOS:
                grid[r][c] = "deco"
            elif tile in OBSTACLES:
                grid[r][c] = "obstacle"
            elif tile in COVERS:
                grid[r][c] = "cover"
    for name, c, r, _ in lv["specials"]:
        if 0 <= c < lv["cols"] and 0 <= r < lv["rows"]:
            grid[r][c] = "hole" if name == "hole.psd" else "trap" if name == "trap.psd" else "water"
    return grid


# ---------------------------------------------------------------- schematic without PIL

def _png_bytes(width, height, pixels):
    raw = b"".join(b"\x00" + bytes(pixels[y * width * 3:(y + 1) * width * 3]) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def schematic_plain(lv):
    s = SCHEMATIC_CELL
    w, h = lv["cols"] * s, lv["rows"] * s
    px = bytearray(w * h * 3)

    def fill(x0, y0, x1, y1, rgb):
        for y in range(max(0, y0), min(h, y1)):
            row = y * w * 3
            for x in range(max(0, x0), min(w, x1)):
                px[row + x * 3:row + x * 3 + 3] = bytes(rgb)
    for r, line in enumerate(cell_classes(lv)):
        for c, cls in enumerate(line):
            fill(c * s, r * s, (c + 1) * s - 1, (r + 1) * s - 1, COLOURS[cls])
    for kind, c, r in lv["actors"]:
        m = s // 4
        fill(c * s + m, r * s + m, (c + 1) * s - m, (r + 1) * s - m, ACTOR_COLOURS.get(kind, (0, 0, 0)))
    return _png_bytes(w, h, px)


# ---------------------------------------------------------------- PIL pictures

def load_sheet(name, art_dir):
    """Frames of a sheet as PIL images, or None when the sheet is not there."""
    plist = os.path.join(art_dir, os.path.basename(name))
    if Image is None or not os.path.exists(plist):
        return None
    try:
        with open(plist, "rb") as f:
            data = plistlib.load(f)
        texture = Image.open(os.path.join(art_dir, os.path.basename(data["metadata"]["textureFileName"]))).convert("RGBA")
    except (OSError, KeyError, plistlib.InvalidFileException):
        return None
    frames = {}
    for fname, info in data.get("frames", {}).items():
        x, y, w, h = (int(v) for v in re.findall(r"-?\d+", info["frame"]))
        if info.get("rotated"):
            img = texture.crop((x, y, x + h, y + w)).rotate(90, expand=True)
        else:
            img = texture.crop((x, y, x + w, y + h))
        sw, sh = (int(v) for v in re.findall(r"\d+", info.get("sourceSize", f"{{{w},{h}}}")))
        ox, oy = (int(v) for v in re.findall(r"-?\d+", info.get("sourceColorRect", "{{0,0}}"))[:2])
        full = Image.new("RGBA", (sw, sh), (0, 0, 0, 0))
        full.paste(img, (ox, oy))
        frames[fname] = full
    return frames


def transformed(img, trans):
    if trans & 1:
        return img.rotate(-90, expand=True)
    if trans == 2:
        return img.rotate(180)
    if trans == 4:
        return img.rotate(90, expand=True)
    if trans == 16:
        return img.transpose(Image.FLIP_LEFT_RIGHT)
    if trans == 32:
        return img.transpose(Image.FLIP_TOP_BOTTOM)
    return img


def tiled(lv, frames):
    w, h = lv["cols"] * TILE, lv["rows"] * TILE
    canvas = Image.new("RGBA", (w, h), COLOURS["ground"] + (255,))
    classes = cell_classes(lv)
    draw = ImageDraw.Draw(canvas)

    def put(name, c, r, trans):
        img = frames.get(name)
        if img is None:
            cls = classes[r][c]
            draw.rectangle((c * TILE, r * TILE, (c + 1) * TILE - 1, (r + 1) * TILE - 1), fill=COLOURS[cls])
            return
        img = transformed(img, trans)
        x = c * TILE + (TILE - img.size[0]) // 2
        y = r * TILE + (TILE - img.size[1]) // 2
        canvas.paste(img, (x, y), img)
    # Specials sit on layer 1 of their cell: after the ground, under obstacles and cover.
    for z, items in enumerate(lv["layers"]):
        for name, c, r, t in reversed(items):
            put(name, c, r, t)
        if z == 0:
            for name, c, r, t in lv["specials"]:
                put(name, c, r, t)
    return canvas.resize((lv["cols"] * CONTACT_CELL, lv["rows"] * CONTACT_CELL), Image.LANCZOS)


def schematic_pil(lv):
    s = CONTACT_CELL
    canvas = Image.new("RGBA", (lv["cols"] * s, lv["rows"] * s), (0, 0, 0, 255))
    draw = ImageDraw.Draw(canvas)
    for r, line in enumerate(cell_classes(lv)):
        for c, cls in enumerate(line):
            draw.rectangle((c * s, r * s, (c + 1) * s - 2, (r + 1) * s - 2), fill=COLOURS[cls])
    return canvas


def mark_actors(canvas, lv):
    s = CONTACT_CELL
    draw = ImageDraw.Draw(canvas)
    for kind, c, r in lv["actors"]:
        m = s // 5
        draw.ellipse((c * s + m, r * s + m, (c + 1) * s - m, (r + 1) * s - m),
                     fill=ACTOR_COLOURS.get(kind, (0, 0, 0)), outline=(0, 0, 0), width=2)
    return canvas


def draw_level(n, schematic, art_dir, out_dir):
    lv = read_level(levelsrc.level_path(n))
    if lv is None:
        return None
    out = os.path.join(out_dir, f"{n:02d}.png")
    if Image is None:
        with open(out, "wb") as f:
            f.write(schematic_plain(lv))
        return "schematic"
    frames = None if schematic else load_sheet(lv["sheet"], art_dir)
    if frames:
        # The game screen's own sheets are in the frame cache too: water, holes, traps live there.
        for extra in SHARED_SHEETS:
            for name, img in (load_sheet(extra, art_dir) or {}).items():
                frames.setdefault(name, img)
    canvas = tiled(lv, frames) if frames else schematic_pil(lv)
    mark_actors(canvas, lv).convert("RGB").save(out, "PNG", optimize=True)
    return "tiles" if frames else "schematic"


def take_option(argv, name, default):
    """(value, the other arguments), or (None, argv) when the option lacks its value."""
    if name not in argv:
        return default, argv
    i = argv.index(name)
    if i + 1 >= len(argv):
        print(f"{name} needs a folder", file=sys.stderr)
        return None, argv
    return argv[i + 1], argv[:i] + argv[i + 2:]


def main(argv):
    schematic = "--schematic" in argv
    art_dir, argv = take_option(argv, "--art", ART_DIR)
    out_dir, argv = take_option(argv, "--out", OUT_DIR)
    if art_dir is None or out_dir is None:
        return 2
    numbers = [int(a) for a in argv if a.isdigit()] or list(range(1, 29))
    os.makedirs(out_dir, exist_ok=True)
    ok = True
    for n in numbers:
        kind = draw_level(n, schematic, art_dir, out_dir)
        if kind is None:
            print(f"level {n:02d}: cannot read {os.path.relpath(levelsrc.level_path(n), levelsrc.ROOT)}",
                  file=sys.stderr)
            ok = False
        else:
            print(f"{os.path.join(out_dir, f'{n:02d}.png')} ({kind})")
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
