#!/usr/bin/env bash
# Builds the game for the browser into build/web/ (a page, its script, its
# WebAssembly and its data). The libraries under it (SDL2, SDL2_image,
# SDL2_mixer, SDL2_ttf, FreeType, expat, rapidjson) come from Debian's source
# packages, are built once with emscripten and kept in the user's cache
# folder (KESTRUNE_WEB_CACHE, default ${XDG_CACHE_HOME:-~/.cache}/kestrune-web).
#   scripts/web.sh                    build
#   scripts/web.sh --serve [--port N] build, then serve it on 127.0.0.1 from
#                                     the reference server (page and API on
#                                     one origin)
#   scripts/web.sh --deps-only        only the cached libraries
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${KESTRUNE_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/kestrune-web}"
site="${KESTRUNE_WEB_SITE:-$root/build/web}"
build="${KESTRUNE_WEB_BUILD:-$root/build/web-cmake}"
jobs="${KESTRUNE_WEB_JOBS:-4}"

serve=0
port=8080
deps_only=0
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --deps-only) deps_only=1 ;;
    -h|--help) sed -n '2,11p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
    *) echo "web.sh: unknown option '$1'" >&2; exit 2 ;;
  esac
  shift
done

# Debian's emscripten finds its JavaScript helpers (acorn) only through this.
export NODE_PATH="${NODE_PATH:-/usr/share/nodejs}"

bash "$root/scripts/install-deps.sh" >&2

prefix="$cache/prefix"
sources="$cache/sources"
logs="$cache/logs"
mkdir -p "$prefix" "$sources" "$logs"

# --- Debian source packages, through a source list of our own ---------------
# The system's apt setup is read, never changed: its deb lines become deb-src
# lines in a folder under the cache, with their own package lists.
apt_private() {
  local dir="$cache/apt"
  mkdir -p "$dir/parts" "$dir/lists/partial" "$dir/cache/archives/partial"
  : > "$dir/parts/sources.sources.new"
  local f
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    sed -e 's/^Types:.*/Types: deb-src/' "$f" >> "$dir/parts/sources.sources.new"
    echo >> "$dir/parts/sources.sources.new"
  done
  : > "$dir/sources.list"
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [ -e "$f" ] || continue
    grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >> "$dir/sources.list" || true
  done
  mv "$dir/parts/sources.sources.new" "$dir/parts/system.sources"
  APT_OPTS=(-o "Dir::Etc::SourceList=$dir/sources.list" -o "Dir::Etc::SourceParts=$dir/parts"
            -o "Dir::State::Lists=$dir/lists" -o "Dir::Cache=$dir/cache"
            -o "Debug::NoDropPrivs=1" -o "APT::Sandbox::User=$(id -un)")
  apt-get "${APT_OPTS[@]}" -qq update || true  # one unreachable extra source need not stop us
}

# Unpacks source package $1 into $sources/$1 (Debian's patches applied).
fetch_source() {
  local pkg="$1"
  [ -d "$sources/$pkg" ] && return 0
  [ -n "${APT_OPTS+x}" ] || apt_private
  local tmp="$sources/.get-$pkg"
  rm -rf "$tmp" && mkdir -p "$tmp"
  (cd "$tmp" && apt-get "${APT_OPTS[@]}" -qq source --download-only "$pkg" >/dev/null)
  local dsc
  dsc="$(ls "$tmp"/*.dsc | head -n1)"
  dpkg-source --no-check -x "$dsc" "$tmp/tree" >/dev/null
  mv "$tmp/tree" "$sources/$pkg"
  rm -rf "$tmp"
}

# Configures, builds and installs one CMake project with emscripten.
build_cmake() {
  local name="$1" dir="$2"; shift 2
  [ -f "$prefix/.built-$name" ] && return 0
  echo "web.sh: building $name with emscripten (once; log in $logs/$name.log)" >&2
  local b="$cache/build/$name"
  rm -rf "$b"
  if ! { emcmake cmake -S "$dir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
           -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
         cmake --build "$b" -j "$jobs" && cmake --install "$b"; } > "$logs/$name.log" 2>&1; then
    echo "web.sh: building $name failed; the end of $logs/$name.log:" >&2
    tail -n 30 "$logs/$name.log" >&2
    exit 1
  fi
  rm -rf "$b"
  touch "$prefix/.built-$name"
}

build_deps() {
  local p
  for p in libsdl2 libsdl2-image libsdl2-mixer libsdl2-ttf freetype expat rapidjson; do
    fetch_source "$p"
  done
  build_cmake sdl2 "$sources/libsdl2" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
  # Debian's security patches test "XML_DTD == 1", which its autotools build
  # defines and the CMake template leaves empty.
  sed -i 's/^#cmakedefine XML_DTD$/#cmakedefine XML_DTD 1/' "$sources/expat/expat/expat_config.h.cmake"
  build_cmake expat "$sources/expat/expat" -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF \
    -DEXPAT_BUILD_EXAMPLES=OFF -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF
  build_cmake freetype "$sources/freetype" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
    -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
  # PNG through the library's own decoder, MP3 through its own: no libpng,
  # zlib or libmpg123 to build.
  build_cmake sdl2-image "$sources/libsdl2-image" -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
    -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_AVIF=OFF \
    -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
  build_cmake sdl2-mixer "$sources/libsdl2-mixer" -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_MP3=ON -DSDL2MIXER_MP3_DRMP3=ON -DSDL2MIXER_MP3_MPG123=OFF -DSDL2MIXER_OGG=OFF \
    -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MIDI=OFF \
    -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF
  build_cmake sdl2-ttf "$sources/libsdl2-ttf" -DSDL2TTF_VENDORED=OFF -DSDL2TTF_SAMPLES=OFF \
    -DSDL2TTF_HARFBUZZ=OFF
  if [ ! -f "$prefix/.built-rapidjson" ]; then
    mkdir -p "$prefix/include"
    rm -rf "$prefix/include/rapidjson"
    cp -r "$sources/rapidjson/include/rapidjson" "$prefix/include/"
    touch "$prefix/.built-rapidjson"
  fi
}

# One build of the libraries at a time (a test and a player may start
# together); libraries of another emscripten are built afresh.
exec 9>"$cache/.lock"
flock 9
compiler="$(emcc --version | head -n1)"
if [ "$(cat "$prefix/.compiler" 2>/dev/null)" != "$compiler" ]; then
  rm -rf "$prefix" && mkdir -p "$prefix"
  echo "$compiler" > "$prefix/.compiler"
fi
build_deps
flock -u 9
[ "$deps_only" = 1 ] && exit 0

# --- the game -----------------------------------------------------------------
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DKESTRUNE_WEB_PREFIX="$prefix" -DKESTRUNE_WEB_OUT="$site" \
  -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" >/dev/null
cmake --build "$build" -j "$jobs" >&2
echo "web.sh: built $site/index.html" >&2

if [ "$serve" = 1 ]; then
  # The reference server serves the page beside the game's API, so the high
  # scores are asked of the page's own origin.
  exec bash "$root/scripts/server.sh" --port "$port" --db "$root/build/web-scores.db" --static "$site"
fi
