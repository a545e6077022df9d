"""The actor kinds and their rules, read from src/game/ActorKinds.json, the
file the game's rules tests keep equal to its kind table (src/game/
ActorKinds.cpp), so the tools and the game cannot drift apart: the kinds'
names and quotas, who hunts and flees whom, who fights and takes holes, the
rewards and the idle actions.

    import game_rules
    game_rules.KINDS          -> ("fox", "duck", ...), in kind id order
    game_rules.PREY["wolf"]   -> {"fox", "duck", "rabbit"}
    game_rules.IDLE["duck"]   -> [0, 5, 4, 1]
    game_rules.QUOTAS["duck"] -> "ducks"
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
TABLE = os.path.join(ROOT, "src", "game", "ActorKinds.json")


def load(path=TABLE):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    try:
        states = {name: int(v) for name, v in data["states"].items()}
        rows = sorted(data["kinds"], key=lambda row: row["id"])
        kinds = tuple(row["name"] for row in rows)
        if [row["id"] for row in rows] != list(range(len(rows))):
            raise ValueError("kind ids are not 0 .. n-1")
        rules = {
            "KINDS": kinds,
            "ROWS": {row["name"]: row for row in rows},
            "PREY": {row["name"]: set(row["prey"]) for row in rows},
            "ENEMY": {row["name"]: set(row["flees"]) for row in rows},
            "ATTACKS": {row["name"] for row in rows if row["attacks"]},
            "TAKES_HOLES": {row["name"] for row in rows if row["takesHoles"]},
            "REWARD": {row["name"]: tuple(row["reward"]) for row in rows},
            "IDLE": {row["name"]: [states[s] for s in row["idle"]] for row in rows},
            "QUOTAS": {row["name"]: row["quota"] for row in rows if row["quota"]},
            "STATES": states,
        }
    except (KeyError, TypeError) as e:
        raise ValueError(f"{path}: not a kind table ({e!r})") from e
    for kind in kinds:
        for other in rules["PREY"][kind] | rules["ENEMY"][kind]:
            if other not in kinds:
                raise ValueError(f"{path}: {kind} names no kind {other!r}")
    # Kinds with nothing to hunt or flee are left out, as the simulator expects.
    rules["PREY"] = {k: v for k, v in rules["PREY"].items() if v}
    rules["ENEMY"] = {k: v for k, v in rules["ENEMY"].items() if v}
    return rules


_RULES = load()
KINDS = _RULES["KINDS"]
ROWS = _RULES["ROWS"]
PREY = _RULES["PREY"]
ENEMY = _RULES["ENEMY"]
ATTACKS = _RULES["ATTACKS"]
TAKES_HOLES = _RULES["TAKES_HOLES"]
REWARD = _RULES["REWARD"]
IDLE = _RULES["IDLE"]
QUOTAS = _RULES["QUOTAS"]
STATES = _RULES["STATES"]
