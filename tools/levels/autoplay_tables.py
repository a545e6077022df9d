#!/usr/bin/env python3
"""Plays the whole game with the automatic player at four window sizes, five seeds and
both profiles, and prints the two tables of art/levels/README.md.

  autoplay_tables.py [--bin PATH] [--sizes 800x480,...] [--seeds 1,2,3,4,5] [--players fast,person] [--jobs N]

Each cell of a table is "won/played  lowest%" for one level at one size: how many seeds
won it on the first try, and the tightest clock left (total or item, in percent) over the
seeds that won. A level the run never reached (an earlier one lost every try) counts as
not played. Runs the release binary (build/release) unless told otherwise.
"""

import argparse
import concurrent.futures
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = 28
LINE = re.compile(r"^level (\d\d)\s+(won|lost)\b(.*)$")
MARGIN = re.compile(r"(total|item) (\d+)%")


def parse(output):
    """{level: (won, tightest margin or None)} from one run's lines."""
    out = {}
    for line in output.splitlines():
        m = LINE.match(line)
        if not m:
            continue
        margins = [int(v) for _, v in MARGIN.findall(m.group(3))]
        out[int(m.group(1))] = (m.group(2) == "won", min(margins) if margins else None)
    return out


def run(binary, size, seed, player):
    cmd = [binary, "--size", size, "--seed", str(seed), "--player", player, "--replays-allowed"]
    done = subprocess.run(cmd, capture_output=True, text=True, check=False)
    summary = [l for l in done.stdout.splitlines() if l.startswith("stopped") or l.endswith(" won")]
    return parse(done.stdout), "; ".join(summary) or "(no output)"


def cell(results):
    played = [r for r in results if r is not None]
    if not played:
        return "–"
    won = [r for r in played if r[0]]
    margins = [r[1] for r in won if r[1] is not None]
    text = f"{len(won)}/{len(played)}"
    if margins:
        text += f" {min(margins)}%"
    return text


def table(player, sizes, seeds, results):
    head = "| level | " + " | ".join(sizes) + " |"
    rule = "|---|" + "---|" * len(sizes)
    rows = [f"{player} player, first tries won of {len(seeds)} seeds and the tightest clock left", "", head, rule]
    for level in range(1, LEVELS + 1):
        cells = [cell([results[(player, size, seed)].get(level) for seed in seeds]) for size in sizes]
        rows.append(f"| {level:02d} | " + " | ".join(cells) + " |")
    return "\n".join(rows)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--bin", default=os.path.join(ROOT, "build", "release", "kestrune-autoplay"))
    ap.add_argument("--sizes", default="800x480,1024x768,1280x720,1920x1080")
    ap.add_argument("--seeds", default="1,2,3,4,5")
    ap.add_argument("--players", default="fast,person")
    ap.add_argument("--jobs", type=int, default=4, help="runs at once (default 4)")
    args = ap.parse_args(argv)
    if not os.access(args.bin, os.X_OK):
        print(f"autoplay_tables.py: no program at {args.bin} (build it, or use --bin)", file=sys.stderr)
        return 2
    sizes = args.sizes.split(",")
    seeds = [int(s) for s in args.seeds.split(",")]
    players = args.players.split(",")
    keys = [(player, size, seed) for player in players for size in sizes for seed in seeds]
    results = {}
    with concurrent.futures.ThreadPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        runs = {key: pool.submit(run, args.bin, *key[1:], key[0]) for key in keys}
        for key in keys:
            results[key], last = runs[key].result()
            print(f"{key[0]} {key[1]} seed {key[2]}: {last}", file=sys.stderr)
    for player in players:
        print(table(player, sizes, seeds, results))
        print()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
