#!/usr/bin/env bash
# Sets up what is missing, builds the game (Release) and runs it. The
# reference game server runs beside it on a free 127.0.0.1 port, its SQLite
# file in the player's data folder, so high scores and gift codes work from
# the first run; the game finds it through a copy of the deployment settings
# and the server stops when the game exits.
#   scripts/play.sh --size 1280x720     extra arguments go to the game
#   scripts/play.sh --offline           no server: the online features say so
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/release"

offline=0
game_args=()
data_dir=""
config="$root/assets/config.xml"
while [ $# -gt 0 ]; do
  case "$1" in
    --offline) offline=1 ;;
    --data-dir) data_dir="${2:-}"; game_args+=("$1" "${2:-}"); shift ;;
    --config) config="${2:-}"; shift ;;
    *) game_args+=("$1") ;;
  esac
  shift
done

# KESTRUNE_PLAY_GAME and KESTRUNE_PLAY_SERVER name programs already built
# (the tests use them); otherwise both are built here.
game="${KESTRUNE_PLAY_GAME:-}"
server="${KESTRUNE_PLAY_SERVER:-}"
if [ -z "$game" ] || [ -z "$server" ]; then
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF >/dev/null
  targets=(kestrune kestrune-autoplay)
  [ "$offline" = 1 ] || targets+=(kestrune-server)
  cmake --build "$build" --target "${targets[@]}" -j "$(nproc)"
  game="$build/kestrune"
  server="$build/kestrune-server"
fi

if [ "$offline" = 1 ]; then
  exec "$game" --assets "$root/assets" --config "$config" "${game_args[@]}"
fi

data="${data_dir:-${XDG_DATA_HOME:-$HOME/.local/share}/kestrune}"
mkdir -p "$data"
work="$(mktemp -d "${TMPDIR:-/tmp}/kestrune-play-XXXXXX")"
server_pid=""
stop_server() {
  if [ -n "$server_pid" ]; then
    kill -TERM "$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

"$server" --host 127.0.0.1 --port 0 --db "$data/scores.db" >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
url=""
for _ in $(seq 200); do
  url="$(grep -o 'http://127\.0\.0\.1:[0-9]*' "$work/server.out" 2>/dev/null | head -n 1 || true)"
  [ -n "$url" ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.05
done

if [ -z "$url" ]; then
  echo "play.sh: the game server did not start, playing offline: $(head -n 1 "$work/server.err")" >&2
  server_pid=""
  played_config="$config"
else
  # The shipped placeholders name 127.0.0.1:8080: the copy names this server.
  played_config="$work/config.xml"
  sed -e "s#<serverUrl>[^<]*</serverUrl>#<serverUrl>$url</serverUrl>#" \
      -e "s#http://127\.0\.0\.1:8080#$url#g" "$config" >"$played_config"
fi

status=0
"$game" --assets "$root/assets" --config "$played_config" "${game_args[@]}" || status=$?
exit "$status"
