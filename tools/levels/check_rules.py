#!/usr/bin/env python3
"""Checks that the tools can still read the game's kind table
(src/game/ActorKinds.json) and that it keeps its shape: a row per kind,
nobody hunts or flees its own kind, every idle list that wanders ends with
walk; and that the art each row names is in assets/ (animations in both
artwork sets, the death mark on the actors' sheet, the HUD icon on the
controls' sheet, the sounds). Standard library only; exit status 1 on a
problem.
"""
import os
import sys

ASSETS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets")
ART_SETS = ("480x800", "720x1200")


def _sheet_has(art_set, sheet, frame):
    try:
        with open(os.path.join(ASSETS, art_set, sheet), encoding="utf-8") as f:
            return f"<key>{frame}</key>" in f.read()
    except OSError:
        return False


def missing_art(rows):
    """What the rows name that assets/ lacks, one line each."""
    problems = []
    for kind, row in rows.items():
        for art_set in ART_SETS:
            for anim in row["animations"]:
                if not os.path.isfile(os.path.join(ASSETS, art_set, anim["file"])):
                    problems.append(f"{kind}: no {art_set}/{anim['file']}")
            if not _sheet_has(art_set, "actors.plist", row["deathMark"]):
                problems.append(f"{kind}: death mark {row['deathMark']} not on {art_set}/actors.plist")
            if row["hudIcon"] and not _sheet_has(art_set, "ctrl_sprite.plist", row["hudIcon"]):
                problems.append(f"{kind}: HUD icon {row['hudIcon']} not on {art_set}/ctrl_sprite.plist")
        sounds = [row["runSound"], row["runSoundCovered"]] + [s["file"] for s in row["stateSounds"]]
        for sound in filter(None, sounds):
            if not os.path.isfile(os.path.join(ASSETS, sound)):
                problems.append(f"{kind}: no {sound}")
    return problems

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))


def main():
    problems = []
    try:
        import game_rules
    except (OSError, ValueError) as e:
        problems.append(f"cannot read the kind table: {e}")
    else:
        walk = game_rules.STATES.get("walk")
        for table in (game_rules.PREY, game_rules.ENEMY):
            for kind, others in table.items():
                if kind in others:
                    problems.append(f"{kind} would hunt or flee its own kind")
        for kind in game_rules.KINDS:
            idle = game_rules.IDLE.get(kind, [])
            if not idle:
                problems.append(f"{kind}: no idle actions")
            elif walk in idle and idle[-1] != walk:
                problems.append(f"{kind}: idle list {idle} wanders but does not end with walk")
            if kind not in game_rules.REWARD:
                problems.append(f"{kind}: no reward row")
        problems += missing_art(game_rules.ROWS)
    for p in problems:
        print("FAIL", p)
    print(f"{'0' if problems else '1'} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
