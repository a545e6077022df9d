#!/usr/bin/env python3
"""Checks the generated art data: every frame name the game uses resolves in
a sheet of each artwork set, every frame lies inside its texture, both sets
hold the same names, and every animation document names loaded frames.

Standard library only (the test command runs it with any python3).
Exit status 1 on the first list of problems, 0 when all is well.
"""
import os
import plistlib
import re
import struct
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
SETS = ("480x800", "720x1200")

REQUIRED_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "required_assets.txt")


def read_required(path=REQUIRED_FILE):
    """Section name -> list of names, from the shared list of required names."""
    sections, current = {}, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("[") and line.endswith("]"):
                current = sections.setdefault(line[1:-1], [])
            elif current is not None:
                current.extend(line.split())
    return sections


REQ = read_required()
START_SHEETS = tuple(n[:-len(".plist")] for n in REQ["start_sheets"])
GAME_SHEETS = START_SHEETS + tuple(n[:-len(".plist")] for n in REQ["game_sheets"])
THEMES = tuple(REQ["theme_sheets"])
TILES = REQ["theme_tiles"]
# (frame, sheets that must hold it by the time it is used)
REQUIRED = {n: START_SHEETS for n in REQ["start_frames"]}
REQUIRED.update({n: GAME_SHEETS for n in REQ["game_frames"]})


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


def nums(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


def load_sheet(folder, base, problems):
    path = os.path.join(folder, base + ".plist")
    if not os.path.exists(path):
        problems.append(f"{path}: missing")
        return {}
    with open(path, "rb") as f:
        data = plistlib.load(f)
    meta = data.get("metadata", {})
    tex = os.path.join(folder, meta.get("textureFileName", ""))
    size = png_size(tex) if os.path.isfile(tex) else None
    if size is None:
        problems.append(f"{path}: texture {meta.get('textureFileName')!r} missing or not a PNG")
        return {}
    if nums(meta.get("size", "")) != list(size):
        problems.append(f"{path}: metadata size {meta.get('size')} differs from the texture {size}")
    frames = data.get("frames", {})
    for name, fr in frames.items():
        x, y, w, h = nums(fr["frame"])
        tw, th = (h, w) if fr.get("rotated") else (w, h)
        if x < 0 or y < 0 or x + tw > size[0] or y + th > size[1]:
            problems.append(f"{path}: frame {name} lies outside the texture")
        if nums(fr["sourceSize"]) != [w, h] and not fr.get("offset"):
            problems.append(f"{path}: frame {name} has an inconsistent size")
    return frames


def check_anim(path, loaded, problems):
    with open(path, encoding="utf-8") as f:
        lines = [ln for ln in re.split(r"[\r\n]+", f.read()) if ln]
    if len(lines) < 3:
        problems.append(f"{path}: too short")
        return
    images = lines[0].split("\t")
    parents = [int(v) for v in lines[1].split("\t")]
    if len(images) != len(parents) or -1 not in parents:
        problems.append(f"{path}: element and parent lines do not match")
    for img in images:
        if img not in loaded:
            problems.append(f"{path}: part image {img} is in no sheet loaded when it plays")
    counts = [0] * len(images)
    for ln in lines[2:]:
        f = ln.split("\t")
        if len(f) < 10:
            problems.append(f"{path}: short key-frame line {ln!r}")
            continue
        n, e = int(f[0]), int(f[1])
        if not 0 <= e < len(images) or n != counts[e]:
            problems.append(f"{path}: key frame {n} of element {e} out of order")
            return
        counts[e] += 1
    if len(set(counts)) != 1:
        problems.append(f"{path}: elements have different frame counts {counts}")


def main():
    problems = []
    names_by_set = {}
    for s in SETS:
        folder = os.path.join(ASSETS, s)
        sheets = {b: load_sheet(folder, b, problems) for b in GAME_SHEETS}
        for t in THEMES:
            tiles = load_sheet(folder, f"tiles_{t}", problems)
            for tile in TILES:
                if f"{t}_{tile}.psd" not in tiles:
                    problems.append(f"{s}/tiles_{t}.plist: missing {t}_{tile}.psd")
            sheets[f"tiles_{t}"] = tiles
        names_by_set[s] = {b: set(fr) for b, fr in sheets.items()}
        for name, where in REQUIRED.items():
            if not any(name in sheets[w] for w in where):
                problems.append(f"{s}: {name} is in none of {', '.join(w + '.plist' for w in where)}")
        start = set().union(*(set(sheets[w]) for w in START_SHEETS))
        game = set().union(*(set(sheets[w]) for w in GAME_SHEETS))
        for doc, loaded in [(d, start) for d in REQ["start_anims"]] + [(d, game) for d in REQ["game_anims"]]:
            path = os.path.join(folder, doc)
            if not os.path.exists(path):
                problems.append(f"{path}: missing")
                continue
            check_anim(path, loaded, problems)
        for name in REQ["set_files"]:
            path = os.path.join(folder, name)
            if not os.path.isfile(path) or (name.endswith(".png") and png_size(path) is None):
                problems.append(f"{s}: {name} missing")
        fnt = os.path.join(folder, "font_medium.fnt")
        if not os.path.exists(fnt):
            problems.append(f"{fnt}: missing")
        else:
            with open(fnt, encoding="utf-8") as f:
                text = f.read()
            size = int(re.search(r"\bsize=(\d+)", text).group(1))
            if size != (28 if s == "480x800" else 42):
                problems.append(f"{fnt}: size {size}")
            for page in re.findall(r'file="([^"]+)"', text):
                if png_size(os.path.join(folder, page)) is None:
                    problems.append(f"{fnt}: page {page} missing")
            ids = {int(v) for v in re.findall(r"char id=(\d+)", text)}
            for ch in "AZaz09ăâđêôơưĐẠỹ€":
                if ord(ch) not in ids and ch != "€":
                    problems.append(f"{fnt}: no glyph for {ch}")
            lang = os.path.join(ASSETS, "language")
            if os.path.isdir(lang):
                for fn in sorted(os.listdir(lang)):
                    if fn.endswith(".xml"):
                        with open(os.path.join(lang, fn), encoding="utf-8") as f:
                            used = {ord(c) for c in f.read() if ord(c) > 32 and not 0x300 <= ord(c) < 0x370}
                        missing = sorted(used - ids)
                        if missing:
                            problems.append(f"{fnt}: {len(missing)} characters of {fn} missing, e.g. "
                                            + "".join(chr(c) for c in missing[:10]))
    a, b = names_by_set[SETS[0]], names_by_set[SETS[1]]
    for sheet in sorted(set(a) | set(b)):
        if a.get(sheet, set()) != b.get(sheet, set()):
            problems.append(f"{sheet}.plist: the two sets hold different frames: "
                            f"{sorted(a.get(sheet, set()) ^ b.get(sheet, set()))[:8]}")
    for name in REQ["files"]:
        p = os.path.join(ASSETS, name)
        if not os.path.isfile(p) or os.path.getsize(p) < 500:
            problems.append(f"assets/{name}: missing or empty")
    for p in problems:
        print("FAIL", p)
    print(f"{'0' if problems else '1'} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
