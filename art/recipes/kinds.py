"""The actor kinds of the game's own table (src/game/ActorKinds.json, kept
equal to src/game/ActorKinds.cpp by the rules tests), as the recipes need
them: the art code of each kind (the letter its rig, head, animation files
and death mark are named by), its death mark frame and its HUD icon frame.
A new kind's row then asks these recipes for its marks and icon by itself;
its rig and head still have to be drawn (actor_parts.py, actor_anims.py).
"""
import json
import os

TABLE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "src", "game", "ActorKinds.json")


def rows():
    with open(TABLE, encoding="utf-8") as f:
        return sorted(json.load(f)["kinds"], key=lambda row: row["id"])


def art_code(row):
    """"d" for the duck: its death mark is d_die.psd."""
    return row["deathMark"].split("_", 1)[0]


def death_marks():
    """(art code, frame) of every kind, in the table's order."""
    return [(art_code(row), row["deathMark"]) for row in rows()]


def hud_icons():
    """(art code, frame) of every kind with a quota icon, in the table's order."""
    return [(art_code(row), row["hudIcon"]) for row in rows() if row["hudIcon"]]
