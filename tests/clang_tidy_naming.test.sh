#!/usr/bin/env bash
# The naming style holds itself: clang-tidy, with the tree's .clang-tidy (and
# tests/.clang-tidy for the GoogleTest fixtures), finds no name off the style
# in any source file the Linux build compiles, nor in the Windows-only sources
# the Windows build compiles (read through a copy of its compile commands
# without the link-time options clang does not take). Skipped (77) where
# clang-tidy is not installed or the build is not one clang-tidy can read (run
# it in the Linux build; FLEET_WINDOWS_BIN names the Windows build, if any).
#
# The files are checked in parallel, one clang-tidy per processor. A file that
# passed is remembered, as a compiler cache remembers an object, under a key
# made of everything its check depends on: clang-tidy's version, the two
# .clang-tidy files, the file's compile command (with the source and build
# folders' own paths taken out, so that another checkout of the same tree
# finds it), the file itself and every header of the tree and of the builds'
# generated folders. A later run checks again only what may have changed. The
# keys are kept in FLEET_TIDY_CACHE (default: the user's cache folder, else the
# build folder); those unused for 30 days are removed, and FLEET_TIDY_FRESH=1
# forgets them all.
set -u
SRC=${FLEET_SOURCE_DIR:?}
BIN=${FLEET_BINARY_DIR:?}
WINBIN=${FLEET_WINDOWS_BIN-}
# The newer clang-tidy tools/install-deps.sh installs checks faster (it
# leaves the system headers' declarations alone); any other reads the same rules.
if [ -n "${CLANG_TIDY-}" ]; then TIDY=$CLANG_TIDY
elif command -v clang-tidy-22 >/dev/null; then TIDY=clang-tidy-22
else TIDY=clang-tidy; fi
# Folders (below the source tree) to leave out, separated by blanks.
EXCLUDE=${FLEET_TIDY_EXCLUDE-}

command -v "$TIDY" >/dev/null || { echo "clang_tidy_naming: no clang-tidy here"; exit 77; }
db="$BIN/compile_commands.json"
[ -f "$db" ] || { echo "clang_tidy_naming: no compile_commands.json in $BIN"; exit 77; }
if grep -q 'mingw' "$db"; then echo "clang_tidy_naming: a Windows cross-build; run it in the Linux build"; exit 77; fi
command -v jq >/dev/null || { echo "clang_tidy_naming: jq is needed to read $db"; exit 77; }

work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
passed=${FLEET_TIDY_CACHE:-${XDG_CACHE_HOME:-${HOME:-/tmp}/.cache}/fleet-naming-passed}
[ "${FLEET_TIDY_FRESH-}" = 1 ] && rm -rf "$passed"
# Where the user has no cache folder to write in, the build folder keeps them.
if ! mkdir -p "$passed" 2>/dev/null || [ ! -w "$passed" ]; then passed="$BIN/naming-passed"; fi
mkdir -p "$passed" "$work/linux" "$work/windows" || exit 1
find "$passed" -type f -mtime +30 -delete 2>/dev/null
cp "$db" "$work/linux/compile_commands.json" || exit 1
if [ -n "$WINBIN" ] && [ -f "$WINBIN/compile_commands.json" ]; then
  jq '[.[] | if .command then .command |= gsub(" -flto[^ ]*"; "") else .arguments |= map(select(startswith("-flto") | not)) end]' \
    "$WINBIN/compile_commands.json" > "$work/windows/compile_commands.json" || exit 1
else
  echo '[]' > "$work/windows/compile_commands.json"
fi

# Each source of the tree once, with the build that reads it: the Linux build
# where it compiles the file, the Windows build for the rest.
declare -A dbOf
for build in windows linux; do
  while IFS= read -r f; do
    case "$f" in "$SRC"/*) ;; *) continue ;; esac  # generated files of the build folder
    rel=${f#"$SRC"/}
    case "$rel" in build/*) continue ;; esac
    skip=0
    for e in $EXCLUDE; do case "$rel" in "$e"*) skip=1 ;; esac; done
    [ "$skip" = 0 ] && dbOf[$f]=$build
  done < <(jq -r '.[].file' "$work/$build/compile_commands.json")
done
mapfile -t files < <(printf '%s\n' "${!dbOf[@]}" | sort)
[ "${#files[@]}" -gt 0 ] && [ -n "${files[0]}" ] || { echo "FAIL: no source file found in $db"; exit 1; }

# What every file's check depends on besides the file and its command.
common=$(
  {
    "$TIDY" --version
    cat "$SRC/.clang-tidy" "$SRC/tests/.clang-tidy" 2>/dev/null
    # Named below their folders, so that the key holds no checkout's path.
    (cd "$SRC" && find . -path ./build -prune -o -type f -name '*.h' -print0 | sort -z | xargs -0 -r sha256sum)
    # A generated header may hold the build's own path (the stand-in's):
    # taken out as from the commands.
    for b in "$BIN" ${WINBIN:+"$WINBIN"}; do
      (cd "$b" && find . -type d -name generated -prune -exec find {} -type f -name '*.h' -print0 \; | sort -z |
        xargs -0 -r awk -v bin="$b" -v src="$SRC" '
          function without(text, path, token) {
            while ((i = index(text, path)) > 0) text = substr(text, 1, i - 1) token substr(text, i + length(path))
            return text
          }
          FNR == 1 { print FILENAME }
          { print without(without($0, bin, "<build>"), src, "<source>") }')
    done
  } | sha256sum | cut -d' ' -f1)
# Each file's key, made without a process per file: the hashes of all the
# files and of all their compile commands are taken in two calls.
for build in linux windows; do
  jq -r --arg b "$build" '.[] | [$b, .file, (.command // (.arguments | join(" ")))] | @tsv' \
    "$work/$build/compile_commands.json"
done | sort -u |
  awk -F'\t' -v dir="$work" -v src="$SRC" -v bin="$BIN" -v winbin="$WINBIN" '
    function without(text, path, token) {
      if (path == "") return text
      while ((i = index(text, path)) > 0) text = substr(text, 1, i - 1) token substr(text, i + length(path))
      return text
    }
    { f = dir "/" NR ".cmd"
      print without(without(without($3, bin, "<build>"), winbin, "<windows build>"), src, "<source>") > f
      close(f); print $1 "\t" $2 "\t" f }' > "$work/commands"
declare -A commandOf sumOf
while IFS=$'\t' read -r b f c; do [ "${dbOf[$f]-}" = "$b" ] && commandOf[$f]=$c; done < "$work/commands"
while read -r sum f; do sumOf[$f]=$sum; done < <(
  sha256sum "${files[@]}"
  cut -f3 "$work/commands" | xargs -r sha256sum)

todo=()
known=()
declare -A keyOf
for f in "${files[@]}"; do
  commandSum=${sumOf[${commandOf[$f]-}]-none}
  keyOf[$f]=${common:0:24}-${sumOf[$f]:0:24}-${commandSum:0:24}
  if [ -e "$passed/${keyOf[$f]}" ]; then known+=("$passed/${keyOf[$f]}"); else todo+=("$f"); fi
done
# What was found again stays another 30 days.
[ "${#known[@]}" -gt 0 ] && touch "${known[@]}"

if [ "${#todo[@]}" -gt 0 ]; then
  # One clang-tidy per file, so that each file's findings are known apart.
  export TIDY work
  for f in "${todo[@]}"; do printf '%s\t%s\0' "${dbOf[$f]}" "$f"; done |
    xargs -0 -P"$(nproc)" -n1 bash -c '
      build=${1%%	*} file=${1#*	}
      out="$work/$(printf %s "$file" | sha256sum | cut -c1-16).out"
      "$TIDY" -p "$work/$build" --quiet "$file" > "$out" 2>/dev/null
      echo "$?" > "$out.rc"' _
fi

found=""
for f in "${todo[@]}"; do
  out="$work/$(printf %s "$f" | sha256sum | cut -c1-16).out"
  names=$(grep 'warning: .*\[readability-identifier-naming\]' "$out" 2>/dev/null)
  if [ -n "$names" ]; then
    found+="$names"$'\n'
  elif [ "$(cat "$out.rc" 2>/dev/null)" != 0 ]; then
    # clang-tidy could not read the file (a compile error): nothing was checked.
    found+="$f: clang-tidy failed: $(grep -m3 'error:' "$out")"$'\n'
  else
    touch "$passed/${keyOf[$f]}"
  fi
done
found=$(printf '%s' "$found" | sort -u)
if [ -n "$found" ]; then
  printf '%s\n' "$found"
  echo "FAIL: $(printf '%s\n' "$found" | wc -l) finding(s) in ${#files[@]} files"
  exit 1
fi
windows=$(printf '%s\n' "${dbOf[@]}" | grep -c windows)
echo "clang_tidy_naming: ${#files[@]} files ($windows through the Windows build;" \
  "$((${#files[@]} - ${#todo[@]})) unchanged since they passed), every name in style ($TIDY)"
