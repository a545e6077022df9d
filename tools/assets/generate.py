#!/usr/bin/python3
"""Builds every picture, font, sound and animation document of assets/.

    /usr/bin/python3 tools/assets/generate.py [--only sheets,images,anims,fonts,sounds,icon,contact]
                                              [--contact-dir DIR] [--cache-dir DIR]

Sources are the recipes in art/recipes/. The output is deterministic: running
it twice gives the same files. Needs python3-pil, rsvg-convert, lame and sox.
"""
import argparse
import os
import shutil
import sys
from concurrent.futures import ThreadPoolExecutor

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "art", "recipes"))

from PIL import Image  # noqa: E402

import anim  # noqa: E402
import pack  # noqa: E402
import render  # noqa: E402
from render import svg_doc  # noqa: E402
import actor_parts  # noqa: E402
import actor_anims  # noqa: E402
import effects  # noqa: E402
import tiles  # noqa: E402
import ui  # noqa: E402
import pictures  # noqa: E402
import app_icon  # noqa: E402

ASSETS = os.path.join(ROOT, "assets")
SETS = {"480x800": 1.0, "720x1200": 1.5}
ANIM_SPECS = actor_anims  # rigs and key frames

HOME_KINDS = ("f", "d", "w", "b")


def sheet_sources():
    """sheet base name -> {frame name: source}."""
    parts = actor_parts.all_parts()
    sprite = dict(ui.frames())
    sprite.update({n: v for n, v in parts.items() if n[0] in HOME_KINDS or n == "shadow.psd"})
    sprite.update(effects.frames_sprite())
    actors = {n: v for n, v in parts.items() if n[0] in "rh" and n != "shadow.psd"}
    actors.update(effects.frames_actors())
    ctrl = dict(ui.frames_ctrl())
    ctrl.update(tiles.special_frames())
    out = {"sprite": sprite, "actors": actors, "ctrl_sprite": ctrl}
    for t in tiles.THEMES:
        out[f"tiles_{t}"] = tiles.theme_frames(t)
    return out


FIXED = ui.FIXED | {"bullet.psd"} | {f"{k}_die.psd" for k in "fdrwbh"}


def render_source(name, src, k):
    if callable(src):
        w, h, body = src(k)
        return render.render(svg_doc(w, h, body), 1.0)
    w, h, body = src[:3]
    defs = src[3] if len(src) > 3 else ""
    return render.render(svg_doc(w, h, body, defs), 1.0 if name in FIXED else k)


def render_all(sources, k, pool):
    jobs = {}
    for sheet, frames in sources.items():
        for name, src in frames.items():
            jobs[(sheet, name)] = pool.submit(render_source, name, src, k)
    return {key: f.result() for key, f in jobs.items()}


def build_sheets(k, folder, pool):
    sources = sheet_sources()
    imgs = render_all(sources, k, pool)
    frames = {}
    for sheet, names in sources.items():
        fr = [(n, imgs[(sheet, n)]) for n in sorted(names)]
        frames.update(fr)
        pack.write_sheet(folder, sheet, fr, rotate_tall=sheet in ("sprite", "actors"))
    # pictures compose frames at the set's scale, also those kept at design size
    scaled = {n: (im.resize((round(im.width * k), round(im.height * k)), Image.LANCZOS) if n in FIXED and k != 1 else im)
              for n, im in frames.items()}
    helps = pictures.help_pages(scaled, k)
    pack.write_sheet(folder, "help", sorted(helps.items()))
    frames.update(helps)
    return frames


def build_images(k, folder, frames):
    for name, img in pictures.images(frames, k).items():
        pack.save_png(img.convert("RGB") if name != "quorvane.png" else img, os.path.join(folder, name))


def build_anims(k, folder):
    for stem, (rig, key_frames) in actor_anims.all_docs().items():
        with open(os.path.join(folder, stem + ".aep.sprite"), "w", newline="") as f:
            f.write(anim.doc_text(rig, key_frames, k))


def build_icon(folder):
    """The program's icon for the desktop: SVG plus the PNG sizes menus use."""
    os.makedirs(folder, exist_ok=True)
    svg = svg_doc(*app_icon.icon())
    with open(os.path.join(folder, "kestrune.svg"), "w", newline="") as f:
        f.write(svg + "\n")
    for px in app_icon.PNG_SIZES:
        pack.save_png(render.render(svg, px / app_icon.SIZE), os.path.join(folder, f"kestrune-{px}.png"))


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--only", default="sheets,images,anims,fonts,sounds,icon,contact")
    ap.add_argument("--contact-dir", default=os.path.join(ROOT, "build", "contact", "art"),
                    help="where the review contact sheets go (not shipped)")
    ap.add_argument("--cache-dir", default=None, help="render cache (default build/asset-cache)")
    args = ap.parse_args()
    what = set(args.only.split(","))
    if args.cache_dir:
        render.CACHE = os.path.abspath(args.cache_dir)
    frames_by_set = {}
    with ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        for set_name, k in SETS.items():
            folder = os.path.join(ASSETS, set_name)
            os.makedirs(folder, exist_ok=True)
            if what & {"sheets", "images", "contact"}:
                frames_by_set[set_name] = build_sheets(k, folder, pool)
            if "images" in what:
                build_images(k, folder, frames_by_set[set_name])
            if "anims" in what:
                build_anims(k, folder)
            if "fonts" in what:
                import font
                font.build(folder, k, os.path.join(ASSETS, "language"))
            print(f"{set_name}: done", flush=True)
    if "fonts" in what:
        import font
        font.ship_fonts(os.path.join(ASSETS, "fonts"))
    if "sounds" in what:
        import sound
        sound.build(os.path.join(ASSETS, "sound"))
        print("sounds: done", flush=True)
    if "icon" in what:
        build_icon(os.path.join(ASSETS, "icon"))
        print("icon: done", flush=True)
    if "contact" in what:
        import contact
        for set_name, k in SETS.items():
            contact.write(os.path.join(args.contact_dir, f"{set_name}.png"), frames_by_set[set_name], k,
                          os.path.join(ASSETS, set_name))
        print("contact: done", flush=True)


if __name__ == "__main__":
    main()
