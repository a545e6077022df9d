#!/usr/bin/env python3
"""Refuses level documents the game would load wrongly or that cannot be won fairly.

  check_levels.py               self-test, then every assets/level/NN.xml (and that they match art/levels)
  check_levels.py FILE...       only these documents
  check_levels.py --self-test   only the self-test

Exit status 0 when everything passes, 1 otherwise; every refusal is printed with its reason.
"""

import glob
import math
import os
import re
import sys
import xml.etree.ElementTree as ET
from collections import deque

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import levelsrc  # noqa: E402

KINDS = levelsrc.KINDS
TARGET_ATTRS = levelsrc.TARGET_ATTRS
SPECIAL_NAMES = {"hole.psd", "trap.psd", "w_11.psd", "w_21.psd", "w_31.psd", "w_41.psd"}
# Who hunts the fox, and who can flee from or outrun it, follow the game's own tables.
HUNTS_FOX = {"wolf", "bear", "hunter"}
RUNS_AT_FOX = {"wolf", "bear"}          # hunters shoot instead of running
LEVEL_COUNT = 28

# Fairness margins: the clocks must leave room beyond the shortest possible tour.
TOTAL_TIME_MARGIN = 1.5
ITEM_TIME_MARGIN = 1.5
# The builder's report adds these per catch to estimate a real play: the taps and the
# short chase beyond the run itself. Predators come to the fox; hunters must be stalked.
CATCH_SECONDS = {"duck": 6, "rabbit": 8, "wolf": 5, "bear": 5, "hunter": 12}


def _int(text):
    if text is None or not re.fullmatch(r"\s*-?\d+\s*", text):
        return None
    return int(text)


def _cell(text):
    """A coordinate text as the game reads it: exactly two integers, else (0, 0)."""
    if text is None:
        return (0, 0)
    parts = text.split(",")
    nums = [_int(p) for p in parts]
    if len(nums) != 2 or None in nums:
        return None
    return tuple(nums)


class Level:
    """What the checker knows of one document once its structure is sound."""

    def __init__(self):
        self.cols = self.rows = 0
        self.total_time = self.item_time = 0
        self.targets = {}
        self.grids = {}        # kind -> list of rows (UI order)
        self.holes = {}        # (c, r) -> (c, r)
        self.traps = set()
        self.actors = []       # (kind, (c, r), stats)

    def open(self, kind, cell):
        c, r = cell
        g = self.grids.get(kind)
        return bool(g) and 0 <= c < self.cols and 0 <= r < self.rows and g[r][c] != 0

    @property
    def fox(self):
        foxes = [a for a in self.actors if a[0] == "fox"]
        return foxes[0] if len(foxes) == 1 else None


def read_structure(text):
    """Checks the limits the loader leaves to the level data. Returns (Level or None, errors)."""
    errors = []
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        return None, [f"not well-formed XML: {e}"]
    lv = Level()

    for attr in ["totalTime", "itemTime"] + list(TARGET_ATTRS.values()):
        raw = root.get(attr)
        value = 0 if raw is None else _int(raw)
        if value is None or value < 0:
            errors.append(f"root attribute {attr}={raw!r} is not a non-negative integer")
            value = 0
        if attr == "totalTime":
            lv.total_time = value
        elif attr == "itemTime":
            lv.item_time = value
        else:
            kind = {v: k for k, v in TARGET_ATTRS.items()}[attr]
            lv.targets[kind] = value

    children = {name: root.find(name) for name in ("bg", "special", "map", "sprite")}
    for name, node in children.items():
        if node is None:
            errors.append(f"missing element <{name}>")
    if errors and children["bg"] is None:
        return None, errors

    bg = children["bg"]
    size = _cell(bg.get("matrix")) if bg.get("matrix") is not None else None
    if size is None or size[0] < 1 or size[1] < 1:
        return None, errors + [f"bg matrix={bg.get('matrix')!r} is not 'columns,rows'"]
    lv.cols, lv.rows = size
    if not bg.get("imgSheet"):
        errors.append("bg has no imgSheet")

    def inside(cell):
        return cell is not None and 0 <= cell[0] < lv.cols and 0 <= cell[1] < lv.rows

    for z, layer in enumerate(bg):
        imgs = layer.get("imgs")
        if not imgs:
            errors.append(f"bg layer {z} <{layer.tag}> has no imgs")
            continue
        names = imgs.split("|")
        for k, item in enumerate((layer.text or "").split("|")):
            if not item.strip():
                continue
            nums = [_int(p) for p in item.split(",")]
            if len(nums) != 4 or None in nums:
                errors.append(f"bg layer {z} item {k} {item!r} is not four integers")
                continue
            i, c, r, _ = nums
            if not 0 <= i < len(names):
                errors.append(f"bg layer {z} item {k}: image {i} outside imgs (0..{len(names) - 1})")
            if not inside((c, r)):
                errors.append(f"bg layer {z} item {k}: cell {c},{r} outside the {lv.cols}x{lv.rows} grid")

    special = children["special"]
    for node in (special if special is not None else []):
        if node.tag not in SPECIAL_NAMES:
            errors.append(f"special <{node.tag}> is not a known special cell")
            continue
        pos = _cell(node.get("pos"))
        if not inside(pos):
            errors.append(f"special <{node.tag}> pos={node.get('pos')!r} outside the grid")
            continue
        for attr in ("trans", "layer"):
            if node.get(attr) is not None and _int(node.get(attr)) is None:
                errors.append(f"special <{node.tag}> at {node.get('pos')}: {attr} is not an integer")
        if node.tag == "hole.psd":
            link = _cell(node.get("link"))
            if not inside(link):
                errors.append(f"hole at {node.get('pos')}: link={node.get('link')!r} outside the grid")
            else:
                lv.holes[pos] = link
        elif node.tag == "trap.psd":
            lv.traps.add(pos)

    mp = children["map"]
    for node in (mp if mp is not None else []):
        if node.tag not in KINDS:
            errors.append(f"map <{node.tag}> is not an actor kind (it would replace the fox's grid)")
            continue
        if node.tag in lv.grids:
            errors.append(f"map <{node.tag}> given twice")
        values = [_int(v) for v in (node.text or "").split("|")]
        if None in values:
            errors.append(f"map <{node.tag}> holds a value that is not an integer")
            continue
        if len(values) != lv.cols * lv.rows:
            errors.append(f"map <{node.tag}> has {len(values)} values, expected {lv.cols}x{lv.rows}"
                          f" = {lv.cols * lv.rows}")
            continue
        lv.grids[node.tag] = [values[r * lv.cols:(r + 1) * lv.cols] for r in range(lv.rows)]

    sprite = children["sprite"]
    if sprite is not None:
        if not sprite.get("imgSheet"):
            errors.append("sprite has no imgSheet")
        for node in sprite:
            if node.tag not in KINDS:
                errors.append(f"sprite <{node.tag}> is not an actor kind")
                continue
            pos = _cell(node.get("pos"))
            if not inside(pos):
                errors.append(f"{node.tag} pos={node.get('pos')!r} outside the grid")
                continue
            stats = {}
            for attr in levelsrc.STAT_KEYS:
                raw = node.get(attr)
                value = 1 if raw is None else _int(raw)
                if value is None or value < 0:
                    errors.append(f"{node.tag} at {node.get('pos')}: {attr}={raw!r} is not a non-negative integer")
                    value = 1
                stats[attr] = value
            lv.actors.append((node.tag, pos, stats))
            if node.tag not in {n.tag for n in (mp if mp is not None else [])}:
                errors.append(f"{node.tag} is placed but the map has no <{node.tag}> grid")
    return lv, errors


def neighbours(lv, cell, avoid_traps):
    c, r = cell
    for nc, nr in ((c - 1, r), (c + 1, r), (c, r - 1), (c, r + 1)):
        if lv.open("fox", (nc, nr)) and not (avoid_traps and (nc, nr) in lv.traps):
            yield (nc, nr)


def distances(lv, start, avoid_traps=False):
    """Fox steps from start over its grid, 4-neighbour; a hole also leads to its linked cell."""
    dist = {start: 0}
    queue = deque([start])
    while queue:
        cell = queue.popleft()
        nxt = list(neighbours(lv, cell, avoid_traps))
        if cell in lv.holes and lv.open("fox", lv.holes[cell]):
            nxt.append(lv.holes[cell])
        for n in nxt:
            if n not in dist:
                dist[n] = dist[cell] + 1
                queue.append(n)
    return dist


def tour(lv):
    """Greedy shortest tour from the fox to enough targets, over trap-free cells.
    Returns (cells of the whole tour, longest leg in cells) or None when targets are unreachable."""
    need = {k: v for k, v in lv.targets.items() if v > 0}
    pool = [a for a in lv.actors if a[0] in need]
    here, total, longest = lv.fox[1], 0, 0
    while any(v > 0 for v in need.values()):
        dist = distances(lv, here, avoid_traps=True)
        options = [(dist[a[1]], i) for i, a in enumerate(pool) if need.get(a[0], 0) > 0 and a[1] in dist]
        if not options:
            return None
        d, i = min(options)
        kind, cell, _ = pool.pop(i)
        need[kind] -= 1
        total += d
        longest = max(longest, d)
        here = cell
    return total, longest


def check_rules(lv):
    """Play rules: the fox, holes, targets and reachability, then fairness of powers, speeds and clocks."""
    errors = []
    fox = lv.fox
    count_fox = sum(1 for a in lv.actors if a[0] == "fox")
    if count_fox != 1:
        return [f"the level places {count_fox} foxes, expected exactly one"]
    fox_cell, fox_stats = fox[1], fox[2]
    if not lv.open("fox", fox_cell):
        errors.append(f"the fox starts on {fox_cell[0]},{fox_cell[1]}, a cell closed to it")

    for hole, link in sorted(lv.holes.items()):
        if not lv.open("fox", link):
            errors.append(f"hole at {hole[0]},{hole[1]} leads to {link[0]},{link[1]}, a cell closed to the fox")
        if lv.open("rabbit", hole) and not lv.open("rabbit", link):
            errors.append(f"hole at {hole[0]},{hole[1]} takes rabbits to {link[0]},{link[1]}, a cell closed to them")

    seen = {}
    for kind, cell, _ in lv.actors:
        if kind != "fox" and not lv.open(kind, cell):
            errors.append(f"{kind} starts on {cell[0]},{cell[1]}, a cell closed to it")
        if cell in seen:
            errors.append(f"{kind} and {seen[cell]} both start on {cell[0]},{cell[1]}")
        seen.setdefault(cell, kind)

    counts = {k: sum(1 for a in lv.actors if a[0] == k) for k in TARGET_ATTRS}
    for kind, target in lv.targets.items():
        if counts[kind] < target:
            errors.append(f"target {TARGET_ATTRS[kind]}={target} but only {counts[kind]} {kind}(s) on the map")

    reach = distances(lv, fox_cell)
    safe = distances(lv, fox_cell, avoid_traps=True)
    fox_power = int(fox_stats["power"])
    for kind, cell, stats in lv.actors:
        if lv.targets.get(kind, 0) <= 0:
            continue
        if cell not in reach:
            errors.append(f"target {kind} at {cell[0]},{cell[1]} cannot be reached by the fox")
        elif cell not in safe:
            errors.append(f"target {kind} at {cell[0]},{cell[1]} can only be reached through a trap")
        if stats["power"] > fox_power:
            errors.append(f"target {kind} at {cell[0]},{cell[1]} has power {stats['power']} above the fox's {fox_power}")

    for kind, cell, stats in lv.actors:
        if kind not in HUNTS_FOX:
            continue
        d = math.dist(cell, fox_cell)
        if d * 100 <= stats["eye"]:
            errors.append(f"{kind} at {cell[0]},{cell[1]} sees the fox from the start ({d:.1f} cells, sight {stats['eye'] / 100:g})")
        if kind in RUNS_AT_FOX and stats["power"] >= fox_power and stats["vrun"] >= fox_stats["vrun"]:
            errors.append(f"{kind} at {cell[0]},{cell[1]} beats the fox and runs at {stats['vrun']}, "
                          f"not slower than the fox's {fox_stats['vrun']}")

    if lv.total_time <= 0:
        errors.append("totalTime must be positive (a survival level would never end, the clock warning never stops)")
    has_targets = any(v > 0 for v in lv.targets.values())
    if has_targets and not errors:
        t = tour(lv)
        speed = fox_stats["vrun"] / 100.0
        if t is not None and speed > 0:
            total, longest = t
            par, leg = total / speed, longest / speed
            if lv.total_time < TOTAL_TIME_MARGIN * par:
                errors.append(f"totalTime {lv.total_time} s is under {TOTAL_TIME_MARGIN} x the shortest tour ({par:.1f} s)")
            if lv.item_time > 0 and lv.item_time < ITEM_TIME_MARGIN * leg:
                errors.append(f"itemTime {lv.item_time} s is under {ITEM_TIME_MARGIN} x the longest leg ({leg:.1f} s)")
    return errors


def check_text(text):
    lv, errors = read_structure(text)
    if lv is None or errors:
        return errors
    return check_rules(lv)


def summary(text):
    """One line for the builder's report: size, par time against the clocks."""
    lv, errors = read_structure(text)
    if lv is None or errors or lv.fox is None:
        return "unreadable"
    has_targets = any(v > 0 for v in lv.targets.values())
    line = f"{lv.cols}x{lv.rows}"
    if not has_targets:
        return line + f" survival {lv.total_time}s"
    t = tour(lv)
    if t is None:
        return line + " targets unreachable"
    speed = lv.fox[2]["vrun"] / 100.0
    par, leg = t[0] / speed, t[1] / speed
    # A catch costs a few taps and a short chase beyond the run itself.
    extra = sum(CATCH_SECONDS[k] * v for k, v in lv.targets.items() if v > 0)
    est = par + extra
    est_leg = leg + max(CATCH_SECONDS[k] for k, v in lv.targets.items() if v > 0)
    line += f" par {par:.0f}s est {est:.0f}s time {lv.total_time}s (x{lv.total_time / est:.1f})"
    if lv.item_time:
        line += f" leg {est_leg:.0f}s item {lv.item_time}s (x{lv.item_time / est_leg:.1f})"
    return line


# ---------------------------------------------------------------- self-test

FIXTURE = """\
time: 60
item: 30
targets: ducks=1
traps: none
map:
F.....W
.1....#
.....1.
.X~...D
"""


def _fixture():
    return levelsrc.to_xml(levelsrc.parse_source(FIXTURE, 99, "fixture"))


def _edit(xml, fn):
    root = ET.fromstring(xml)
    fn(root)
    return ET.tostring(root, encoding="unicode")


def _set(path, attr, value):
    return lambda root: root.find(path).set(attr, value)


def _grid_cell(kind, c, r, value):
    def fn(root):
        node = root.find(f"map/{kind}")
        vals = node.text.split("|")
        cols = int(root.find("bg").get("matrix").split(",")[0])
        vals[r * cols + c] = str(value)
        node.text = "|".join(vals)
    return fn


def _layer_item(index, item):
    def fn(root):
        layer = root.find("bg")[0]
        items = layer.text.split("|")
        items[index] = item
        layer.text = "|".join(items)
    return fn


def _drop(path):
    def fn(root):
        parent_path, _, tag = path.rpartition("/")
        parent = root.find(parent_path)
        parent.remove(parent.find(tag))
    return fn


def _grid_values(kind, delta):
    def fn(root):
        node = root.find(f"map/{kind}")
        vals = node.text.split("|")
        node.text = "|".join(vals[:delta] if delta < 0 else vals + ["1"] * delta)
    return fn


def _add(path, tag, **attrs):
    return lambda root: ET.SubElement(root.find(path), tag, attrs)


def _hole_link(value):
    return lambda root: root.find("special/hole.psd").set("link", value)


def _wall_column(col):
    """Closes one column of the fox's grid everywhere, cutting the map in two."""
    def fn(root):
        cols, rows = (int(v) for v in root.find("bg").get("matrix").split(","))
        node = root.find("map/fox")
        vals = node.text.split("|")
        for r in range(rows):
            vals[r * cols + col] = "0"
        node.text = "|".join(vals)
    return fn


def _remove_holes(root):
    special = root.find("special")
    for node in list(special):
        if node.tag == "hole.psd":
            special.remove(node)


def _then(*fns):
    def fn(root):
        for f in fns:
            f(root)
    return fn


# Each case breaks one thing in the valid fixture; the checker must refuse it with that reason.
SELF_TEST_CASES = [
    ("image number outside imgs", _layer_item(0, "9,0,0,0"), "outside imgs"),
    ("tile cell outside the grid", _layer_item(0, "0,7,0,0"), "outside the 7x4 grid"),
    ("layer item not four numbers", _layer_item(0, "0,0,0"), "not four integers"),
    ("grid one value short", _grid_values("fox", -1), "has 27 values, expected 7x4"),
    ("grid one value long", _grid_values("duck", 1), "has 29 values"),
    ("placed kind without grid", _drop("map/wolf"), "no <wolf> grid"),
    ("unknown map kind", _add("map", "owl"), "not an actor kind"),
    ("special pos outside", _set("special/trap.psd", "pos", "3,4"), "outside the grid"),
    ("hole link outside", _hole_link("7,0"), "link='7,0' outside the grid"),
    ("sprite pos outside", _set("sprite/duck", "pos", "-1,2"), "outside the grid"),
    ("missing matrix", lambda root: root.find("bg").attrib.pop("matrix"), "matrix"),
    ("unknown special", _add("special", "w_12.psd", pos="1,1"), "not a known special"),
    ("fox on a closed cell", _grid_cell("fox", 0, 0, 0), "fox starts on 0,0, a cell closed"),
    ("no fox", _drop("sprite/fox"), "0 foxes"),
    ("hole into a closed cell", _grid_cell("fox", 5, 2, 0), "leads to 5,2, a cell closed to the fox"),
    ("too few animals for the target", _set(".", "ducks", "2"), "only 1 duck"),
    ("target behind a wall", _then(_remove_holes, _wall_column(4)), "cannot be reached"),
    ("target reached through the hole only", _wall_column(3), None),
    ("target only through a trap",
     _then(_remove_holes, _wall_column(3), _grid_cell("fox", 3, 1, 1), _add("special", "trap.psd", pos="3,1")),
     "only be reached through a trap"),
    ("actor on a cell closed to it", _grid_cell("duck", 6, 3, 0), "duck starts on 6,3, a cell closed"),
    ("two actors on one cell", _set("sprite/wolf", "pos", "6,3"), "both start on 6,3"),
    ("target stronger than the fox", _set("sprite/duck", "power", "3"), "power 3 above the fox's 2"),
    ("predator sees the fox at start", _set("sprite/wolf", "eye", "700"), "sees the fox from the start"),
    ("predator faster than the fox", _set("sprite/wolf", "vrun", "300"), "not slower than the fox"),
    ("survival level without a clock", _then(_set(".", "ducks", "0"), _set(".", "totalTime", "0")), "totalTime must be positive"),
    ("total time too tight", _set(".", "totalTime", "2"), "under 1.5 x the shortest tour"),
    ("item time too tight", _set(".", "itemTime", "2"), "under 1.5 x the longest leg"),
    ("not XML", lambda root: None, "not well-formed"),
]


def _game_data(xml):
    """Everything of a document but its pictures: root, special cells, grids and actors."""
    root = ET.fromstring(xml)
    return [root.attrib] + [ET.tostring(root.find(tag)) for tag in ("special", "map", "sprite")]


def dressing_failures():
    """Paths and details are for the eye only: they must leave the game data as it is,
    and a path may not be laid over a closed cell."""
    failures = []
    dressed = FIXTURE.replace("map:", "path: 0,2 4,0 6,2\npath: 3,3 3,0\nmap:")
    if _game_data(levelsrc.to_xml(levelsrc.parse_source(dressed, 99, "fixture"))) != _game_data(_fixture()):
        failures.append("laying paths changed the game data of the fixture")
    try:
        levelsrc.parse_source(FIXTURE.replace("map:", "path: 0,0 6,1\nmap:"), 99, "fixture")
        failures.append("a path ending on a rock was accepted")
    except levelsrc.SourceError:
        pass
    return failures


def self_test():
    base = _fixture()
    failures = dressing_failures()
    base_errors = check_text(base)
    if base_errors:
        failures.append(f"the valid fixture is refused: {base_errors}")
    for name, edit, expected in SELF_TEST_CASES:
        xml = "<level" if name == "not XML" else _edit(base, edit)
        errors = check_text(xml)
        if expected is None:
            if errors:
                failures.append(f"{name}: expected to pass, refused with {errors}")
        elif not any(expected in e for e in errors):
            failures.append(f"{name}: expected a refusal mentioning {expected!r}, got {errors}")
    for f in failures:
        print(f"self-test FAILED: {f}")
    cases = len(SELF_TEST_CASES) + 3
    print(f"self-test: {cases - len(failures)} passed, {len(failures)} failed")
    return not failures


# ---------------------------------------------------------------- main

def check_file(path):
    try:
        with open(path, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        return [f"cannot read: {e.strerror}"]
    return check_text(text)


SHARED_SHEETS = ("ctrl_sprite.plist", "sprite.plist")


def sheet_frames(folder, name):
    """Frame names of a sheet, or None when the sheet is not drawn yet."""
    import plistlib
    try:
        with open(os.path.join(folder, os.path.basename(name)), "rb") as f:
            return set(plistlib.load(f).get("frames", {}))
    except (OSError, plistlib.InvalidFileException, AttributeError):
        return None


def art_errors(text):
    """Frames a level names that an artwork set does not have (sets not drawn yet are skipped)."""
    errors = []
    root = ET.fromstring(text)
    assets = os.path.join(levelsrc.ROOT, "assets")
    for folder in sorted(glob.glob(os.path.join(assets, "[0-9]*x[0-9]*"))):
        tiles = sheet_frames(folder, root.find("bg").get("imgSheet", ""))
        if tiles is None:
            continue
        shared = set(tiles)
        for name in SHARED_SHEETS:
            shared |= sheet_frames(folder, name) or set()
        where = os.path.basename(folder)
        for layer in root.find("bg"):
            for frame in layer.get("imgs", "").split("|"):
                if frame not in tiles:
                    errors.append(f"{where}/{root.find('bg').get('imgSheet')} has no frame {frame}")
        for node in root.find("special"):
            if node.tag not in shared:
                errors.append(f"{where} has no frame {node.tag} for a special cell")
        sheet = root.find("sprite").get("imgSheet", "")
        if sheet_frames(folder, sheet) is None:
            errors.append(f"{where} has no actor sheet {sheet}")
    return sorted(set(errors))


def check_all():
    ok = True
    for n in range(1, LEVEL_COUNT + 1):
        path = levelsrc.level_path(n)
        if not os.path.exists(path):
            print(f"{os.path.relpath(path, levelsrc.ROOT)}: missing")
            ok = False
            continue
        errors = check_file(path)
        if not errors:
            with open(path, encoding="utf-8") as f:
                errors = art_errors(f.read())
        for e in errors:
            print(f"{os.path.relpath(path, levelsrc.ROOT)}: {e}")
        ok &= not errors
    for n in levelsrc.source_numbers():
        try:
            want = levelsrc.to_xml(levelsrc.load_source(n))
        except levelsrc.SourceError as e:
            print(f"art/levels/{n:02d}.txt: {e}")
            ok = False
            continue
        path = levelsrc.level_path(n)
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                if f.read() != want:
                    print(f"{os.path.relpath(path, levelsrc.ROOT)}: out of date with art/levels/{n:02d}.txt;"
                          " run tools/levels/build_levels.py")
                    ok = False
    print(f"levels: {'all' if ok else 'NOT all'} {LEVEL_COUNT} pass")
    return ok


def main(argv):
    if argv == ["--self-test"]:
        return 0 if self_test() else 1
    if argv:
        ok = True
        for path in argv:
            errors = check_file(path)
            for e in errors:
                print(f"{path}: {e}")
            ok &= not errors
        return 0 if ok else 1
    ok = self_test()
    ok = check_all() and ok
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
