#!/usr/bin/env bash
# Times whole vizuraz-batch runs of a default and a heavy setting with the search grids and with
# full scans (VIZURAZ_FULL_SCANS=1), checks that both write the same files, and prints the ratios.
# Usage: bench/search_speed.sh [BUILD_DIR] [SEED]   (REPEAT=N runs of each, best kept; default 3)
set -euo pipefail
BUILD=${1:-build}
SEED=${2:-7}
BATCH="$BUILD/vizuraz-batch"
[ -x "$BATCH" ] || { echo "no $BATCH: build first" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

HEAVY="nVizuraz=500 fSimEnd=200 nLength=3000 nWidth=3000 nLNGSmall=70 nLNGMedium=35 nLNGLarge=20
nSHTSmall=180 nSHTMedium=150 nSHTLarge=110 nSTRSmall=180 nSTRMedium=145 nSTRLarge=110"

REPEAT=${REPEAT:-3}

# Runs one setting; prints the best wall time of REPEAT runs (the machine is shared) and the
# peak memory, as "seconds peak_kib".
run_one() { # name mode args...
  local name=$1 mode=$2; shift 2
  local out="$WORK/$name-$mode"
  mkdir -p "$out"
  local env=()
  [ "$mode" = scan ] && env=(VIZURAZ_FULL_SCANS=1)
  local TIMEFORMAT=%3R kib
  # Peak memory from one run, wall time (to the millisecond) from REPEAT more.
  /usr/bin/time -f "%M" -o "$out.mem" env "${env[@]}" "$BATCH" --quiet --seed "$SEED" --out "$out" "$@" bGraphics=0
  kib=$(tail -1 "$out.mem")
  for _ in $(seq "$REPEAT"); do
    { time env "${env[@]}" "$BATCH" --quiet --seed "$SEED" --out "$out" "$@" bGraphics=0; } 2>> "$out.time"
  done
  echo "$(sort -n "$out.time" | head -1) $kib"
}

compare() { # name
  local a="$WORK/$1-grid" b="$WORK/$1-scan" f
  for f in "$a"/*Population*.txt "$a"/*Individuals*.txt; do
    if ! cmp -s "$f" "$b/$(basename "$f")"; then
      echo "MISMATCH in $(basename "$f") for $1" >&2; return 1
    fi
  done
}

printf '%-8s %10s %10s %8s %12s %12s %8s\n' setting grid_s scan_s speedup grid_KiB scan_KiB mem
for setting in default heavy; do
  args=()
  [ "$setting" = heavy ] && read -r -a args <<< "$(echo $HEAVY)"
  read -r gs gm < <(run_one "$setting" grid "${args[@]}")
  read -r ss sm < <(run_one "$setting" scan "${args[@]}")
  compare "$setting"
  awk -v n="$setting" -v gs="$gs" -v ss="$ss" -v gm="$gm" -v sm="$sm" \
    'BEGIN { printf "%-8s %10s %10s %8.1f %12s %12s %8.2f\n", n, gs, ss, ss / gs, gm, sm, gm / sm }'
done
