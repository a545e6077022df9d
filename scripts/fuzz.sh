#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) in build/fuzz and
# runs one of them or all of them for SECONDS each:
#   scripts/fuzz.sh [TARGET|all] [SECONDS]
# Seeds come from the game's own assets and test fixtures and from
# fuzz/seeds/TARGET (where every crash found is kept as a regression input).
# The growing corpus stays in build/fuzz/corpus, crashes land in
# build/fuzz/crashes. Prints the executions per target; fails on a crash.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
target="${1:-all}"
seconds="${2:-60}"
build="$root/build/fuzz"
jobs="${FUZZ_JOBS:-$(nproc)}"
[ "$jobs" -gt 6 ] && jobs=6

targets=()
for source in "$root"/fuzz/*.cpp; do
  targets+=("$(basename "$source" .cpp)")
done
if [ "$target" != all ]; then
  found=0
  for t in "${targets[@]}"; do [ "$t" = "$target" ] && found=1; done
  if [ $found -eq 0 ]; then
    echo "fuzz.sh: no target '$target' (have: ${targets[*]})" >&2
    exit 2
  fi
  targets=("$target")
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is not installed (scripts/install-deps.sh adds it)" >&2
  exit 2
fi

cmake -S "$root" -B "$build" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKESTRUNE_SANITIZE=ON -DKESTRUNE_FUZZ=ON \
  -DKESTRUNE_TESTS=OFF -DKESTRUNE_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link" >/dev/null
if ! cmake --build "$build" -j "$jobs" --target "${targets[@]/#/fuzz_}" >"$build/build.log" 2>&1; then
  tail -30 "$build/build.log"
  echo "fuzz.sh: the fuzz build failed (see $build/build.log)" >&2
  exit 1
fi

# Seed files for a target, from what the game itself reads.
seeds_of() {
  local a="$root/assets" f="$root/tests/fixtures"
  case "$1" in
    xml_model|sax_parser)
      ls "$a"/level/*.xml "$a"/language/*.xml "$a"/tutorial.xml "$a"/config.xml \
        "$a"/480x800/*.plist "$f"/services/sax/* 2>/dev/null ;;
    anim_document) ls "$a"/480x800/*.aep.sprite ;;
    sprite_sheet) ls "$a"/480x800/*.plist "$f"/render/*.plist 2>/dev/null ;;
    bitmap_font) ;;  # the real fonts are large and slow; a cut of one is in fuzz/seeds
    level) ls "$a"/level/*.xml "$f"/game/level/*.xml 2>/dev/null ;;
    language) ls "$a"/language/*.xml "$f"/core/language/*.xml 2>/dev/null ;;
    tutorial) ls "$a"/tutorial.xml "$f"/rules/tutorial.xml 2>/dev/null ;;
    deployment) ls "$a"/config.xml ;;
    sound_file) ls "$a"/sound/{menu,run0,hunter_run,bear}.mp3 ;;
  esac
  ls "$root"/fuzz/seeds/"$1"/* 2>/dev/null || true
}

dict_of() {
  case "$1" in
    anim_document) echo anim ;;
    bitmap_font) echo font ;;
    store_file) echo store ;;
    command_line) echo cmdline ;;
    picture_file) echo png ;;
    sound_file) echo sound ;;
    server_requests) echo server ;;
    *) echo xml ;;
  esac
}

# Longest input per target: big enough for our own documents.
max_len_of() {
  case "$1" in
    bitmap_font|command_line|settings_record|deployment|server_requests) echo 8192 ;;
    *) echo 65536 ;;
  esac
}

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1}:abort_on_error=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p "$build/crashes"
status=0
for t in "${targets[@]}"; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus"
  while read -r seed; do
    [ -f "$seed" ] && cp -f "$seed" "$corpus/seed-$(basename "$seed")"
  done < <(seeds_of "$t")
  log="$build/fuzz_$t.log"
  if "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -max_len="$(max_len_of "$t")" -print_final_stats=1 -dict="$root/fuzz/dict/$(dict_of "$t").dict" \
      -artifact_prefix="$build/crashes/$t-" "$corpus" >"$log" 2>&1; then
    runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    echo "fuzz $t: ${runs:-?} executions in ${seconds}s, no crash"
  else
    status=1
    echo "fuzz $t: FAILED (see $log; inputs in $build/crashes)"
    grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" | head -8 || true
  fi
done
exit $status
