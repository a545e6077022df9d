#!/usr/bin/env python3
"""Checks that the tools can still read the game's kind table
(src/game/ActorKinds.json) and that it keeps its shape: a row per kind,
nobody hunts or flees its own kind, every idle list that wanders ends with
walk. Standard library only; exit status 1 on a problem.
"""
import os
import sys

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
    for p in problems:
        print("FAIL", p)
    print(f"{'0' if problems else '1'} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
