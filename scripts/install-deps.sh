#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the asset tools use,
# but only those that are missing.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev libsdl2-ttf-dev
  libexpat1-dev libcurl4-openssl-dev rapidjson-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  python3 python3-pil librsvg2-bin lame sox
  xvfb xauth x11-xserver-utils xdotool
  fonts-dejavu-core fonts-liberation2 fonts-noto-cjk fonts-wqy-microhei
)

# Further areas list their packages one per line in scripts/deps/*.txt.
for list in "$(dirname "$0")"/deps/*.txt; do
  [ -e "$list" ] || continue
  while read -r p; do
    p="${p%%#*}"; p="${p// /}"
    [ -n "$p" ] && PACKAGES+=("$p")
  done < "$list"
done

# npm is part of NodeSource's nodejs but a package of its own in Debian's.
if ! command -v npm >/dev/null 2>&1; then PACKAGES+=(npm); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
  $SUDO apt-get -o DPkg::Lock::Timeout=600 update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y --no-install-recommends "${missing[@]}"
fi
