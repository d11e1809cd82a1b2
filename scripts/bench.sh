#!/usr/bin/env bash
# Runs the benchmarks with repetitions and writes their figures, one file per area, under
# bench/figures/ (median and spread of each, with the date, the machine and its load).
#   scripts/bench.sh [REGEX]     only the benchmark programs whose name matches REGEX
#   VARNO_BENCH_REPETITIONS=N    repetitions (10)
#   VARNO_BENCH_NO_BUILD=1       use build/ as it is
# Builds build/ (RelWithDebInfo, as ./test does) first. Figures hold for the machine as it was:
# the load average is written beside them.
set -euo pipefail
cd "$(dirname "$0")/.."
filter="${1:-.}"
reps="${VARNO_BENCH_REPETITIONS:-10}"
if [ -z "${VARNO_BENCH_NO_BUILD:-}" ]; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_WERROR=ON >/dev/null
  cmake --build build -j"$(nproc)" >/dev/null
fi
mkdir -p bench/figures
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

# run NAME FILE [ENV...]: one program's JSON, repetitions and aggregates only.
run() {
  local name=$1 file=$2
  shift 2
  echo "bench.sh: $name $*" >&2
  env "$@" VARNO_RES="$PWD/res" "build/bench/$name" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json >"$out/$file" 2>/dev/null
}

for prog in build/bench/bench_*; do
  name=$(basename "$prog")
  [[ $name =~ $filter ]] || continue
  if [ "$name" = bench_core_cipher ]; then
    # The cipher against its peers: the table path and the hardware path against OpenSSL's
    # generic code, the hardware path against OpenSSL's AES-NI code.
    run "$name" "$name.table.json" VARNO_AES=table
    run "$name" "$name.hardware.json"
    run "$name" "$name.ni.json" VARNO_OPENSSL=ni
  else
    run "$name" "$name.json"
  fi
done

load=$(cut -d' ' -f1-3 /proc/loadavg)
/usr/bin/python3 - "$out" "$load" "$reps" <<'PY'
import json, os, subprocess, sys, datetime, glob
out, load, reps = sys.argv[1], sys.argv[2], sys.argv[3]
model = next((l.split(":", 1)[1].strip() for l in open("/proc/cpuinfo") if l.startswith("model name")), "?")
cores = os.cpu_count()
commit = subprocess.run(["git", "rev-parse", "--short", "HEAD"], capture_output=True, text=True).stdout.strip()
date = datetime.datetime.utcnow().strftime("%Y-%m-%d %H:%M UTC")
files = {}
for path in sorted(glob.glob(os.path.join(out, "*.json"))):
    base = os.path.basename(path)[: -len(".json")]
    prog = base.split(".")[0]
    variant = base[len(prog) + 1:] if "." in base else ""
    try:
        data = json.load(open(path))
    except ValueError:
        continue
    files.setdefault(prog, []).append((variant, data))

def fmt_time(ns):
    for unit, scale in (("s", 1e9), ("ms", 1e6), ("µs", 1e3)):
        if ns >= scale:
            return f"{ns / scale:.3g} {unit}"
    return f"{ns:.3g} ns"

for prog, runs in files.items():
    area = prog[len("bench_"):]
    lines = [f"# {area}", "",
             f"`build/bench/{prog}`, {reps} repetitions, written by `scripts/bench.sh` on {date} at commit {commit}:",
             f"{model}, {cores} cores, load average {load} (1, 5, 15 min) when the run ended.",
             "Median CPU time per iteration, and the spread as the coefficient of variation of the repetitions.", ""]
    for variant, data in runs:
        if variant:
            lines += [f"## {variant}", ""]
        rows = {}
        for b in data.get("benchmarks", []):
            name = b.get("run_name", b["name"])
            rows.setdefault(name, {})[b.get("aggregate_name", "")] = b
        lines += ["| benchmark | median | spread | counters (median) |", "|---|---|---|---|"]
        for name, aggs in rows.items():
            med = aggs.get("median")
            cv = aggs.get("cv")
            if not med:
                continue
            scale = {"ns": 1, "us": 1e3, "ms": 1e6, "s": 1e9}[med.get("time_unit", "ns")]
            t = fmt_time(med["cpu_time"] * scale)
            spread = f"{cv['cpu_time'] * 100:.1f} %" if cv else "-"
            skip = {"name", "run_name", "run_type", "aggregate_name", "aggregate_unit", "repetitions", "threads",
                    "iterations", "real_time", "cpu_time", "time_unit", "family_index",
                    "per_family_instance_index", "repetition_index", "label"}
            counters = ", ".join(f"{k} {v:.4g}" for k, v in med.items() if k not in skip and isinstance(v, (int, float)))
            label = med.get("label", "")
            if label:
                counters = (label + "; " + counters) if counters else label
            lines.append(f"| {name} | {t} | {spread} | {counters} |")
        lines.append("")
    path = f"bench/figures/{area}.md"
    # A hand-written part below the marker (targets, comments) is kept across runs.
    kept = ""
    if os.path.exists(path):
        old = open(path).read()
        marker = "<!-- notes -->"
        if marker in old:
            kept = old[old.index(marker):]
    open(path, "w").write("\n".join(lines) + ("\n" + kept if kept else ""))
    print(f"bench.sh: wrote {path}")
PY
