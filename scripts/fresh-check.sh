#!/usr/bin/env bash
# The check before a release: a minimal Debian 12 root made with debootstrap,
# a clean clone of this checkout copied into it, and the README's two commands
# run there as a new user would run them. Machines we work on have many
# packages by chance; this one has only what our installer puts there.
#
#   scripts/fresh-check.sh            # FRAMES=N sets the play run's length
#
# Needs root (debootstrap, chroot, mounts). Takes 20 to 40 minutes. The log
# and the play command's screenshot land in build/fresh-check/.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
frames="${FRAMES:-180}"
out="$root/build/fresh-check"

if [ "$(id -u)" -ne 0 ]; then
  echo "fresh-check: run as root (debootstrap and chroot need it)" >&2
  exit 2
fi
if ! command -v debootstrap >/dev/null; then
  bash "$root/scripts/install-deps.sh"
fi

# The mirror this machine's apt already uses, so the root comes from the
# same place as everything else here.
mirror_of_this_machine() {
  local uri
  uri="$(grep -hsE '^URIs:.*/debian/?$' /etc/apt/sources.list.d/*.sources | head -n1 | awk '{print $2}')"
  [ -n "$uri" ] || uri="$(grep -hsE '^deb .*/debian/? bookworm' /etc/apt/sources.list | head -n1 | awk '{print $2}')"
  echo "${uri:-http://deb.debian.org/debian}"
}

work="$(mktemp -d /var/tmp/kestrune-fresh.XXXXXX)"
chroot_dir="$work/root"
mounted=()

cleanup() {
  local i
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
    umount -R "${mounted[i]}" 2>/dev/null || umount -lR "${mounted[i]}" 2>/dev/null || true
  done
  # Never delete through a mount that would not come off.
  if ! grep -q " $work" /proc/self/mounts; then
    rm -rf "$work"
  else
    echo "fresh-check: mounts left under $work; not removed" >&2
  fi
}
trap cleanup EXIT
trap 'exit 130' INT TERM

mount_into() { # mount_into TARGET mount-args...
  local target="$chroot_dir$1"; shift
  mkdir -p "$target"
  mount "$@" "$target"
  mounted+=("$target")
}

mkdir -p "$out"
log="$out/fresh-check.log"
: >"$log"
echo "fresh-check: building a minimal bookworm root in $work (log: $log)"
debootstrap --variant=minbase bookworm "$chroot_dir" "$(mirror_of_this_machine)" >>"$log" 2>&1

mount_into /proc -t proc proc
mount_into /sys -t sysfs sysfs
mount_into /dev --rbind /dev
mount --make-rslave "$chroot_dir/dev"
mount_into /tmp -t tmpfs tmpfs
cp /etc/resolv.conf "$chroot_dir/etc/resolv.conf"

# A clean clone: what is committed, nothing that happens to lie in this tree.
git clone --quiet --no-local "$root" "$chroot_dir/src/kestrune"

in_root() {
  chroot "$chroot_dir" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    /bin/bash -c "cd /src/kestrune && $1" </dev/null
}

status=0
echo "fresh-check: scripts/play.sh --backend surface --frames $frames --screenshot"
if in_root "scripts/play.sh --backend surface --frames $frames --screenshot /tmp/fresh-play.png" >>"$log" 2>&1 &&
   [ -s "$chroot_dir/tmp/fresh-play.png" ]; then
  cp "$chroot_dir/tmp/fresh-play.png" "$out/play.png"
  echo "fresh-check: play ok, screenshot in $out/play.png"
else
  echo "fresh-check: play FAILED (see $log)"
  status=1
fi

echo "fresh-check: scripts/test.sh"
if in_root "scripts/test.sh" >>"$log" 2>&1; then
  echo "fresh-check: test ok"
else
  echo "fresh-check: test FAILED (see $log)"
  status=1
fi
exit $status
