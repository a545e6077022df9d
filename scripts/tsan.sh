#!/usr/bin/env bash
# Builds the thread-crossing tests with ThreadSanitizer and runs them
# (posts racing releases, HTTP replies racing their owners). Small on purpose.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/tsan"
cmake -S "$root/tests/tsan" -B "$build" >/dev/null
jobs="$(nproc)"
[ "$jobs" -gt 6 ] && jobs=6  # a shared machine: a small build needs no more
cmake --build "$build" -j "$jobs"
# Some kernels map memory where TSan cannot shadow it; a fixed layout helps.
run=("$build/tsan_threads")
if command -v setarch >/dev/null 2>&1 && setarch "$(uname -m)" -R true 2>/dev/null; then
  run=(setarch "$(uname -m)" -R "${run[@]}")
fi
TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1" "${run[@]}" --gtest_repeat=3
