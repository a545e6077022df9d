"""Dresses a level's map for the eye: grass patches, winding dirt paths, scattered details
and obstacle skins that suit their neighbours.

Nothing here changes what a cell is (its terrain class, hence every walkability grid):
only which tile, transform and overlays draw it. Paths run over open ground, decorations
lie on open ground, obstacles and cover only swap for another tile of the same class.
All choices come from stable per-cell noise seeded by the level number, so a rebuild
writes the same documents.
"""

import heapq

GROUND, PATH, DECO, OBSTACLE, COVER, WATER = "ground", "path", "deco", "obstacle", "cover", "water"
N4 = ((0, -1), (1, 0), (0, 1), (-1, 0))
N8 = N4 + ((-1, -1), (1, -1), (1, 1), (-1, 1))
MIRROR = 16   # left-right mirror, the one transform that suits every upright sprite

# Overlays by theme and by what a cell lies next to, as (tile, weight) lists.
DETAILS = {
    "meadow": dict(open=[("flowers", 5), ("pebbles", 1), ("mushrooms", 1)],
                   rock=[("pebbles", 4), ("flowers", 1)],
                   wood=[("mushrooms", 3), ("leaves", 3), ("flowers", 1)],
                   water=[("pebbles", 2), ("flowers", 2)],
                   path=[("flowers", 3), ("pebbles", 2)]),
    "forest": dict(open=[("leaves", 4), ("mushrooms", 2), ("flowers", 1), ("pebbles", 1)],
                   rock=[("pebbles", 4), ("mushrooms", 1)],
                   wood=[("leaves", 4), ("mushrooms", 3)],
                   water=[("pebbles", 3), ("leaves", 1)],
                   path=[("leaves", 3), ("pebbles", 2), ("mushrooms", 1)]),
    "marsh": dict(open=[("pebbles", 2), ("flowers", 3), ("leaves", 1)],
                  rock=[("pebbles", 4)],
                  wood=[("leaves", 3), ("mushrooms", 2)],
                  water=[("pebbles", 3), ("flowers", 1)],
                  path=[("pebbles", 3), ("flowers", 1)]),
}
ROCKY = {"rock", "boulder"}
WOODY = {"tree", "stump", "log"}


def hash32(*xs):
    """Stable per-cell noise."""
    h = 0x9E3779B9
    for x in xs:
        h = (h ^ (x & 0xFFFFFFFF)) * 0x85EBCA6B & 0xFFFFFFFF
        h ^= h >> 13
        h = h * 0xC2B2AE35 & 0xFFFFFFFF
        h ^= h >> 16
    return h


def unit(*xs):
    return hash32(*xs) / 0x100000000


def smooth_noise(seed, c, r, scale):
    """Value noise in [0, 1): lattice values every `scale` cells, smoothly blended, so that
    neighbouring cells agree and patches form instead of salt and pepper."""
    fx, fy = c / scale, r / scale
    x0, y0 = int(fx), int(fy)
    tx, ty = fx - x0, fy - y0
    tx, ty = tx * tx * (3 - 2 * tx), ty * ty * (3 - 2 * ty)

    def at(x, y):
        return unit(seed, x, y)
    top = at(x0, y0) * (1 - tx) + at(x0 + 1, y0) * tx
    bottom = at(x0, y0 + 1) * (1 - tx) + at(x0 + 1, y0 + 1) * tx
    return top * (1 - ty) + bottom * ty


def pick(weighted, x):
    """The entry of a (name, weight) list that x in [0, 1) falls on."""
    total = sum(w for _, w in weighted)
    x *= total
    for name, w in weighted:
        if x < w:
            return name
        x -= w
    return weighted[-1][0]


class Dressing:
    """The look of every cell: ground tile, path cells, overlays and obstacle skins."""

    def __init__(self, lv, terrain_of, obstacle_tile):
        self.lv = lv
        self.cols, self.rows = lv.cols, lv.nrows
        self.terrain = [[terrain_of(c, r) for c in range(self.cols)] for r in range(self.rows)]
        self.source_tile = obstacle_tile     # (c, r) -> (tile, trans) for obstacles and cover
        self.paths = set()
        self.exits = set()                   # path cells that run on beyond the map's edge
        self.details = {}                    # (c, r) -> (tile, trans), drawn on layer 1
        self.skins = {}                      # (c, r) -> (tile, trans), drawn on layer 2

    # ------------------------------------------------------------ helpers

    def inside(self, c, r):
        return 0 <= c < self.cols and 0 <= r < self.rows

    def t(self, c, r):
        return self.terrain[r][c] if self.inside(c, r) else None

    def open_ground(self, c, r):
        return self.t(c, r) in (GROUND, DECO, PATH)

    def seed(self, salt):
        return hash32(self.lv.number, salt)

    # ------------------------------------------------------------ paths

    def lay_paths(self, routes):
        drawn = {(c, r) for r in range(self.rows) for c in range(self.cols) if self.terrain[r][c] == PATH}
        self.paths |= drawn
        ends = set()
        for k, waypoints in enumerate(routes):
            waypoints = [self.join_point(waypoints[0])] + list(waypoints[1:])
            ends.update((waypoints[0], waypoints[-1]))
            for a, b in zip(waypoints, waypoints[1:]):
                self.paths.update(self.route(a, b, k))
        # a path that starts on the edge comes from beyond the map
        self.exits = {cell for cell in ends if self.edge_side(*cell) is not None}
        # a waypoint passed on the way back leaves a stub: trim dead ends that no route asked for
        keep = drawn | ends
        stubs = [cell for cell in self.paths if cell not in keep and self.links(*cell) <= 1]
        while stubs:
            for cell in stubs:
                self.paths.discard(cell)
            stubs = [cell for cell in self.paths if cell not in keep and self.links(*cell) <= 1]

    def join_point(self, cell):
        """A branch that starts beside a path laid earlier starts on it instead, so it meets it
        in a tee rather than stopping short of it."""
        if cell in self.paths or self.edge_side(*cell) is not None:
            return cell
        near = [(abs(c - cell[0]) + abs(r - cell[1]), (c, r)) for c, r in self.paths
                if max(abs(c - cell[0]), abs(r - cell[1])) <= 2]
        return min(near)[1] if near else cell

    def edge_side(self, c, r):
        """The bit (N 1, E 2, S 4, W 8) of the map edge a cell lies on, or None."""
        if c == 0:
            return 8
        if c == self.cols - 1:
            return 2
        if r == 0:
            return 1
        if r == self.rows - 1:
            return 4
        return None

    def links(self, c, r):
        return bin(self.path_mask(c, r)).count("1")

    def route(self, start, goal, salt):
        """Cheapest run of open ground from start to goal: few turns, a gentle meander from
        the noise, and a wide berth around other paths so that two never run side by side."""
        wind = self.seed(1000 + salt)
        own = set()

        def cost(c, r):
            x = 1.0 + 0.9 * smooth_noise(wind, c, r, 3.0)
            if self.terrain[r][c] == DECO:
                x += 0.5
            if (c, r) in self.paths:
                return 0.4
            near = sum((c + dc, r + dr) in self.paths and (c + dc, r + dr) != start for dc, dr in N4)
            if near and (c, r) != goal:
                x += 4.0
            return x
        best = {(start, -1): 0.0}
        queue = [(0.0, start, -1)]
        came = {}
        while queue:
            d, cell, heading = heapq.heappop(queue)
            if cell == goal:
                break
            if d > best.get((cell, heading), 1e18):
                continue
            for h, (dc, dr) in enumerate(N4):
                nc, nr = cell[0] + dc, cell[1] + dr
                if not self.open_ground(nc, nr):
                    continue
                nd = d + cost(nc, nr) + (0.0 if heading in (-1, h) else 0.8)
                key = ((nc, nr), h)
                if nd < best.get(key, 1e18):
                    best[key] = nd
                    came[key] = (cell, heading)
                    heapq.heappush(queue, (nd, (nc, nr), h))
        else:
            return own
        key = (cell, heading)
        while key in came:
            own.add(key[0])
            key = came[key]
        own.add(start)
        return own

    def path_mask(self, c, r):
        mask = 0
        for bit, (dc, dr) in zip((1, 2, 4, 8), N4):
            cc, rr = c + dc, r + dr
            if self.inside(cc, rr):
                if (cc, rr) in self.paths:
                    mask |= bit
            elif (c - dc, r - dr) in self.paths:
                # a path that meets the edge runs on beyond it
                mask |= bit
        if (c, r) in self.exits:
            mask |= self.edge_side(c, r)
        return mask

    # ------------------------------------------------------------ ground

    def ground(self, c, r):
        """Grass in broad patches of two close shades, the flowery shade in a few glades,
        each tile mirrored at random so the pattern does not repeat."""
        base = smooth_noise(self.seed(1), c, r, 4.0)
        glade = smooth_noise(self.seed(2), c, r, 3.0)
        if glade > 0.68 and unit(self.seed(3), c, r) < 0.75:
            name = "grass_d"
        elif base < 0.38:
            name = "grass_a"
        elif base < 0.62:
            name = "grass_b" if unit(self.seed(4), c, r) < 0.7 else "grass_a"
        else:
            name = "grass_c" if unit(self.seed(4), c, r) < 0.8 else "grass_b"
        trans = MIRROR if unit(self.seed(5), c, r) < 0.5 else 0
        return name, trans

    # ------------------------------------------------------------ details

    def neighbour_kind(self, c, r):
        """What a ground cell lies next to, nearest interest first."""
        kinds = set()
        for dc, dr in N8:
            cc, rr = c + dc, r + dr
            t = self.t(cc, rr)
            if t == WATER:
                kinds.add("water")
            elif t in (OBSTACLE, COVER):
                tile = self.skin(cc, rr)[0]
                kinds.add("rock" if tile in ROCKY else "wood" if tile in WOODY else "green")
            elif (cc, rr) in self.paths and (dc, dr) in N4:
                kinds.add("path")
        for k in ("water", "rock", "wood", "path"):
            if k in kinds:
                return k
        return "open"

    def scatter(self, theme):
        table = DETAILS[theme]
        patch_seed, kind_seed, roll_seed = self.seed(10), self.seed(11), self.seed(12)
        for r in range(self.rows):
            for c in range(self.cols):
                t = self.terrain[r][c]
                if (c, r) in self.paths:
                    continue
                if t == DECO:
                    near = self.neighbour_kind(c, r)
                    self.details[(c, r)] = (pick(table[near], smooth_noise(kind_seed, c, r, 2.5)),
                                            MIRROR if unit(roll_seed, c, r, 1) < 0.5 else 0)
                    continue
                if t != GROUND:
                    continue
                near = self.neighbour_kind(c, r)
                patch = smooth_noise(patch_seed, c, r, 3.0)
                chance = {"open": 0.06, "path": 0.12, "water": 0.22, "rock": 0.35, "wood": 0.30}[near]
                if patch > 0.62:
                    chance += 0.30
                if unit(roll_seed, c, r) < chance:
                    tile = pick(table[near], smooth_noise(kind_seed, c, r, 2.5))
                    self.details[(c, r)] = (tile, MIRROR if unit(roll_seed, c, r, 1) < 0.5 else 0)

    # ------------------------------------------------------------ obstacles and cover

    def component(self, start, cls, seen):
        cells, todo = [], [start]
        seen.add(start)
        while todo:
            c, r = todo.pop()
            cells.append((c, r))
            for dc, dr in N4:
                n = (c + dc, r + dr)
                if n not in seen and self.t(*n) == cls:
                    seen.add(n)
                    todo.append(n)
        return sorted(cells)

    def dress_solids(self, theme):
        seen = set()
        for r in range(self.rows):
            for c in range(self.cols):
                cls = self.terrain[r][c]
                if cls not in (OBSTACLE, COVER) or (c, r) in seen:
                    continue
                cells = self.component((c, r), cls, seen)
                if cls == COVER:
                    self.dress_cover(cells)
                else:
                    self.dress_obstacles(cells, theme)

    def dress_cover(self, cells):
        by_water = any(self.t(c + dc, r + dr) == WATER for c, r in cells for dc, dr in N8)
        for c, r in cells:
            tile, _ = self.source_tile(c, r)
            if by_water:
                tile = "reeds"
            self.skins[(c, r)] = (tile, MIRROR if unit(self.seed(20), c, r) < 0.5 else 0)

    def dress_obstacles(self, cells, theme):
        cellset = set(cells)
        for c, r in cells:
            tile, trans = self.source_tile(c, r)
            links = [(c + dc, r + dr) in cellset for dc, dr in N4]
            roll = unit(self.seed(30), c, r)
            if tile == "fence":
                # a fence turns with its run
                trans = 1 if (links[0] or links[2]) and not (links[1] or links[3]) else 0
                if not any(links):
                    trans = self.source_tile(c, r)[1]
            elif tile in ROCKY:
                # boulders in the heart of a heap, stones round its rim
                inner = sum(links) >= 2
                tile = "boulder" if (inner and roll < 0.6) or roll < 0.25 else "rock"
                trans = MIRROR if unit(self.seed(31), c, r) < 0.5 else 0
            elif tile == "tree":
                # the odd stump at the end of a row of trees, as if one had been felled
                if len(cells) >= 4 and sum(links) == 1 and roll < 0.3:
                    tile = "stump"
                trans = MIRROR if unit(self.seed(32), c, r) < 0.5 else 0
            elif tile == "stump":
                trans = MIRROR if roll < 0.5 else 0
            elif tile == "log":
                trans = 1 if (links[0] or links[2]) and not (links[1] or links[3]) else 0
            self.skins[(c, r)] = (tile, trans)
            if tile in WOODY and theme == "forest" and unit(self.seed(33), c, r) < 0.45:
                self.details[(c, r)] = ("leaves", MIRROR if roll < 0.5 else 0)

    def skin(self, c, r):
        return self.skins.get((c, r)) or self.source_tile(c, r)


def dress(lv, terrain_of, obstacle_tile):
    d = Dressing(lv, terrain_of, obstacle_tile)
    d.dress_solids(lv.theme)
    d.lay_paths(lv.paths)
    d.scatter(lv.theme)
    return d
