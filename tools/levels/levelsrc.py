"""Readable level sources (art/levels/NN.txt) and the level documents made from them.

A source is a few "key: value" lines, a "map:" block of ASCII rows and optional
per-actor lines. The legend below is the whole vocabulary; a map row may hold
nothing else. Everything here is plain data so that the builder, the checker's
staleness test and the contact pictures share one reading of a source.
"""

import os
import re
from xml.sax.saxutils import quoteattr

import game_rules
import landscape

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
SOURCE_DIR = os.path.join(ROOT, "art", "levels")
LEVEL_DIR = os.path.join(ROOT, "assets", "level")

KINDS = list(game_rules.KINDS)
TARGET_ATTRS = dict(game_rules.QUOTAS)
THEMES = ("meadow", "forest", "marsh")

# Map characters. Terrain classes decide the walkability, the tile decides the picture.
GROUND, PATH, DECO, OBSTACLE, COVER, WATER, HOLE, TRAP = (
    "ground", "path", "deco", "obstacle", "cover", "water", "hole", "trap")

TERRAIN = {
    ".": (GROUND, None, 0),
    ":": (PATH, None, 0),
    ",": (DECO, None, 0),
    "#": (OBSTACLE, "rock", 0),
    "o": (OBSTACLE, "boulder", 0),
    "T": (OBSTACLE, "tree", 0),
    "t": (OBSTACLE, "stump", 0),
    "=": (OBSTACLE, "log", 0),
    "-": (OBSTACLE, "fence", 0),
    "|": (OBSTACLE, "fence", 1),
    "b": (COVER, "bush", 0),
    "g": (COVER, "tallgrass", 0),
    "r": (COVER, "reeds", 0),
    "~": (WATER, None, 0),
    "X": (TRAP, None, 0),
}
HOLE_CHARS = "123456789"
ACTOR_CHARS = {"F": "fox", "D": "duck", "R": "rabbit", "W": "wolf", "U": "bear", "H": "hunter"}

# Stats in hundredths of a cell (speeds per second); a level overrides them with "stats:".
DEFAULT_STATS = {
    "fox": dict(vwalk=300, vrun=300, eye=100, nose=100, power=2),
    "duck": dict(vwalk=40, vrun=120, eye=200, nose=100, power=1),
    "rabbit": dict(vwalk=60, vrun=200, eye=250, nose=100, power=1),
    "wolf": dict(vwalk=60, vrun=230, eye=350, nose=150, power=3),
    "bear": dict(vwalk=40, vrun=180, eye=300, nose=200, power=5),
    "hunter": dict(vwalk=50, vrun=150, eye=450, nose=120, power=4),
}
STAT_KEYS = ("vwalk", "vrun", "eye", "nose", "power")

# Walkability by terrain class; "swim", "traps" and "range" lines of a source refine it.
COVER_VALUE = 3


class SourceError(Exception):
    """A source that cannot be read; the message names the file and line."""


class Actor:
    def __init__(self, kind, col, row, stats):
        self.kind, self.col, self.row, self.stats = kind, col, row, stats


class Level:
    def __init__(self, number):
        self.number = number
        self.title = ""
        self.theme = "meadow"
        self.total_time = 0
        self.item_time = 0
        self.targets = {k: 0 for k in TARGET_ATTRS}
        self.stats = {k: dict(v) for k, v in DEFAULT_STATS.items()}
        self.swimmers = {"duck"}
        self.trap_walkers = set()
        self.ranges = {}          # kind -> list of (c0, r0, c1, r1), UI rows
        self.rows = []            # the ASCII rows
        self.actors = []
        self.holes = {}           # (c, r) -> (c, r) link
        self.notes = []
        self.paths = []           # waypoint lists of the dirt paths, for the look only

    @property
    def cols(self):
        return len(self.rows[0]) if self.rows else 0

    @property
    def nrows(self):
        return len(self.rows)

    def terrain(self, c, r):
        ch = self.rows[r][c]
        if ch in ACTOR_CHARS:
            return GROUND
        if ch in HOLE_CHARS:
            return HOLE
        return TERRAIN[ch][0]

    def placed_kinds(self):
        kinds = {"fox"} | {a.kind for a in self.actors}
        return [k for k in KINDS if k in kinds]


def _parse_kv(text, where):
    out = {}
    for part in text.split():
        if "=" not in part:
            raise SourceError(f"{where}: expected key=value, got {part!r}")
        k, v = part.split("=", 1)
        if not re.fullmatch(r"-?\d+", v):
            raise SourceError(f"{where}: {k} must be an integer")
        out[k] = int(v)
    return out


def _parse_cell(text, where):
    m = re.fullmatch(r"(\d+),(\d+)", text)
    if not m:
        raise SourceError(f"{where}: expected a cell 'col,row', got {text!r}")
    return int(m.group(1)), int(m.group(2))


def parse_source(text, number, name="<source>"):
    lv = Level(number)
    lines = text.splitlines()
    i = 0
    overrides = []
    in_map = False
    while i < len(lines):
        raw = lines[i]
        where = f"{name}:{i + 1}"
        i += 1
        if in_map:
            row = raw.rstrip()
            if row == "" or row.startswith("end"):
                in_map = False
                continue
            lv.rows.append(row)
            continue
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if ":" not in line:
            raise SourceError(f"{where}: expected 'key: value'")
        key, value = (s.strip() for s in line.split(":", 1))
        if key == "map":
            in_map = True
        elif key == "title":
            lv.title = value
        elif key == "theme":
            if value not in THEMES:
                raise SourceError(f"{where}: theme must be one of {', '.join(THEMES)}")
            lv.theme = value
        elif key == "time":
            lv.total_time = int(value)
        elif key == "item":
            lv.item_time = int(value)
        elif key == "targets":
            if value == "none":
                continue
            for k, v in _parse_kv(value, where).items():
                kind = {a: k2 for k2, a in TARGET_ATTRS.items()}.get(k)
                if kind is None:
                    raise SourceError(f"{where}: unknown target {k!r}")
                lv.targets[kind] = v
        elif key == "stats":
            kind, _, rest = value.partition(" ")
            if kind not in KINDS:
                raise SourceError(f"{where}: unknown kind {kind!r}")
            kv = _parse_kv(rest, where)
            for k in kv:
                if k not in STAT_KEYS:
                    raise SourceError(f"{where}: unknown stat {k!r}")
            lv.stats[kind].update(kv)
        elif key == "swim":
            lv.swimmers = set(value.split()) - {"none"}
        elif key == "traps":
            lv.trap_walkers = set(value.split()) - {"none"}
        elif key == "range":
            parts = value.split()
            if len(parts) != 3 or parts[0] not in KINDS:
                raise SourceError(f"{where}: expected 'range: KIND c0,r0 c1,r1'")
            (c0, r0), (c1, r1) = _parse_cell(parts[1], where), _parse_cell(parts[2], where)
            lv.ranges.setdefault(parts[0], []).append((c0, r0, c1, r1))
        elif key == "actor":
            # actor: C,R key=value ...  (overrides the stats of the actor standing there)
            cell, _, rest = value.partition(" ")
            overrides.append((_parse_cell(cell, where), _parse_kv(rest, where), where))
        elif key == "link":
            # link: C,R C,R  one-way hole (the pairs of digits on the map link both ways)
            a, b = value.split()
            lv.holes[_parse_cell(a, where)] = _parse_cell(b, where)
        elif key == "path":
            # path: C,R C,R ...  a dirt path winding over open ground through these cells
            cells = [_parse_cell(p, where) for p in value.split()]
            if len(cells) < 2:
                raise SourceError(f"{where}: a path needs at least two cells")
            lv.paths.append((cells, where))
        elif key == "note":
            lv.notes.append(value)
        else:
            raise SourceError(f"{where}: unknown key {key!r}")

    if not lv.rows:
        raise SourceError(f"{name}: no map")
    width = len(lv.rows[0])
    digits = {}
    for r, row in enumerate(lv.rows):
        if len(row) != width:
            raise SourceError(f"{name}: map row {r} has {len(row)} columns, expected {width}")
        for c, ch in enumerate(row):
            if ch in ACTOR_CHARS:
                kind = ACTOR_CHARS[ch]
                lv.actors.append(Actor(kind, c, r, dict(lv.stats[kind])))
            elif ch in HOLE_CHARS:
                digits.setdefault(ch, []).append((c, r))
            elif ch not in TERRAIN:
                raise SourceError(f"{name}: unknown map character {ch!r} at {c},{r}")
    for ch, cells in sorted(digits.items()):
        if len(cells) == 2:
            a, b = cells
            lv.holes.setdefault(a, b)
            lv.holes.setdefault(b, a)
        elif not all(cell in lv.holes for cell in cells):
            raise SourceError(f"{name}: hole {ch} needs a partner or a 'link:' line")
    for cells, where in lv.paths:
        for c, r in cells:
            if not (0 <= c < width and 0 <= r < len(lv.rows)) or lv.terrain(c, r) not in (GROUND, PATH, DECO):
                raise SourceError(f"{where}: path cell {c},{r} is not open ground")
    lv.paths = [cells for cells, _ in lv.paths]
    for (c, r), kv, where in overrides:
        hit = [a for a in lv.actors if (a.col, a.row) == (c, r)]
        if not hit:
            raise SourceError(f"{where}: no actor at {c},{r}")
        hit[0].stats.update(kv)
    # The fox leads the actor list: it strikes first in fights and hunters prefer it.
    lv.actors.sort(key=lambda a: (KINDS.index(a.kind) != 0, a.row, a.col))
    return lv


def load_source(number):
    path = os.path.join(SOURCE_DIR, f"{number:02d}.txt")
    with open(path, encoding="utf-8") as f:
        return parse_source(f.read(), number, os.path.relpath(path, ROOT))


def source_numbers():
    if not os.path.isdir(SOURCE_DIR):
        return []
    return sorted(int(n[:2]) for n in os.listdir(SOURCE_DIR) if re.fullmatch(r"\d\d\.txt", n))


# ---------------------------------------------------------------- walkability

def _in_range(lv, kind, c, r):
    boxes = lv.ranges.get(kind)
    if not boxes:
        return True
    return any(c0 <= c <= c1 and r0 <= r <= r1 for c0, r0, c1, r1 in boxes)


def walk_value(lv, kind, c, r):
    t = lv.terrain(c, r)
    if not _in_range(lv, kind, c, r):
        return 0
    if t in (GROUND, PATH, DECO):
        return 1
    if t == COVER:
        return COVER_VALUE
    if t == OBSTACLE:
        return 0
    if t == WATER:
        return 1 if kind in lv.swimmers else 0
    if t == HOLE:
        return 1 if kind in ("fox", "rabbit") else 0
    if t == TRAP:
        return 1 if kind == "fox" or kind in lv.trap_walkers else 0
    return 0


def grid(lv, kind):
    return [[walk_value(lv, kind, c, r) for c in range(lv.cols)] for r in range(lv.nrows)]


# ---------------------------------------------------------------- tiles

def _path_tile(mask):
    """Tile and transform for a path cell from its N, E, S, W neighbours (bits 1, 2, 4, 8)."""
    n, e, s, w = (bool(mask & b) for b in (1, 2, 4, 8))
    count = n + e + s + w
    if count == 4:
        return "path_cross", 0
    if count == 3:
        missing = [not n, not e, not s, not w].index(True)
        return "path_tee", {3: 0, 0: 1, 1: 2, 2: 4}[missing]
    if count == 2:
        if n and s:
            return "path_straight", 0
        if e and w:
            return "path_straight", 1
        if n and e:
            return "path_corner", 0
        if e and s:
            return "path_corner", 1
        if s and w:
            return "path_corner", 2
        return "path_corner", 4
    if count == 1:
        return "path_end", {0: 0, 1: 1, 2: 2, 3: 4}[[n, e, s, w].index(True)]
    return "path_end", 0



def _water_tile(lv, c, r):
    """Water frame and transform from the land around a water cell (the map's edge counts as water)."""
    def land(dc, dr):
        cc, rr = c + dc, r + dr
        if not (0 <= cc < lv.cols and 0 <= rr < lv.nrows):
            return False
        return lv.terrain(cc, rr) != WATER
    n, e, s, w = land(0, -1), land(1, 0), land(0, 1), land(-1, 0)
    edges = [n, e, s, w]
    if sum(edges) == 0:
        for (dc, dr), t in (((-1, -1), 0), ((1, -1), 1), ((1, 1), 2), ((-1, 1), 4)):
            if land(dc, dr):
                return "w_41.psd", t
        return "w_11.psd", 0
    if n and w:
        return "w_31.psd", 0
    if n and e:
        return "w_31.psd", 1
    if s and e:
        return "w_31.psd", 2
    if s and w:
        return "w_31.psd", 4
    # one bank, or two opposite banks (drawn with the first only)
    side = edges.index(True)
    return "w_21.psd", {0: 0, 1: 1, 2: 2, 3: 4}[side]


def tiles(lv):
    """Drawing layers: {layer: [(frame, c, r, trans)]} with layer 0 ground, 1 paths and details,
    2 obstacles and cover; plus the special cells [(element, attrs)]. The look of each cell
    comes from the landscape dressing; its terrain class alone decides the grids."""
    th = lv.theme
    look = landscape.dress(lv, lv.terrain, lambda c, r: TERRAIN[lv.rows[r][c]][1:])
    layers = {0: [], 1: [], 2: []}
    special = []
    for r in range(lv.nrows):
        for c in range(lv.cols):
            name, tr = look.ground(c, r)
            layers[0].append((f"{th}_{name}.psd", c, r, tr))
            t = lv.terrain(c, r)
            if (c, r) in look.paths:
                name, tr = _path_tile(look.path_mask(c, r))
                layers[1].append((f"{th}_{name}.psd", c, r, tr))
            elif (c, r) in look.details:
                name, tr = look.details[(c, r)]
                layers[1].append((f"{th}_{name}.psd", c, r, tr))
            if t in (OBSTACLE, COVER):
                name, tr = look.skin(c, r)
                layers[2].append((f"{th}_{name}.psd", c, r, tr))
            elif t == WATER:
                frame, tr = _water_tile(lv, c, r)
                special.append((frame, {"pos": f"{c},{r}", "trans": str(tr), "layer": "1"}))
            elif t == TRAP:
                special.append(("trap.psd", {"pos": f"{c},{r}", "layer": "1"}))
            elif t == HOLE:
                lc, lr = lv.holes[(c, r)]
                special.append(("hole.psd", {"pos": f"{c},{r}", "link": f"{lc},{lr}", "layer": "1"}))
    return layers, special


# ---------------------------------------------------------------- document

def _attrs(d):
    return "".join(f" {k}={quoteattr(str(v))}" for k, v in d.items())


def to_xml(lv):
    layers, special = tiles(lv)
    out = ['<?xml version="1.0" encoding="utf-8"?>']
    root = {"totalTime": lv.total_time, "itemTime": lv.item_time}
    for kind, attr in TARGET_ATTRS.items():
        root[attr] = lv.targets[kind]
    out.append(f"<level{_attrs(root)}>")
    out.append(f'  <bg matrix="{lv.cols},{lv.nrows}" imgSheet="tiles_{lv.theme}.plist">')
    for z in (0, 1, 2):
        items = layers[z]
        if not items:
            continue
        frames = sorted({f for f, *_ in items})
        index = {f: i for i, f in enumerate(frames)}
        body = "|".join(f"{index[f]},{c},{r},{t}" for f, c, r, t in items)
        out.append(f'    <layer{z} imgs="{"|".join(frames)}">{body}</layer{z}>')
    out.append("  </bg>")
    out.append("  <special>")
    for name, attrs in special:
        out.append(f"    <{name}{_attrs(attrs)}/>")
    out.append("  </special>")
    out.append("  <map>")
    for kind in lv.placed_kinds():
        g = grid(lv, kind)
        out.append(f"    <{kind}>{'|'.join(str(v) for row in g for v in row)}</{kind}>")
    out.append("  </map>")
    out.append('  <sprite imgSheet="actors.plist">')
    for a in lv.actors:
        attrs = {"pos": f"{a.col},{a.row}"}
        attrs.update({k: a.stats[k] for k in STAT_KEYS})
        out.append(f"    <{a.kind}{_attrs(attrs)}/>")
    out.append("  </sprite>")
    out.append("</level>")
    return "\n".join(out) + "\n"


def level_path(number):
    return os.path.join(LEVEL_DIR, f"{number:02d}.xml")
