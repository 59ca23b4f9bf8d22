#!/usr/bin/env bash
# Times an 8-run sweep with vizuraz-sweep run --jobs 1 and --jobs 2 (whole runs, wall time, best
# of REPEAT), checks that both write the same run folders, and prints the speed-up. The target
# is 1.6 or more on two free cores; on a shared machine other work shows in the figure.
# Usage: bench/sweep_jobs.sh [BUILD_DIR]   (REPEAT=N, default 2)
set -euo pipefail
BUILD=$(cd "${1:-build}" && pwd)
SWEEP="$BUILD/vizuraz-sweep"
[ -x "$SWEEP" ] || { echo "no $SWEEP: build first" >&2; exit 1; }
. "$(dirname "${BASH_SOURCE[0]}")/../tests/scripts/lib.sh" # undated
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
REPEAT=${REPEAT:-2}

# Eight runs of about two seconds each: long enough that starting processes does not count.
cat >"$WORK/bench.toml" <<'TOML'
name = "Bench"
seed = 17
repetitions = 4
[settings]
nVizuraz = 250
fSimEnd = 200
bIndividualData = false
[vary]
bMateRed = [false, true]
TOML

best() { # best JOBS: the best wall time of REPEAT sweeps, seconds
  local jobs=$1 t b=""
  for i in $(seq "$REPEAT"); do
    rm -rf "$WORK/j$jobs"
    local start end
    start=$(date +%s.%N)
    "$SWEEP" run "$WORK/bench.toml" --out "$WORK/j$jobs" --jobs "$jobs" --quiet >/dev/null 2>&1
    end=$(date +%s.%N)
    t=$(awk -v a="$start" -v b="$end" 'BEGIN { print b - a }')
    if [ -z "$b" ] || awk -v t="$t" -v b="$b" 'BEGIN { exit !(t < b) }'; then b=$t; fi
  done
  printf '%.3f' "$b"
}

load=$(cut -d' ' -f1-3 /proc/loadavg)
one=$(best 1)
two=$(best 2)
for d in "$WORK/j1"/run-*; do
  for f in "$d"/*; do
    cmp -s <(undated "$f") <(undated "$WORK/j2/${d##*/}/${f##*/}") || { echo "DIFFERENT FILES: ${f#$WORK/j1/}"; exit 1; }
  done
done
ratio=$(awk -v a="$one" -v b="$two" 'BEGIN { print a / b }')
printf 'sweep of 8 runs on %s cores: --jobs 1 %.2f s, --jobs 2 %.2f s, speed-up %.2f (target >= 1.6)\n' \
  "$(nproc)" "$one" "$two" "$ratio"
echo "load average before: $load; after: $(cut -d' ' -f1-3 /proc/loadavg) (other work on the machine lowers the speed-up)"
