#!/usr/bin/env bash
# Sets up what is missing, builds everything with sanitizers (Debug) and runs
# every test: the C++ suites through ctest, the data checks of tools/, and
# the thread-crossing tests once more under ThreadSanitizer (scripts/tsan.sh).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"

build="$root/build/debug"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Debug -DKESTRUNE_SANITIZE=ON -DKESTRUNE_WEB_TESTS=ON >/dev/null
cmake --build "$build" -j "$(nproc)"

# Debian's interpreter has the packages the installer added (python3-pil).
py=python3
[ -x /usr/bin/python3 ] && py=/usr/bin/python3

status=0
for check in "$root"/tools/*/check_*.py; do
  [ -e "$check" ] || continue
  echo "== $(basename "$(dirname "$check")")/$(basename "$check")"
  "$py" "$check" || status=1
done

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
(cd "$build" && ctest --output-on-failure -j "$(nproc)") || status=1

# Every level played through the real game by the automatic player: won,
# and with clocks that matter (about a minute on one core); then the whole
# game as a new player meets it, from the first launch through every
# tutorial to the game-end dialog, at two window sizes, every level won on
# its first try (a minute or so each).
echo "== autoplay"
"$build/kestrune-autoplay" --strict $(for l in $(seq 1 28); do echo --tune "$l"; done) || status=1
for size in 800x480 1280x720; do
  echo "== autoplay, whole game at $size"
  "$build/kestrune-autoplay" --size "$size" || status=1
done

# The thread-crossing tests once more, under ThreadSanitizer.
echo "== ThreadSanitizer"
bash "$root/scripts/tsan.sh" || status=1

# The fuzz targets: a clang build of their own, each run for a short while
# from the committed seeds (scripts/fuzz.sh TARGET SECONDS runs longer).
echo "== fuzz"
bash "$root/scripts/fuzz.sh" all "${KESTRUNE_FUZZ_SECONDS:-10}" || status=1
exit $status
