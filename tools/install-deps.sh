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
  zip               # tools/make-release.sh packs the release
  unzip             # the release test unpacks it
  librsvg2-bin      # rsvg-convert: tools/art/render.sh draws the pictures from their sources
  clang-tidy        # the naming check, tests/clang_tidy_naming.test.sh (any clang-tidy reads the rules)
  clang-tidy-22     # ... and this one checks them faster (it leaves the system headers out)
  clang-format      # the formatting check, tests/clang_format.test.sh
)

# The 32-bit Wine of the 32-bit programs' real-window tests (i386 packages).
# Installed only where the kernel runs 32-bit programs: elsewhere a 32-bit
# Wine cannot start, and Debian's wine command would pick it over the 64-bit
# one and fail. Those tests then report themselves skipped.
packages32=(
  wine32:i386
  libwine:i386
)

source "$(dirname "$0")/wine-common.sh"
with32=0
if [ "$(dpkg --print-architecture)" = amd64 ] && host_runs_32bit; then with32=1; fi

if [ "${1:-}" == "--list" ]; then
  printf '%s\n' "${packages[@]}"
  [ "$with32" = 1 ] && printf '%s\n' "${packages32[@]}"
  exit 0
fi

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
if [ "$with32" = 1 ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    echo "Adding the i386 architecture (32-bit Wine)"
    $sudo dpkg --add-architecture i386
  fi
  packages+=("${packages32[@]}")
fi

installed=$(dpkg-query -W -f='${binary:Package} ${Status}\n' "${packages[@]}" 2>/dev/null |
  awk '$NF == "installed" { print $1 }' | sed "s/:$(dpkg --print-architecture)\$//" || true)
missing=()
for p in "${packages[@]}"; do
  grep -qxF "$p" <<<"$installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
