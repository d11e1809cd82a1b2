#!/usr/bin/env bash
# Takes the screenshots of docs/screenshots/: every script there (*.txt) played by the headless
# program on a fresh copy of the same save (docs/screenshots/save.lines: one save file a line, its
# name then its JSON; every hall function open), with the same seed and clock, each `shot` line
# one picture.
#
#   scripts/screenshots.sh            builds the program, retakes the pictures in docs/screenshots/
#   scripts/screenshots.sh DIR        the same into DIR (the comparison test takes them there)
#
# VARNO_PROGRAM and VARNO_SAVE_TOOL name the program and build/tools/varno-save to use instead
# of building them in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/screenshots}
program=${VARNO_PROGRAM:-}
tool=${VARNO_SAVE_TOOL:-}
if [ -z "$program" ] || [ -z "$tool" ]; then
  [ -d build ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build build -j"$(nproc)" --target varno varno-save >/dev/null
  program=${program:-build/src/varno}
  tool=${tool:-build/tools/varno-save}
fi
device=screenshots
mkdir -p "$out"
rm -f "$out"/*.png  # a shot the scripts no longer take goes too
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for script in docs/screenshots/*.txt; do
  save="$work/$(basename "$script" .txt)"
  mkdir -p "$save"
  while read -r name json; do
    case "$name" in '' | '#'*) continue ;; esac
    printf '%s\n' "$json" >"$work/plain.json"
    "$tool" encode --device-id "$device" "$work/plain.json" >"$save/$name"
  done <docs/screenshots/save.lines
  if ! "$program" --headless --seed 7 --clock 1767225600 --device-id "$device" --save-dir "$save" \
       --script "$script" --shots-dir "$out" >"$work/$(basename "$script" .txt).log" 2>&1; then
    echo "screenshots.sh: $script failed:" >&2
    grep -E 'no visible node|not dispatched|^varno:' "$work/$(basename "$script" .txt).log" >&2 || true
    status=1
  elif grep -E 'no visible node' "$work/$(basename "$script" .txt).log" >&2; then
    echo "screenshots.sh: $script missed a widget (the lines above)" >&2
    status=1
  fi
done
exit $status
