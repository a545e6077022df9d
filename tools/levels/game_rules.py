"""The rule tables of src/game/GameRules.h, read from the header itself so the
tools and the game cannot drift apart: who hunts and flees whom, who fights
and takes holes, the rewards and the idle actions.

    import game_rules
    game_rules.PREY["wolf"]   -> {"fox", "duck", "rabbit"}
    game_rules.IDLE["duck"]   -> [0, 5, 4, 1]
"""
import os
import re

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
HEADER = os.path.join(ROOT, "src", "game", "GameRules.h")
KINDS = ("fox", "duck", "rabbit", "wolf", "bear", "hunter")


def _strip_comments(text):
    return re.sub(r"//[^\n]*", "", text)


def _constants(text):
    return {name: int(value) for name, value in
            re.findall(r"static constexpr int (k\w+) = (-?\d+);", text)}


def _value(token, names):
    token = token.strip()
    if token in ("true", "false"):
        return token == "true"
    if token in names:
        return names[token]
    return int(token)


def _table(text, name, names):
    """Rows of `static constexpr T name[..][..] = {{...}, ...};`, or of a
    one-dimensional `name[...] = {...};` as a single row."""
    m = re.search(r"\b%s\[[^=]*=\s*\{(.*?)\};" % re.escape(name), text, re.S)
    if not m:
        raise ValueError(f"{HEADER}: no table {name}")
    body = m.group(1)
    rows = re.findall(r"\{([^{}]*)\}", body) or [body]
    return [[_value(t, names) for t in row.split(",") if t.strip()] for row in rows]


def load(path=HEADER):
    with open(path, encoding="utf-8") as f:
        text = _strip_comments(f.read())
    names = _constants(text)
    prey = _table(text, "kPrey", names)
    flees = _table(text, "kFlees", names)
    rules = {
        "PREY": {KINDS[a]: {KINDS[b] for b, yes in enumerate(row) if yes} for a, row in enumerate(prey)},
        "ENEMY": {KINDS[a]: {KINDS[b] for b, yes in enumerate(row) if yes} for a, row in enumerate(flees)},
        "ATTACKS": {KINDS[k] for k, yes in enumerate(_table(text, "kAttacks", names)[0]) if yes},
        "TAKES_HOLES": {KINDS[k] for k, yes in enumerate(_table(text, "kTakesHoles", names)[0]) if yes},
        "REWARD": {KINDS[k]: tuple(row) for k, row in enumerate(_table(text, "kReward", names))},
        "IDLE": {kind: _table(text, "kIdle" + kind.capitalize(), names)[0] for kind in KINDS},
        "STATES": {n[len("kState"):].lower(): v for n, v in names.items() if n.startswith("kState")},
    }
    for table in ("PREY", "ENEMY", "REWARD"):
        if len(rules[table]) != len(KINDS):
            raise ValueError(f"{path}: {table} has {len(rules[table])} rows, not {len(KINDS)}")
    # Kinds with nothing to hunt or flee are left out, as the simulator expects.
    rules["PREY"] = {k: v for k, v in rules["PREY"].items() if v}
    rules["ENEMY"] = {k: v for k, v in rules["ENEMY"].items() if v}
    return rules


_RULES = load()
PREY = _RULES["PREY"]
ENEMY = _RULES["ENEMY"]
ATTACKS = _RULES["ATTACKS"]
TAKES_HOLES = _RULES["TAKES_HOLES"]
REWARD = _RULES["REWARD"]
IDLE = _RULES["IDLE"]
STATES = _RULES["STATES"]
