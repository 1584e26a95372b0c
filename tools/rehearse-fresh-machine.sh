#!/usr/bin/env bash
# Rehearses a new Debian machine: makes a bare Debian root with debootstrap
# (minbase: no compiler, no Wine, no fonts), puts a fresh clone of this
# repository's current branch in it and runs a command there as root (by
# default ./test.sh), in a private mount namespace with its own /proc, /sys,
# /dev and /tmp. Needs root and the Debian mirror of this machine.
#
#   tools/rehearse-fresh-machine.sh ROOT [COMMAND...]
#
# ROOT is a new folder outside the work tree. The bare root is made once and
# kept beside it as a pristine copy (SUITE-minbase in ROOT's parent folder),
# which later rehearsals copy. The clone is in ROOT/root/fleet.
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 ROOT [COMMAND...]" >&2
  exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "$0: needs root (debootstrap, chroot)" >&2
  exit 1
fi
repo=$(cd "$(dirname "$0")/.." && pwd)
root=$(realpath -m "$1")
shift
[ $# -gt 0 ] || set -- ./test.sh
case "$root/" in "$repo"/*)
  echo "$0: $root is inside the work tree; choose a folder outside it" >&2
  exit 1
  ;;
esac
if [ -e "$root" ]; then
  echo "$0: $root exists already" >&2
  exit 1
fi

# The bare system, made once and kept beside ROOT as a pristine copy.
suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
base="$(dirname "$root")/$suite-minbase"
if [ ! -d "$base" ]; then
  command -v debootstrap >/dev/null || apt-get install -y -qq --no-install-recommends debootstrap >/dev/null
  mirror=$(grep -hoE 'https?://[^ ]+/debian/?( |$)' /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null |
    head -1 | tr -d ' ' || true)
  mirror=${mirror:-http://deb.debian.org/debian}
  mkdir -p "$(dirname "$root")"
  echo "Making a bare $suite root from $mirror in $base ..."
  debootstrap --variant=minbase "$suite" "$base.part" "$mirror" >"$base.log" 2>&1 ||
    { echo "debootstrap failed: see $base.log" >&2; exit 1; }
  security=${mirror%/debian*}/debian-security
  cat >"$base.part/etc/apt/sources.list" <<EOF
deb $mirror $suite main
deb $mirror $suite-updates main
deb $security $suite-security main
EOF
  mv "$base.part" "$base"
fi
cp -a "$base" "$root"
git clone -q -b "$(git -C "$repo" rev-parse --abbrev-ref HEAD)" "$repo" "$root/root/fleet"
cp /etc/resolv.conf "$root/etc/resolv.conf"
echo "Running '$*' in $root/root/fleet (commit $(git -C "$root/root/fleet" rev-parse --short HEAD))"

exec unshare -m --propagation private -- bash -c '
set -e
root=$1
shift
mount -t proc proc "$root/proc"
mount -t sysfs sysfs "$root/sys"
mount --rbind /dev "$root/dev"
mount -t tmpfs tmpfs "$root/dev/shm"
mount -t tmpfs tmpfs "$root/tmp"
exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb LANG=C.UTF-8 \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd /root/fleet && exec \"\$@\"" - "$@"
' rehearse "$root" "$@"
