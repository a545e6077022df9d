#!/usr/bin/env python3
"""Checks assets/tutorial.xml against the levels and the language files.

  check_tutorial.py             self-test, then the real script
  check_tutorial.py --self-test

Refuses a tutorial that names no level or a level twice, a step of an unknown kind,
a "msg" without text, a text key that some language file lacks, a "shop_item" other than
fast, hide or expandtime, and a "game_mx" cell that is outside the level, closed to the
fox, a trap, or not one run (at most one turn) from where the fox stands at that step:
only a tap on that cell moves the fox, so an unreachable one would lock the level.
"""

import os
import sys
import xml.etree.ElementTree as ET

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import check_language  # noqa: E402
import check_levels  # noqa: E402
import levelsrc  # noqa: E402

TUTORIAL = check_language.TUTORIAL
STEP_KINDS = {"msg", "game_mx", "shop_item"}
SHOP_ITEMS = {"fast", "hide", "expandtime"}


def one_run(lv, start, goal):
    """Whether the fox gets from start to goal in one run: a straight line or one turn,
    every cell on it open (both corners are tried, as the game does)."""
    def line_open(a, b):
        (c0, r0), (c1, r1) = a, b
        if c0 == c1:
            step = 1 if r1 >= r0 else -1
            return all(lv.open("fox", (c0, r)) for r in range(r0, r1 + step, step))
        if r0 == r1:
            step = 1 if c1 >= c0 else -1
            return all(lv.open("fox", (c, r0)) for c in range(c0, c1 + step, step))
        return False
    if start == goal:
        return False
    if start[0] == goal[0] or start[1] == goal[1]:
        return line_open(start, goal)
    for corner in ((goal[0], start[1]), (start[0], goal[1])):
        if line_open(start, corner) and line_open(corner, goal):
            return True
    return False


def check_script(text, load_level, language_keys):
    """load_level(n) -> checker Level or None; language_keys: {code: set of keys}."""
    try:
        root = ET.fromstring(text)
    except ET.ParseError as e:
        return [f"not well-formed XML: {e}"]
    errors, seen = [], set()
    for t in root:
        name, action, attr = t.get("name", ""), t.get("action", ""), t.get("attr", "")
        where = f"tutorial {name}/{action}/{attr}"
        if name != "game" or action != "open":
            errors.append(f"{where}: level tutorials are name=\"game\" action=\"open\"")
            continue
        if not attr.isdigit() or not 1 <= int(attr) <= check_levels.LEVEL_COUNT:
            errors.append(f"{where}: attr must be a level number 1..{check_levels.LEVEL_COUNT}")
            continue
        if attr in seen:
            errors.append(f"{where}: a second tutorial for level {attr} never runs")
        seen.add(attr)
        steps = list(t)
        if not steps:
            errors.append(f"{where}: has no steps")
            continue
        lv = load_level(int(attr))
        if lv is None or lv.fox is None:
            errors.append(f"{where}: level {attr} cannot be read")
            continue
        fox = lv.fox[1]
        for i, step in enumerate(steps, 1):
            kind, sattr, key = step.get("name", ""), step.get("attr", ""), step.get("text", "")
            at = f"level {attr} step {i} ({kind or 'no name'})"
            if kind not in STEP_KINDS:
                errors.append(f"{at}: unknown step; use one of {', '.join(sorted(STEP_KINDS))}")
                continue
            if kind == "msg" and not key:
                errors.append(f"{at}: a message without text shows nothing")
            if key:
                lacking = sorted(code for code, keys in language_keys.items() if key not in keys)
                if lacking:
                    errors.append(f"{at}: text key {key} missing in {', '.join(lacking)}")
            if kind == "shop_item" and sattr not in SHOP_ITEMS:
                errors.append(f"{at}: item {sattr!r} is not one of {', '.join(sorted(SHOP_ITEMS))}")
            if kind == "game_mx":
                cell = check_levels._cell(sattr) if sattr else None
                if cell is None or not (0 <= cell[0] < lv.cols and 0 <= cell[1] < lv.rows):
                    errors.append(f"{at}: cell {sattr!r} outside the level")
                    continue
                if not lv.open("fox", cell):
                    errors.append(f"{at}: cell {sattr} is closed to the fox")
                    continue
                if cell in lv.traps:
                    errors.append(f"{at}: cell {sattr} is a trap")
                    continue
                if not one_run(lv, fox, cell):
                    errors.append(f"{at}: cell {sattr} is not one run from the fox at {fox[0]},{fox[1]}")
                    continue
                fox = lv.holes.get(cell, cell)
    return errors


def real_level(n):
    try:
        with open(levelsrc.level_path(n), encoding="utf-8") as f:
            lv, errors = check_levels.read_structure(f.read())
    except OSError:
        return None
    return lv if not errors else None


def real_language_keys():
    out = {}
    for code in check_language.CODES:
        entries, _ = check_language.read_language(os.path.join(check_language.LANG_DIR, f"{code}.xml"))
        out[code] = {k for k, _ in entries}
    return out


# ---------------------------------------------------------------- self-test

TUTORIAL_FIXTURE = """\
time: 60
targets: none
map:
F..#...
.1.#...
.....1.
.X~#...
"""


def self_test():
    # The fox starts at 0,0; hole 1,1 leads to 5,2; a wall splits the top rows; trap 1,3; water 2,3.
    fixture = levelsrc.to_xml(levelsrc.parse_source(TUTORIAL_FIXTURE, 99, "fixture"))
    level, _ = check_levels.read_structure(fixture)
    keys = {code: {"hello"} for code in check_language.CODES}
    keys["vi"] = set()
    keys_all = {code: {"hello"} for code in check_language.CODES}

    def script(*steps, attr="1"):
        body = "".join(f"<s {s}/>" for s in steps)
        return f'<t><tutorial name="game" action="open" attr="{attr}">{body}</tutorial></t>'
    cases = [
        ("valid steps pass", script('name="msg" text="hello"', 'name="game_mx" attr="2,0"',
                                    'name="game_mx" attr="2,2"', 'name="shop_item" attr="fast"'), keys_all, None),
        ("one turn from the fox", script('name="game_mx" attr="2,2"'), keys_all, None),
        # 4,0 is one run from the hole's far end 5,2, but not from the hole itself
        ("after a hole the fox stands at its link", script('name="game_mx" attr="1,1"', 'name="game_mx" attr="4,0"'),
         keys_all, None),
        ("two turns away", script('name="game_mx" attr="4,1"'), keys_all, "not one run from the fox at 0,0"),
        ("trap cell", script('name="game_mx" attr="1,3"'), keys_all, "is a trap"),
        ("closed cell", script('name="game_mx" attr="2,3"'), keys_all, "closed to the fox"),
        ("outside the level", script('name="game_mx" attr="9,0"'), keys_all, "outside the level"),
        ("the fox's own cell", script('name="game_mx" attr="0,0"'), keys_all, "not one run"),
        ("text missing in one language", script('name="msg" text="hello"'), keys, "missing in vi"),
        ("message without text", script('name="msg"'), keys_all, "without text"),
        ("unknown item", script('name="shop_item" attr="jump"'), keys_all, "is not one of"),
        ("unknown step", script('name="wait"'), keys_all, "unknown step"),
        ("level out of range", script('name="msg" text="hello"', attr="29"), keys_all, "level number"),
        ("no steps", '<t><tutorial name="game" action="open" attr="1"/></t>', keys_all, "no steps"),
        ("same level twice", '<t>' + script('name="msg" text="hello"')[3:-4] * 2 + '</t>', keys_all, "never runs"),
    ]
    failures = []
    for name, text, lang, expected in cases:
        errors = check_script(text, lambda n: level, lang)
        if expected is None and errors:
            failures.append(f"{name}: expected to pass, refused with {errors}")
        elif expected is not None and not any(expected in e for e in errors):
            failures.append(f"{name}: expected a refusal mentioning {expected!r}, got {errors}")
    for f in failures:
        print(f"self-test FAILED: {f}")
    print(f"self-test: {len(cases) - len(failures)} passed, {len(failures)} failed")
    return not failures


def main(argv):
    if argv == ["--self-test"]:
        return 0 if self_test() else 1
    ok = self_test()
    try:
        with open(TUTORIAL, encoding="utf-8") as f:
            text = f.read()
    except OSError as e:
        print(f"assets/tutorial.xml: cannot read: {e.strerror}")
        return 1
    errors = check_script(text, real_level, real_language_keys())
    for e in errors:
        print(f"assets/tutorial.xml: {e}")
    print(f"tutorial: {'passes' if not errors else 'REFUSED'}")
    return 0 if ok and not errors else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
