#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs each for SECONDS (default 60), a few at a time at the lowest priority.
#   scripts/fuzz.sh [SECONDS] [TARGET...]        (FUZZ_JOBS=N targets at once, default 4)
# Seeds come from res/ and from the saves of a new game; inputs that reach new code are kept in
# build-fuzz/corpus/<target>. A crash, a leak, a timeout or a sanitizer report fails the run and
# leaves the input in build-fuzz/crashes/; make it a regression case under tests/.
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-60}
[ $# -gt 0 ] && shift
dir=build-fuzz
bash scripts/deps.sh
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DVARNO_FUZZ=ON -DVARNO_BENCH=OFF \
  -DVARNO_WERROR=ON >/dev/null
cmake --build "$dir" -j"$(nproc)" --target varno_fuzzers varno varno-save
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  for f in fuzz/fuzz_*.cpp; do targets+=("$(basename "$f" .cpp)"); done
fi

# Seeds, rebuilt on every run from the sample content.
seeds="$dir/seeds"
rm -rf "$seeds" "$dir/logs" && mkdir -p "$seeds" "$dir/corpus" "$dir/crashes" "$dir/logs"
for t in "${targets[@]}"; do mkdir -p "$seeds/$t" "$dir/corpus/$t"; done
cp res/Particle/*.plist res/data/strings.plist "$seeds/fuzz_plist_particle/" 2>/dev/null || true
find res/csb -name '*.csb' -exec cp {} "$seeds/fuzz_layout/" \; 2>/dev/null || true
cp res/actor/*.ExportJson "$seeds/fuzz_armature/" 2>/dev/null || true
cp res/scene/*.tmx "$seeds/fuzz_tmx/" 2>/dev/null || true
cp res/scripts/*.txt "$seeds/fuzz_input_script/" 2>/dev/null || true
cp res/data/system_vip.json res/data/tarpu_chapter.json res/Particle/fire.plist "$seeds/fuzz_xxtea_read/" 2>/dev/null || true
# The battle's tables and the hero's state-machine files as "<file name>\n<JSON>".
named() { for f in "${@:2}"; do { basename "$f"; cat "$f"; } > "$seeds/$1/$(basename "$f")"; done; }
[ -d "$seeds/fuzz_battle_tables" ] && named fuzz_battle_tables res/data/tarpu_*.json
[ -d "$seeds/fuzz_battle_fight" ] && named fuzz_battle_fight res/data/tarpu_*.json
[ -d "$seeds/fuzz_state_machine" ] && named fuzz_state_machine res/data/statemachine/hero_*.json
# The saves of a new game: as stored (save text) and as "<file name>\n<JSON>" (model loading).
game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
"$dir/src/varno" --headless --save-dir "$game" --device-id fuzz-device >/dev/null 2>&1 ||
  echo "fuzz.sh: the new game for the save seeds failed; fuzzing without them" >&2
for f in "$game"/*.json; do
  name=$(basename "$f")
  cp "$f" "$seeds/fuzz_save_text/$name" 2>/dev/null || true
  { printf '%s\n' "$name"; "$dir/tools/varno-save" decode --device-id fuzz-device "$f"; } \
    > "$seeds/fuzz_model_saves/$name" 2>/dev/null || true
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
run() {
  local t=$1
  nice -n 19 "$dir/fuzz/$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$dir/crashes/$t-" "$dir/corpus/$t" "$seeds/$t" > "$dir/logs/$t.log" 2>&1
}
failed=0
jobs_max=${FUZZ_JOBS:-4}
pids=() names=()
for t in "${targets[@]}"; do
  run "$t" & pids+=($!) names+=("$t")
  while [ "$(jobs -rp | wc -l)" -ge "$jobs_max" ]; do sleep 1; done
done
for i in "${!pids[@]}"; do
  t=${names[$i]}
  if wait "${pids[$i]}"; then status=ok; else status=FAILED failed=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: [0-9]*' "$dir/logs/$t.log" | grep -o '[0-9]*$' || echo "?")
  echo "$t: $status, $runs runs in $secs s (log $dir/logs/$t.log)"
  [ "$status" = ok ] || grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$dir/logs/$t.log" | head -5
done
exit $failed
