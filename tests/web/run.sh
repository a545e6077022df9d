#!/usr/bin/env bash
# Runs one of the browser test scripts here with its npm packages
# (package.json), installed once into the user's cache folder.
#   tests/web/run.sh play_test.js --site DIR --server BIN ...
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cache="${KESTRUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-web}"
modules="$cache/npm-tests"
mkdir -p "$modules"
if ! cmp -s "$here/package.json" "$modules/package.json" || [ ! -d "$modules/node_modules/playwright-core" ]; then
  cp "$here/package.json" "$modules/package.json"
  (cd "$modules" && npm install --no-audit --no-fund --loglevel=error >&2)
fi
script="$1"; shift
NODE_PATH="$modules/node_modules" exec node "$here/$script" "$@"
