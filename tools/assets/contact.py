"""Contact sheet for review: every frame of a set, then the first frame of
every animation document, on a checkerboard, with names."""
import os
import sys

from PIL import Image, ImageDraw, ImageFont

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "art", "recipes"))
import aeplay  # noqa: E402
import actor_anims  # noqa: E402

CELL = 96
LABEL = 12


def _checker(w, h):
    img = Image.new("RGBA", (w, h), (214, 214, 214, 255))
    d = ImageDraw.Draw(img)
    for y in range(0, h, 8):
        for x in range(0, w, 8):
            if (x // 8 + y // 8) % 2:
                d.rectangle([x, y, x + 7, y + 7], fill=(236, 236, 236, 255))
    return img


def write(path, frames, k, anim_folder, cols=16):
    items = [(n, frames[n]) for n in sorted(frames)]
    for stem in sorted(actor_anims.all_docs()):
        with open(os.path.join(anim_folder, stem + ".aep.sprite"), encoding="utf-8") as f:
            items.append((stem + ".aep", aeplay.draw(f.read(), frames, 0, view=k)))
    rows = (len(items) + cols - 1) // cols
    sheet = Image.new("RGBA", (cols * CELL, rows * (CELL + LABEL)), (255, 255, 255, 255))
    tile = _checker(CELL - 4, CELL - 4)
    font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 9)
    d = ImageDraw.Draw(sheet)
    for i, (name, img) in enumerate(items):
        x, y = (i % cols) * CELL, (i // cols) * (CELL + LABEL)
        sheet.paste(tile, (x + 2, y + 2))
        th = img.copy()
        th.thumbnail((CELL - 8, CELL - 8), Image.LANCZOS)
        sheet.alpha_composite(th, (x + (CELL - th.width) // 2, y + (CELL - th.height) // 2))
        d.text((x + 2, y + CELL - 1), name[:17], fill=(40, 30, 20, 255), font=font)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    sheet.convert("RGB").quantize(colors=200, method=Image.MEDIANCUT, dither=Image.NONE).save(path, optimize=True)
