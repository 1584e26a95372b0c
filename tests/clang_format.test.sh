#!/usr/bin/env bash
# The formatting holds itself: every C++ source and header of the tree is as
# clang-format, with the tree's .clang-format, would write it. Skipped (77)
# where clang-format is not installed. To put a file right:
#   clang-format -i FILE
set -u
SRC=${FLEET_SOURCE_DIR:?}
FORMAT=${CLANG_FORMAT:-clang-format}
command -v "$FORMAT" >/dev/null || { echo "clang_format: no clang-format here"; exit 77; }

cd "$SRC" || exit 1
files=()
while IFS= read -r -d '' f; do files+=("$f"); done < <(
  find common ui fleetpanel gaugepatcher cli bench tests tools \
    -type f \( -name '*.cpp' -o -name '*.h' \) -print0 2>/dev/null | sort -z)
[ "${#files[@]}" -gt 0 ] || { echo "FAIL: no C++ file found below $SRC"; exit 1; }

# --dry-run --Werror: one "code should be clang-formatted" error per place,
# naming the file and line; nothing is written.
out=$(printf '%s\0' "${files[@]}" | xargs -0 -P"$(nproc)" -n16 "$FORMAT" --dry-run --Werror 2>&1)
bad=$(printf '%s\n' "$out" | grep -E '^[^ ]+:[0-9]+:[0-9]+: error:' | cut -d: -f1 | sort -u)
if [ -n "$bad" ]; then
  printf '%s\n' "$out" | grep -E ': error:' | head -40
  echo "FAIL: $(printf '%s\n' "$bad" | wc -l) of ${#files[@]} files are not formatted (clang-format -i FILE):"
  printf '  %s\n' $bad
  exit 1
fi
if printf '%s\n' "$out" | grep -q .; then
  printf '%s\n' "$out" | head -20
  echo "FAIL: clang-format could not read every file"
  exit 1
fi
echo "clang_format: ${#files[@]} files, every one formatted"
