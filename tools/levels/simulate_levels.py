#!/usr/bin/env python3
"""Plays levels with a scripted fox under the game's rules, to see whether the clocks fit.

  simulate_levels.py [--runs N] [--seed S] [LEVEL ...]

A design aid, not a test: the bot taps like a hasty player (one decision every 0.3 s,
straight for the nearest target, away from what could beat it) and buys no items.
The animals follow the rules of the game: sight and smell, one-cell flights, chases
recomputed ten times a second, fights by power with the fox striking first, traps,
holes, cover and the hunters' bullets. Animation lengths are guesses (idle 1.5 s,
other idle actions 1 s, a shot 0.5 s), so the numbers are estimates.
"""

import math
import random
import sys
import os

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_levels  # noqa: E402
import game_rules  # noqa: E402
import levelsrc  # noqa: E402

S = 80.0
SCALE = 0.7
HALF = {"fox": (30, 20), "duck": (20, 20), "rabbit": (20, 20), "wolf": (30, 20), "bear": (40, 20), "hunter": (30, 20)}
# The game's own rule tables (src/game/GameRules.h).
PREY, ENEMY, IDLE = game_rules.PREY, game_rules.ENEMY, game_rules.IDLE
IDLE_TIME, OTHER_TIME, SHOT_TIME = 1.5, 1.0, 0.5
DT, TICK, REACTION = 1 / 30.0, 0.1, 0.3


def centre(cell):
    return ((cell[0] + 0.5) * S, (cell[1] + 0.5) * S)


def cell_of(x, y):
    return (int(x / S), int(y / S))


class Actor:
    def __init__(self, kind, cell, stats):
        self.kind = kind
        self.x, self.y = centre(cell)
        self.cell = cell
        self.vwalk, self.vrun = stats["vwalk"] * S * 0.01, stats["vrun"] * S * 0.01
        self.eye, self.nose = stats["eye"] * S * 0.01, stats["nose"] * S * 0.01
        self.power = float(stats["power"])
        hw, hh = HALF[kind]
        self.hw, self.hh = hw * SCALE, hh * SCALE
        self.state, self.path, self.timer = 0, [], IDLE_TIME
        self.prey = self.enemy = None
        self.hidden, self.available, self.unavailable_for = False, True, 0.0

    def box(self):
        return (self.x - self.hw, self.y - self.hh, self.x + self.hw, self.y + self.hh)


def boxes_meet(a, b):
    return a[0] < b[2] and b[0] < a[2] and a[1] < b[3] and b[1] < a[3]


class Game:
    def __init__(self, lv, rng):
        self.lv, self.rng = lv, rng
        self.actors = [Actor(k, c, s) for k, c, s in lv.actors]
        self.fox = self.actors[0]
        self.need = {k: v for k, v in lv.targets.items()}
        self.no_target = all(v <= 0 for v in self.need.values())
        self.total, self.item = float(lv.total_time), float(lv.item_time)
        self.traps = set(lv.traps)
        self.bullets = []
        self.result = None
        self.time = 0.0

    # -- map
    def open(self, kind, cell):
        return self.lv.open(kind, cell)

    def line(self, kind, a, b):
        (c0, r0), (c1, r1) = a, b
        if c0 == c1:
            st = 1 if r1 >= r0 else -1
            return all(self.open(kind, (c0, r)) for r in range(r0, r1 + st, st))
        if r0 == r1:
            st = 1 if c1 >= c0 else -1
            return all(self.open(kind, (c, r0)) for c in range(c0, c1 + st, st))
        return False

    def path_cells(self, kind, a, b):
        if a == b or not (0 <= b[0] < self.lv.cols and 0 <= b[1] < self.lv.rows):
            return [a]
        if a[0] == b[0] or a[1] == b[1]:
            return [a, b] if self.line(kind, a, b) else []
        for corner in ((b[0], a[1]), (a[0], b[1])):
            if self.line(kind, a, corner) and self.line(kind, corner, b):
                return [a, corner, b]
        return []

    def path_points(self, kind, p, q):
        fc, tc = cell_of(*p), cell_of(*q)
        cells = self.path_cells(kind, fc, tc)
        if not cells:
            return []
        if len(cells) == 1:
            c = centre(tc)
            return [c] if (p[0] == c[0] or p[1] == c[1]) else [centre(fc), c]
        c1 = centre(cells[1])
        if p[0] == c1[0] or p[1] == c1[1]:
            return [centre(c) for c in cells[1:]]
        return [centre(c) for c in cells]

    def neighbours(self, a):
        c, r = cell_of(a.x, a.y)
        out = []
        for n in ((c - 1, r), (c, r - 1), (c, r + 1), (c + 1, r)):
            if 0 <= n[0] < self.lv.cols and 0 <= n[1] < self.lv.rows and self.open(a.kind, n):
                out.append(n)
        return out

    # -- removal and rules
    def remove(self, killer, victim):
        if victim not in self.actors:
            return
        counted = (killer is self.fox and killer in self.actors) or victim.prey is self.fox
        if victim is not self.fox and counted and victim.kind in self.need:
            self.need[victim.kind] -= 1
            if killer is self.fox and self.item > 0:
                self.item = float(self.lv.item_time)
        self.actors.remove(victim)
        for a in self.actors:
            if a.prey is victim:
                a.prey = None
            if a.enemy is victim:
                a.enemy = None
        if victim is self.fox:
            self.end("killed")
            return
        if not self.no_target:
            need = dict(self.need)
            for a in self.actors:
                if need.get(a.kind, 0) > 0:
                    need[a.kind] -= 1
            if any(v > 0 for v in need.values()):
                self.end("invalid")

    def end(self, why):
        if self.result is None:
            self.result = why

    def fights(self):
        marks = [0] * len(self.actors)
        for k, a in enumerate(self.actors):
            if marks[k] or a.kind not in game_rules.ATTACKS or not a.available:
                continue
            for i in range(len(self.actors) - 1, -1, -1):
                v = self.actors[i]
                if v is a or not v.available or not boxes_meet(a.box(), v.box()) or v.power > int(a.power):
                    continue
                marks[k], marks[i] = 1, 2
                v.enemy, v.available = a, False
                a.available, a.unavailable_for, a.path, a.state = False, 0.5, [], 0
                break
        for j in range(len(self.actors) - 1, -1, -1):
            if marks[j] == 2:
                v = self.actors[j]
                self.remove(v.enemy, v)

    def senses(self, a, c):
        d = math.hypot(a.x - c.x, a.y - c.y)
        return d <= (a.nose if c.hidden else a.eye)

    def find_prey(self, a):
        if a is self.fox or not a.available or (a.kind == "hunter" and a.state == 10) or a.kind not in PREY:
            return
        p = (a.x, a.y)
        if a.prey is not None and a.prey in self.actors and self.senses(a, a.prey):
            pts = self.path_points(a.kind, p, (a.prey.x, a.prey.y))
            if pts:
                if a.kind != "hunter":
                    a.path, a.state = [pts[0]], 2
                return
        found = None
        for c in reversed(self.actors):
            if c is a or c.kind not in PREY[a.kind] or not self.senses(a, c):
                continue
            if a.kind == "hunter":
                found = c
                continue
            pts = self.path_points(a.kind, p, (c.x, c.y))
            if pts:
                a.prey, a.path, a.state = c, [pts[0]], 2
                return
        if found is not None:
            a.prey = found
        elif a.prey is not None:
            a.prey, a.state = None, 1 if a.kind != "hunter" else a.state

    def find_enemy(self, a):
        if a is self.fox or not a.available or a.kind not in ENEMY or (a.state == 2 and a.path):
            return
        best, chosen = a.eye, None
        for c in reversed(self.actors):
            if c.kind not in ENEMY[a.kind]:
                continue
            d = math.hypot(a.x - c.x, a.y - c.y)
            if a.kind != "hunter" and not c.hidden:
                if d < best:
                    chosen, best = c, d
            elif d < a.nose:
                chosen, best = c, d
        if chosen is None:
            a.enemy = None
            return
        a.enemy = chosen
        ns = self.neighbours(a)
        if not ns:
            return
        near = min(reversed(ns), key=lambda n: (centre(n)[0] - chosen.x) ** 2 + (centre(n)[1] - chosen.y) ** 2)
        ns.remove(near)
        if ns:
            n = ns[self.rng.randrange(len(ns))]
            pts = self.path_points(a.kind, (a.x, a.y), centre(n))
            if pts:
                a.path, a.state = pts, 2

    def shoot(self, h):
        if h.prey is None or h.prey not in self.actors:
            return
        h.state, h.timer = 10, SHOT_TIME
        facing = -1 if h.prey.x < h.x else 1
        sx, sy = h.x + facing * S * 0.5, h.y - S * 0.3
        dx, dy = h.prey.x - sx, h.prey.y - sy
        d = math.hypot(dx, dy) or 1.0
        self.bullets.append([sx, sy, dx / d * 4 * S, dy / d * 4 * S, 1.5])

    def idle_choice(self, a):
        if a.kind == "hunter":
            if a.state == 10:
                a.state, a.timer = 0, IDLE_TIME
                return
            if a.prey is not None:
                self.shoot(a)
                return
        if a.kind == "fox":
            a.timer = OTHER_TIME
            return
        options = IDLE[a.kind]
        s = options[self.rng.randrange(len(options))]
        if s == 1:
            ns = self.neighbours(a)
            if ns:
                n = ns[self.rng.randrange(len(ns))]
                a.path, a.state = [centre(cell_of(a.x, a.y)), centre(n)], 1
                return
            s = options[self.rng.randrange(len(options) - 1)]
        a.state, a.timer = s, IDLE_TIME if s == 0 else OTHER_TIME

    # -- movement
    def entered(self, a):
        v = self.lv.grids[a.kind][a.cell[1]][a.cell[0]] if self.open(a.kind, a.cell) else 0
        a.hidden = bool(v & 2)
        if a.cell in self.traps:
            self.traps.discard(a.cell)
            self.remove(None, a)

    def move_end(self, a):
        st = a.state
        if st == 1:
            if a.kind == "hunter" and a.prey is not None:
                self.shoot(a)
                return
            a.state = 0
            self.idle_choice(a)
        elif st == 2:
            if a.kind in game_rules.TAKES_HOLES and a.cell in self.lv.holes:
                link = self.lv.holes[a.cell]
                a.x, a.y = centre(link)
                a.cell = link
                self.entered(a)
            a.state = 0
            if a is not self.fox:
                self.idle_choice(a)

    def move(self, a, dt):
        while True:
            if not a.path:
                if a.state in (1, 2):
                    self.move_end(a)
                return
            wx, wy = a.path[0]
            dx, dy = wx - a.x, wy - a.y
            if dx == 0 and dy == 0:
                a.path.pop(0)
                continue
            step = dt * (a.vrun if a.state == 2 else a.vwalk)
            a.x += dx if step > abs(dx) else (step if dx > 0 else -step)
            a.y += dy if step > abs(dy) else (step if dy > 0 else -step)
            c = cell_of(a.x, a.y)
            if c != a.cell:
                a.cell = c
                self.entered(a)
            return

    def step_bullets(self, dt):
        for b in list(self.bullets):
            b[0] += b[2] * dt
            b[1] += b[3] * dt
            b[4] -= dt
            box = (b[0] - 4, b[1] - 4, b[0] + 4, b[1] + 4)
            hit = next((a for a in reversed(self.actors) if boxes_meet(box, a.box())), None)
            if hit is not None:
                self.remove(None, hit)
                self.bullets.remove(b)
            elif b[4] <= 0:
                self.bullets.remove(b)

    # -- the bot
    def dangerous(self):
        """The predators that would win a fight against the fox."""
        # the fox strikes first, so only a stronger one is a threat
        return [a for a in self.actors if a.kind in ("wolf", "bear") and a.power > int(self.fox.power)]

    def tap(self, cell):
        f = self.fox
        start = cell_of(f.x, f.y)
        cells = self.path_cells("fox", start, cell)
        if len(cells) < 2:
            return False
        pts = [centre(c) for c in cells[1:]]
        c0 = centre(start)
        if (f.x - pts[0][0]) ** 2 + (f.y - pts[0][1]) ** 2 > (c0[0] - pts[0][0]) ** 2 + (c0[1] - pts[0][1]) ** 2:
            pts.insert(0, c0)
        f.path, f.state = pts, 2
        return True

    def safe_run(self, a, b):
        cells = self.path_cells("fox", a, b)
        if len(cells) < 2:
            return False
        run = []
        for p, q in zip(cells, cells[1:]):
            if p[0] == q[0]:
                st = 1 if q[1] >= p[1] else -1
                run += [(p[0], r) for r in range(p[1], q[1] + st, st)]
            else:
                st = 1 if q[0] >= p[0] else -1
                run += [(c, p[1]) for c in range(p[0], q[0] + st, st)]
        return not any(c in self.traps for c in run[1:])

    def bot(self):
        f = self.fox
        if not f.available:
            return
        here = cell_of(f.x, f.y)
        threats = [a for a in self.dangerous() if math.hypot(a.x - f.x, a.y - f.y) < 2.5 * S]
        # a hunter that is no target is only kept at a distance, out of its sight
        threats += [a for a in self.actors if a.kind == "hunter" and self.need.get("hunter", 0) <= 0
                    and math.hypot(a.x - f.x, a.y - f.y) < a.eye + S]
        if threats:
            t = min(threats, key=lambda a: math.hypot(a.x - f.x, a.y - f.y))
            best, score = None, -1
            for c in range(self.lv.cols):
                for r in range(self.lv.rows):
                    if abs(c - here[0]) + abs(r - here[1]) > 5 or not self.safe_run(here, (c, r)):
                        continue
                    d = math.hypot(centre((c, r))[0] - t.x, centre((c, r))[1] - t.y)
                    if d > score:
                        best, score = (c, r), d
            if best:
                self.tap(best)
            return
        if self.no_target:
            return
        wanted = [a for a in self.actors if self.need.get(a.kind, 0) > 0 and a is not f]
        if not wanted:
            return
        self.lv.traps = self.traps  # trap-free routes avoid the traps still armed
        dist = check_levels.distances(self.lv, here, avoid_traps=True)
        reach = [(dist.get(cell_of(a.x, a.y), 999), a) for a in wanted]
        d, target = min(reach, key=lambda t: t[0])
        tc = cell_of(target.x, target.y)
        if d >= 999:
            return
        if target.kind == "hunter" and self.stalk(here, target):
            return
        if self.safe_run(here, tc):
            self.tap(tc)
            return
        # back-track from the target to the farthest cell one safe run away
        route = self.route(here, tc)
        for cell in reversed(route):
            if self.safe_run(here, cell):
                self.tap(cell)
                return

    def stalk(self, here, hunter):
        """Creeps on a hunter from cover to cover, as a player would: taps the covered cell one
        safe run away that is nearest the hunter, while that brings the fox closer. False when
        the fox is close enough to pounce or no cover helps."""
        f = self.fox
        dist_now = math.hypot(hunter.x - f.x, hunter.y - f.y)
        if dist_now <= 2.5 * S:
            return False
        grid = self.lv.grids["fox"]
        best, best_d = None, dist_now - S * 0.5
        for r in range(self.lv.rows):
            for c in range(self.lv.cols):
                if not grid[r][c] & 2 or (c, r) == here or not self.safe_run(here, (c, r)):
                    continue
                d = math.hypot(centre((c, r))[0] - hunter.x, centre((c, r))[1] - hunter.y)
                if d < best_d:
                    best, best_d = (c, r), d
        if best is None:
            return False
        if f.path and f.path[-1] == centre(best):
            return True
        return self.tap(best)

    def route(self, a, b):
        prev, frontier = {a: None}, [a]
        while frontier:
            nxt = []
            for cell in frontier:
                moves = list(check_levels.neighbours(self.lv, cell, True))
                if cell in self.lv.holes:
                    moves.append(self.lv.holes[cell])
                for n in moves:
                    if n not in prev:
                        prev[n] = cell
                        nxt.append(n)
            frontier = nxt
        if b not in prev:
            return []
        out, c = [], b
        while c is not None:
            out.append(c)
            c = prev[c]
        out.reverse()
        # a hole step cannot be run through: stop the route at the first hole
        for i, c in enumerate(out[1:], 1):
            if c in self.lv.holes and i + 1 < len(out) and out[i + 1] == self.lv.holes[c]:
                return out[:i + 1]
        return out

    # -- the clock
    def run(self):
        tick = decide = 0.0
        while self.result is None:
            self.time += DT
            for a in reversed(list(self.actors)):
                if a in self.actors and a.available:
                    self.move(a, DT)
            self.step_bullets(DT)
            for a in self.actors:
                if not a.available:
                    a.unavailable_for -= DT
                    if a.unavailable_for <= 0:
                        a.available = True
                elif not a.path and a.state not in (1, 2):
                    a.timer -= DT
                    if a.timer <= 0:
                        self.idle_choice(a)
            decide += DT
            if decide >= REACTION:
                decide = 0.0
                self.bot()
            tick += DT
            if tick >= TICK:
                tick -= TICK
                self.rule_tick()
        return self.result, self.time

    def rule_tick(self):
        if self.no_target:
            self.total -= TICK
            if self.total <= 0:
                self.end("won")
        else:
            if all(v <= 0 for v in self.need.values()):
                self.end("won")
                return
            if self.total > 0:
                self.total -= TICK
                if self.total <= 0:
                    self.end("time")
            if self.item > 0:
                self.item -= TICK
                if self.item <= 0:
                    self.end("item time")
        self.fights()
        for a in reversed(list(self.actors)):
            if a in self.actors:
                self.find_prey(a)
        for a in reversed(list(self.actors)):
            if a in self.actors:
                self.find_enemy(a)


def load(n):
    with open(levelsrc.level_path(n), encoding="utf-8") as f:
        lv, errors = check_levels.read_structure(f.read())
    return None if errors else lv


def main(argv):
    runs, seed, numbers = 20, 1, []
    it = iter(argv)
    for a in it:
        if a == "--runs":
            runs = int(next(it))
        elif a == "--seed":
            seed = int(next(it))
        elif a.isdigit():
            numbers.append(int(a))
    for n in numbers or range(1, check_levels.LEVEL_COUNT + 1):
        lv = load(n)
        if lv is None:
            print(f"{n:02d} unreadable")
            continue
        outcomes, times = {}, []
        for r in range(runs):
            game = Game(load(n), random.Random(seed * 1000 + r))
            result, t = game.run()
            outcomes[result] = outcomes.get(result, 0) + 1
            if result == "won":
                times.append(t)
        won = outcomes.get("won", 0)
        mean = f"{sum(times) / len(times):5.0f}s" if times else "    -"
        rest = " ".join(f"{k} {v}" for k, v in sorted(outcomes.items()) if k != "won")
        print(f"{n:02d} won {won:2d}/{runs} mean {mean} of {lv.total_time:3d}s  {rest}")
        sys.stdout.flush()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
