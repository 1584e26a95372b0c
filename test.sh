#!/usr/bin/env bash
# Builds everything (Linux, Windows 64-bit and 32-bit) and runs every test.
set -euo pipefail
cd "$(dirname "$0")"

tools/install-deps.sh

cmake --preset windows >/dev/null
cmake --build --preset windows
cmake --preset windows32 >/dev/null
cmake --build --preset windows32
cmake --preset linux -DFLEET_WINDOWS_BIN="$PWD/build/windows" -DFLEET_WINDOWS32_BIN="$PWD/build/windows32" >/dev/null
cmake --build --preset linux

ctest --preset linux -j4
