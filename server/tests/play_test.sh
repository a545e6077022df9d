#!/usr/bin/env bash
# The out-of-the-box run: scripts/play.sh starts the reference server, the
# program it starts finds the server through the settings copy and redeems
# a gift code and posts a score, and the server is gone once it exits.
# With the game's binary too, the real game runs a few hundred frames
# through the same command and must have fetched its configuration.
# Usage: play_test.sh KESTRUNE_SERVER_BINARY [KESTRUNE_BINARY]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
server_binary="$1"
game_binary="${2:-}"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrune-play-test-XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A stand-in for the game: it reads the settings it is given and talks to
# the server the way the game's client does.
cat >"$work/game.py" <<'PY'
import re, sys, urllib.request
args = sys.argv[1:]
config_path = args[args.index("--config") + 1]
out = open(args[args.index("--report") + 1], "w", encoding="utf-8")
out.write("config " + config_path + "\n")
out.flush()
if "--offline-check" in args:
    sys.exit(0)
config = open(config_path, encoding="utf-8").read()
base = re.search(r"<serverUrl>([^<]*)</serverUrl>", config).group(1)
store = re.search(r"<storePage>([^<]*)</storePage>", config).group(1)
def get(path):
    with urllib.request.urlopen(path, timeout=10) as r:
        return r.read().decode("utf-8")
out.write("server " + base + "\n")
out.write("gift " + get(base + "/mobile/GetGift?gameCode=KESTRUNE&deviceId=play-test&osId=4&giftCode=welcome") + "\n")
out.write("post " + get(base + "/mobile/AddGameHighScores?gameCode=KESTRUNE&deviceId=play-test&os=4&name=Fox&level=3&score=120") + "\n")
out.write("table " + get(base + "/mobile/GameHighScoresByCode?gameCode=KESTRUNE") + "\n")
out.write("page " + ("Rate Kestrune" in get(store)) .__str__() + "\n")
PY
printf '#!/bin/sh\nexec python3 "%s" "$@"\n' "$work/game.py" >"$work/game"
chmod +x "$work/game"

fail() { echo "play_test: $*" >&2; exit 1; }

KESTRUNE_PLAY_GAME="$work/game" KESTRUNE_PLAY_SERVER="$server_binary" \
  bash "$root/scripts/play.sh" --data-dir "$work/data" --report "$work/report.txt"
report="$(cat "$work/report.txt")"
grep -q '^gift {"code":"COINS=500"' <<<"$report" || fail "no gift: $report"
grep -q '^post 1$' <<<"$report" || fail "post refused: $report"
grep -q '"Name":"Fox","Level":3,"HighScore":120' <<<"$report" || fail "table: $report"
grep -q '^page True$' <<<"$report" || fail "rate page: $report"
[ -f "$work/data/scores.db" ] || fail "no database in the data folder"

url="$(sed -n 's/^server //p' <<<"$report")"
if python3 -c "import urllib.request,sys; urllib.request.urlopen(sys.argv[1] + '/metrics', timeout=2)" "$url" 2>/dev/null; then
  fail "the server still answers after the game exited"
fi

# Offline: no server, the settings as shipped.
KESTRUNE_PLAY_GAME="$work/game" KESTRUNE_PLAY_SERVER="$server_binary" \
  bash "$root/scripts/play.sh" --offline --data-dir "$work/data" --report "$work/offline.txt" --offline-check
grep -qx "config $root/assets/config.xml" "$work/offline.txt" || fail "offline: $(cat "$work/offline.txt")"
if [ -n "$game_binary" ]; then
  cat >"$work/real-game" <<SH
#!/bin/sh
"$game_binary" "\$@" --backend null --frames 300 || exit 1
exec python3 "$work/metrics.py" "\$@"
SH
  cat >"$work/metrics.py" <<'PY'
import re, sys, urllib.request
args = sys.argv[1:]
config = open(args[args.index("--config") + 1], encoding="utf-8").read()
base = re.search(r"<serverUrl>([^<]*)</serverUrl>", config).group(1)
page = urllib.request.urlopen(base + "/metrics", timeout=10).read().decode()
count = int(re.search(r'route="game_config"\} (\d+)', page).group(1))
sys.exit(0 if count >= 1 else 1)
PY
  chmod +x "$work/real-game"
  KESTRUNE_PLAY_GAME="$work/real-game" KESTRUNE_PLAY_SERVER="$server_binary" \
    bash "$root/scripts/play.sh" --data-dir "$work/real-data" >/dev/null 2>"$work/real.err" ||
    fail "the real game did not reach the server: $(tail -n 3 "$work/real.err")"
fi
echo "play_test: passed"
