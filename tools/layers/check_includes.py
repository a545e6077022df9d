#!/usr/bin/env python3
"""Checks which folders include which: the engine never includes game code,
the game never includes the automatic player, the core never names a screen,
the rules know the game screen only as their PlayListener, the menu screens
and the game screen reach each other only through navigation, the dialogs
several screens open name none of them, the ads are handed their video
network instead of including the device layer that reports to them, and the
level map and its validator share a schema instead of including each other.

Standard library only. Exit status 1 when a forbidden include appears.
"""
import fnmatch
import os
import re
import sys

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.M)

# (files, forbidden include, why). Paths are from the
# repository root; includes are as written, folders relative to src/.
RULES = [
    ("engine/*", "!engine/*", "the engine includes only the engine"),
    ("src/*", "autoplay/*", "the game never includes the automatic player"),
    ("src/core/*", "screens/*", "core is handed its screens, it never names one"),
    ("src/core/*.h", "gamescreen/*", "core headers forward-declare the services they hold"),
    ("src/core/*.h", "online/*", "core headers forward-declare the services they hold"),
    ("src/core/Ads.*", "device/*", "the ads are handed their video network; the device layer reports to them"),
    ("src/ui/*", "dialogs/*", "the widgets know no dialog built from them"),
    ("src/online/*", "ui/*", "the server's client shows nothing: its dialogs belong to the screens"),
    ("src/online/*", "dialogs/*", "the server's client shows nothing: its dialogs belong to the screens"),
    ("src/online/*", "screens/*", "the server's client shows nothing: its dialogs belong to the screens"),
    ("src/online/*", "gamescreen/*", "the server's client shows nothing: its dialogs belong to the screens"),
    ("src/game/*", "gamescreen/*", "the rules know the game screen only as their PlayListener"),
    ("src/game/*", "navigation/*", "the rules never move between screens"),
    ("src/game/*", "screens/*", "the rules never name a menu screen"),
    ("src/game/*", "online/*", "the rules never talk to the network"),
    ("src/game/*", "dialogs/*", "the rules never open a dialog"),
    ("src/screens/*", "gamescreen/*", "the menu screens reach the game screen through navigation"),
    ("src/gamescreen/*", "screens/*", "the game screen reaches the menu screens through navigation"),
    ("src/dialogs/*", "screens/*", "a shared dialog answers whichever screen opened it"),
    ("src/dialogs/*", "gamescreen/*", "a shared dialog answers whichever screen opened it"),
    ("src/dialogs/*", "navigation/*", "a shared dialog answers its screen, it never leaves it"),
    ("src/navigation/Navigation.*", "screens/*", "only the routes name a screen"),
    ("src/navigation/Navigation.*", "gamescreen/*", "only the routes name a screen"),
    ("src/game/LevelValidator.*", "game/GameBg.h", "the validator reads the level schema, not the map"),
]


def normalise(path, include):
    """The include as a path from src/ (or the root for engine/), with any
    ../ resolved against the including file."""
    if include.startswith("."):
        full = os.path.normpath(os.path.join(os.path.dirname(path), include))
        include = full[len("src/"):] if full.startswith("src/") else full
    if include.startswith("src/"):
        include = include[len("src/"):]
    return include


def forbidden(path, include):
    """The reasons `include` in `path` breaks a rule."""
    target = normalise(path, include)
    reasons = []
    for files, pattern, why in RULES:
        if not fnmatch.fnmatch(path, files):
            continue
        if pattern.startswith("!"):
            # Engine files: quoted includes must stay inside engine/ (as
            # written, so "src/..." or "../src/..." count as game code).
            written = os.path.normpath(os.path.join(os.path.dirname(path), include)) \
                if include.startswith(".") else include
            if not fnmatch.fnmatch(written, pattern[1:]):
                reasons.append(why)
            continue
        if not fnmatch.fnmatch(target, pattern):
            continue
        reasons.append(why)
    return reasons


def sources():
    for top in ("engine", "src", "autoplay"):
        for base, _, names in os.walk(os.path.join(ROOT, top)):
            for name in sorted(names):
                if name.endswith((".h", ".hpp", ".cpp", ".cc")):
                    yield os.path.relpath(os.path.join(base, name), ROOT).replace(os.sep, "/")


# The rules themselves, on cases whose answer is known: (file, include, broken).
SELF_CHECK = [
    ("engine/scene/Node.cpp", "engine/action/Action.h", False),
    ("engine/scene/Node.cpp", "core/AppCore.h", True),
    ("engine/scene/Node.cpp", "../../src/core/AppCore.h", True),
    ("engine/scene/Node.cpp", "autoplay/Sight.h", True),
    ("src/core/QuorvaneScene.cpp", "screens/HomeScene.h", True),
    ("src/core/AppCore.cpp", "online/GameServer.h", False),
    ("src/core/AppCore.h", "online/GameAnalyticsCom.h", True),
    ("src/core/AppCore.h", "../gamescreen/TutorialManager.h", True),
    ("src/core/Ads.cpp", "device/AndroidOs.h", True),
    ("src/core/Ads.cpp", "core/SimulatedVideoNetwork.h", False),
    ("src/device/AndroidOs.cpp", "core/Ads.h", False),
    ("src/device/AndroidOs.cpp", "core/VideoNetwork.h", False),
    ("src/gamescreen/GameLayer.cpp", "autoplay/AutoPlayer.h", True),
    ("src/core/AppCore.cpp", "../../autoplay/GameRun.h", True),
    ("autoplay/LevelRun.cpp", "gamescreen/GameLayer.h", False),
    ("autoplay/LevelRun.cpp", "dialogs/GetCoinsOptionDialog.h", False),
    ("autoplay/GameRun.cpp", "autoplay/LevelRun.h", False),
    ("src/game/GameControl.cpp", "gamescreen/GameLayer.h", True),
    ("src/game/GameControlEncounters.cpp", "gamescreen/GameLayer.h", True),
    ("src/game/GameControl.cpp", "game/PlayListener.h", False),
    ("src/game/GameControl.cpp", "navigation/Navigation.h", True),
    ("src/game/GameControl.cpp", "dialogs/MsgDialog.h", True),
    ("src/screens/LevelLayer.cpp", "gamescreen/GameScene.h", True),
    ("src/screens/LevelLayer.cpp", "navigation/Navigation.h", False),
    ("src/screens/LevelLayer.cpp", "dialogs/GetCoinsOptionDialog.h", False),
    ("src/gamescreen/GameLayerDialogs.cpp", "screens/LevelScene.h", True),
    ("src/gamescreen/GameLayerDialogs.cpp", "../screens/HomeScene.h", True),
    ("src/gamescreen/PauseGameDialog.cpp", "screens/HelpDialog.h", True),
    ("src/gamescreen/PauseGameDialog.cpp", "dialogs/HelpDialog.h", False),
    ("src/gamescreen/GameLayerDialogs.cpp", "dialogs/GetCoinsOptionDialog.h", False),
    ("src/dialogs/GetCoinsOptionDialog.cpp", "dialogs/GiftCodeDialog.h", False),
    ("src/dialogs/GetCoinsOptionDialog.cpp", "online/GameAnalyticsCom.h", False),
    ("src/dialogs/HelpDialog.cpp", "screens/HomeLayer.h", True),
    ("src/dialogs/HelpDialog.cpp", "../gamescreen/GameLayer.h", True),
    ("src/dialogs/GiftCodeDialog.cpp", "navigation/Navigation.h", True),
    ("src/ui/SceneEx.cpp", "dialogs/MsgDialog.h", True),
    ("src/online/GameServer.cpp", "ui/DialogEx.h", True),
    ("src/online/GameServer.cpp", "screens/HighScoreDialog.h", True),
    ("src/navigation/GameRoutes.cpp", "screens/HomeScene.h", False),
    ("src/navigation/GameRoutes.cpp", "gamescreen/GameScene.h", False),
    ("src/navigation/Navigation.h", "screens/HomeScene.h", True),
    ("src/game/GameControl.cpp", "gamescreen/TutorialManager.h", True),
    ("src/game/GameSprite.cpp", "gamescreen/GameLayer.h", True),
    ("src/game/LevelValidator.cpp", "game/GameBg.h", True),
    ("src/game/GameBg.cpp", "game/LevelValidator.h", False),
]


def main():
    problems = []
    for path, include, broken in SELF_CHECK:
        if bool(forbidden(path, include)) != broken:
            problems.append(f'rule table: {path} including "{include}" should '
                            f'{"" if broken else "not "}be refused')
    for path in sources():
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for include in INCLUDE.findall(text):
            for why in forbidden(path, include):
                problems.append(f'{path}: #include "{include}": {why}')
    for p in problems:
        print("FAIL", p)
    print(f"{'0' if problems else '1'} passed, {1 if problems else 0} failed")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
