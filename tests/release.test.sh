#!/usr/bin/env bash
# The release: tools/make-release.sh packs the programs of the Windows builds
# into dist-style zips; each zip is unpacked and checked (its files, the
# guide's pictures, CRLF text files, the configurator within its size budget)
# and every program in it must report the build's version (version resources,
# fleetcli --version) under Wine.
# Skipped (77) without both Windows builds or without Wine.
source "$FLEET_SOURCE_DIR/tests/wine/lib.sh"

if [ -z "${FLEET_WINDOWS32_BIN:-}" ] || [ ! -d "$FLEET_WINDOWS32_BIN" ]; then
  echo "skipped: FLEET_WINDOWS32_BIN is empty (no 32-bit Windows build to pack)"
  exit 77
fi
wine_require_windows_build uiprobe.exe fleetpanel.exe gaugepatcher.exe fleetcli.exe
command -v unzip >/dev/null || { echo "FAIL - unzip is not installed (tools/install-deps.sh installs it)"; exit 1; }
wine_setup release

version=$(sed -n 's/^project([A-Za-z_]* VERSION \([0-9][0-9.]*\) .*/\1/p' "$FLEET_SOURCE_DIR/CMakeLists.txt")
expect_true "the build has a version" test -n "$version"

# The guide's pictures come from the real-window tests; a stand-in picture
# for each one that this run has not taken (the test checks the packing).
shots="$WINE_WORK/shots"
mkdir -p "$shots"
for shot in $(sed -n 's/.*src="guide\/\([^"]*\)".*/\1/p' "$FLEET_SOURCE_DIR/docs/user-guide.html"); do
  if [ -f "$WINE_SHOTS/$shot" ]; then cp "$WINE_SHOTS/$shot" "$shots/"; else "$IM_CONVERT" -size 4x4 xc:gray "$shots/$shot"; fi
done

out="$WINE_WORK/dist"
made=$("$FLEET_SOURCE_DIR/tools/make-release.sh" --no-build --bin64 "$FLEET_WINDOWS_BIN" \
  --bin32 "$FLEET_WINDOWS32_BIN" --shots "$shots" --out "$out" 2>&1)
expect_eq "two zips, named by version and architecture" \
  "$out/Vantor-$version-win64.zip|$out/Vantor-$version-win32.zip|" "$(tr '\n' '|' <<<"$made")"

probe() { wine_probe "$@"; }
for arch in win64 win32; do
  name="Vantor-$version-$arch"
  dir="$WINE_WORK/unpacked-$arch"
  rm -rf "$dir"
  unzip -q "$out/$name.zip" -d "$dir"
  listing=$(cd "$dir/$name" && find . -maxdepth 1 -type f | sed 's,^\./,,' | sort | tr '\n' '|')
  expect_eq "$arch: the zip's files" "CHANGES.txt|LICENSE.txt|User guide.html|fleetcli.exe|fleetpanel.exe|gaugepatcher.exe|" \
    "$listing"
  missing=0
  for shot in $(sed -n 's/.*src="guide\/\([^"]*\)".*/\1/p' "$dir/$name/User guide.html"); do
    [ -s "$dir/$name/guide/$shot" ] || { missing=$((missing + 1)); echo "missing picture $shot"; }
  done
  expect_eq "$arch: every picture of the guide is in the zip" 0 "$missing"
  expect_true "$arch: the guide names the version" grep -q "Vantor companion software $version" "$dir/$name/User guide.html"
  expect_true "$arch: the change list names the version" grep -q "^$version" "$dir/$name/CHANGES.txt"
  expect_true "$arch: text files have Windows line ends" grep -q $'\r$' "$dir/$name/LICENSE.txt"
  machine=$(od -An -tx1 -j "$((0x$(od -An -tx1 -j60 -N4 "$dir/$name/fleetpanel.exe" | awk '{print $4$3$2$1}') + 4))" -N2 \
    "$dir/$name/fleetpanel.exe" | tr -d ' ')
  expect_eq "$arch: fleetpanel.exe is built for it" "$([ $arch = win64 ] && echo 6486 || echo 4c01)" "$machine"
  # The configurator's size budget: its coming windows must fit in it too.
  size=$(stat -c %s "$dir/$name/fleetpanel.exe")
  expect_true "$arch: fleetpanel.exe ($size bytes) is within its budget of 1 MiB" test "$size" -le 1048576
  for exe in fleetpanel.exe gaugepatcher.exe fleetcli.exe; do
    expect_eq "$arch: $exe version resource" "$version.0"$'\t'"$version.0"$'\t'"$version.0" \
      "$(probe version "$(wine_path "$dir/$name/$exe")")"
  done
  levels=$(for exe in fleetpanel.exe gaugepatcher.exe; do
    probe manifest "$(wine_path "$dir/$name/$exe")" | sed -n 's/.*requestedExecutionLevel level="\([A-Za-z]*\)".*/\1/p'
  done | tr '\n' ' ')
  expect_eq "$arch: rights asked for (configurator, installer)" "asInvoker requireAdministrator " "$levels"
done

# fleetcli itself says the version (the 64-bit one here; the 32-bit one needs
# a 32-bit Wine, which the 32-bit real-window tests check for).
expect_eq "fleetcli --version" "fleetcli $version" \
  "$(cd "$WINE_WORK" && timeout 60 wine "$WINE_WORK/unpacked-win64/Vantor-$version-win64/fleetcli.exe" --version | tr -d '\r')"
if host_runs_32bit && [ -x /usr/lib/wine/wine ]; then
  expect_eq "32-bit fleetcli --version" "fleetcli $version" \
    "$(cd "$WINE_WORK" && timeout 60 wine "$WINE_WORK/unpacked-win32/Vantor-$version-win32/fleetcli.exe" --version | tr -d '\r')"
else
  echo "note: the 32-bit fleetcli.exe was not started (no 32-bit Wine on this machine); its version resource was checked"
fi

wine_finish
