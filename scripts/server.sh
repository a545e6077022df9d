#!/usr/bin/env bash
# Builds what is missing and runs the reference game server in the
# foreground on 127.0.0.1; it prints one line once it listens and stops on
# SIGTERM or Ctrl-C.
#   scripts/server.sh --port 8080 --db scores.db
#   scripts/server.sh --port 8080 --pg "host=/run/postgresql dbname=kestrune"
# Further options (--gifts, --game-config, --ads-config, --threads,
# --pg-connections) go to the server as they stand.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/server"

# Build output goes to stderr, so the server's line is all that stdout shows.
{
  bash "$root/scripts/install-deps.sh"
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF
  fi
  jobs="$(nproc)"; [ "$jobs" -gt 6 ] && jobs=6
  cmake --build "$build" --target kestrune-server -j "$jobs"
} >&2

exec "$build/kestrune-server" --host 127.0.0.1 "$@"
