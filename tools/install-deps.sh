#!/usr/bin/env bash
# Installs the Debian packages that building, testing and running need, each
# one named here (nothing is left to recommended packages). Quick when
# everything is already there.
#   tools/install-deps.sh          install what is missing
#   tools/install-deps.sh --list   print the package set, one a line
set -euo pipefail

# One package a line; a note says what it is for where the name does not.
packages=(
  cmake
  make
  g++
  googletest
  libgtest-dev
  libcli11-dev
  nlohmann-json3-dev
  g++-mingw-w64-x86-64-posix
  g++-mingw-w64-i686-posix
  binutils-mingw-w64-x86-64
  binutils-mingw-w64-i686
  wine
  wine64
  fonts-wine        # Tahoma: Wine draws the dialogs' font "MS Shell Dlg" with it
  fonts-liberation  # Arial, Times New Roman and Courier New metrics for any other face asked for
  xvfb
  xdotool
  x11-utils
  imagemagick
  jq
  time              # /usr/bin/time: peak memory in bench/run.sh
  openssl           # the MD5 reference of bench/run.sh
  x11-xkb-utils     # setxkbmap: the French keymap of the key assignment windows' Wine test
)

if [ "${1:-}" == "--list" ]; then
  printf '%s\n' "${packages[@]}"
  exit 0
fi

installed=$(dpkg-query -W -f='${Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" { print $1 }' || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
