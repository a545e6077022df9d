#!/usr/bin/env bash
# Sets up what is missing, builds the game (Release) and runs it.
# Extra arguments go to the game, e.g. scripts/play.sh --size 1280x720
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/release" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF >/dev/null
cmake --build "$root/build/release" --target kestrune kestrune-autoplay -j "$(nproc)"
exec "$root/build/release/kestrune" --assets "$root/assets" "$@"
