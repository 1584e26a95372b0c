#!/usr/bin/env bash
# The naming style holds itself: clang-tidy, with the tree's .clang-tidy (and
# tests/.clang-tidy for the GoogleTest fixtures), finds no name off the style
# in any source file this build compiles. Skipped (77) where clang-tidy is not
# installed or the build is not one clang-tidy can read (the Windows
# cross-builds: their compile commands are mingw-w64's).
set -u
SRC=${FLEET_SOURCE_DIR:?}
BIN=${FLEET_BINARY_DIR:?}
TIDY=${CLANG_TIDY:-clang-tidy}
# Folders (below the source tree) to leave out, separated by blanks.
EXCLUDE=${FLEET_TIDY_EXCLUDE-}

command -v "$TIDY" >/dev/null || { echo "clang_tidy_naming: no clang-tidy here"; exit 77; }
db="$BIN/compile_commands.json"
[ -f "$db" ] || { echo "clang_tidy_naming: no compile_commands.json in $BIN"; exit 77; }
if grep -q 'mingw' "$db"; then echo "clang_tidy_naming: a Windows cross-build; run it in the Linux build"; exit 77; fi
command -v jq >/dev/null || { echo "clang_tidy_naming: jq is needed to read $db"; exit 77; }

files=()
while IFS= read -r f; do
  case "$f" in "$SRC"/*) ;; *) continue ;; esac  # generated files of the build folder
  rel=${f#"$SRC"/}
  case "$rel" in build/*) continue ;; esac
  skip=0
  for e in $EXCLUDE; do case "$rel" in "$e"*) skip=1 ;; esac; done
  [ "$skip" = 0 ] && files+=("$f")
done < <(jq -r '.[].file' "$db" | sort -u)
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no source file found in $db"; exit 1; }

out=$(printf '%s\0' "${files[@]}" | xargs -0 -P4 -n8 "$TIDY" -p "$BIN" --quiet 2>/dev/null)
found=$(printf '%s\n' "$out" | grep 'warning: .*\[readability-identifier-naming\]' | sort -u)
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "FAIL: $(printf '%s\n' "$found" | wc -l) name(s) off the style in ${#files[@]} files"
  exit 1
fi
echo "clang_tidy_naming: ${#files[@]} files, every name in style"
