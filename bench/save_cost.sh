#!/usr/bin/env bash
# save_cost.sh: what keeping the files on disk up to date costs a run: whole vizuraz-batch runs
# timed with the periodic saves (individual rows at every output time, population files rewritten
# and synced every two seconds) and without them (VIZURAZ_PERIODIC_SAVES=0, files written at the
# end only), the two in turn for several rounds, and checks that both ways write the same files.
# Prints the median wall time of each way, and the cost in percent three ways: from the median
# wall times, from the best wall times, and from the median processor time (user + system). On a
# shared machine other programs' load moves single wall times by tens of percent; the processor
# time hardly moves, so the budget is checked on it. (It leaves out the waits for the disk's
# syncs, which the wall times hold.)
# Usage: bench/save_cost.sh [BUILD_DIR] [SEED]
#   ROUNDS=N runs of each way per setting (default: 31 of the short default run, whose timings
#   are the noisiest, 9 of heavy, 5 of long); BUDGET=P percent allowed (default 3);
#   SETTINGS="default heavy long" the settings to time (long: 6000 output times to rewrite, the
#   largest files); the output goes under TMPDIR (a real disk: on a RAM disk the syncs cost nothing).
set -euo pipefail
BUILD=${1:-build}
SEED=${2:-7}
BATCH="$BUILD/vizuraz-batch"
[ -x "$BATCH" ] || { echo "no $BATCH: build first" >&2; exit 1; }
BUDGET=${BUDGET:-3}
SETTINGS=${SETTINGS:-default heavy long}
WORK=$(mktemp -d "${TMPDIR:-/tmp}/vz-save-cost.XXXXXX")
trap '[ -n "${KEEP:-}" ] && echo "kept $WORK" >&2 || rm -rf "$WORK"' EXIT

HEAVY="nVizuraz=500 fSimEnd=200 nLength=3000 nWidth=3000 nLNGSmall=70 nLNGMedium=35 nLNGLarge=20
nSHTSmall=180 nSHTMedium=150 nSHTLarge=110 nSTRSmall=180 nSTRMedium=145 nSTRLarge=110"
# Many rewrites of a large population file: 3 replicates of 2000 output times.
LONG="nOutputStep=1 fSimEnd=2000 nReplicates=3"

# One timed run; appends "wall processor" in seconds to WORK/NAME-WAY.time.
run_once() { # name way(on|off) args...
  local name=$1 way=$2; shift 2
  local out="$WORK/$name-$way" saves=1
  [ "$way" = off ] && saves=0
  rm -rf "$out"
  /usr/bin/time -f "%e %U %S" -o "$WORK/time" \
    env VIZURAZ_PERIODIC_SAVES=$saves "$BATCH" --quiet --seed "$SEED" --out "$out" "$@" bGraphics=0
  awk '{ printf "%s %.2f\n", $1, $2 + $3 }' "$WORK/time" >> "$WORK/$name-$way.time"
}

# Median and least of column COLUMN of FILE.
median() { cut -d' ' -f"$2" "$1" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
least() { cut -d' ' -f"$2" "$1" | sort -g | head -1; }
percent() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.1f", (a - b) / b * 100 }'; }

# The files of both ways agree, their date lines aside: the saves change when, not what, is written.
same_files() { # name
  local f
  for f in "$WORK/$1-on"/*; do
    if ! cmp -s <(sed -E 's/(Date and Time: ).*/\1/' "$f") \
                <(sed -E 's/(Date and Time: ).*/\1/' "$WORK/$1-off/${f##*/}"); then
      echo "MISMATCH in ${f##*/} for $1" >&2; return 1
    fi
  done
}

status=0
printf '%-8s %6s %9s %9s %9s %9s %9s\n' setting rounds saves_s end_s cost_med% cost_best% cost_cpu%
for setting in $SETTINGS; do
  args=()
  case $setting in
    default) rounds=${ROUNDS:-31} ;;
    heavy) rounds=${ROUNDS:-9}; read -r -a args <<< "$(echo $HEAVY)" ;;
    long) rounds=${ROUNDS:-5}; read -r -a args <<< "$LONG" ;;
    *) echo "unknown setting: $setting" >&2; exit 2 ;;
  esac
  # The two ways in turn, the first alternating, so that the machine's load falls on both alike.
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 1 ]; then
      run_once "$setting" on "${args[@]}"; run_once "$setting" off "${args[@]}"
    else
      run_once "$setting" off "${args[@]}"; run_once "$setting" on "${args[@]}"
    fi
  done
  same_files "$setting" || status=1
  t_on="$WORK/$setting-on.time" t_off="$WORK/$setting-off.time"
  on=$(median "$t_on" 1) off=$(median "$t_off" 1)
  cost=$(percent "$(median "$t_on" 2)" "$(median "$t_off" 2)")
  printf '%-8s %6s %9s %9s %9s %9s %9s\n' "$setting" "$rounds" "$on" "$off" "$(percent "$on" "$off")" \
    "$(percent "$(least "$t_on" 1)" "$(least "$t_off" 1)")" "$cost"
  if awk -v c="$cost" -v l="$BUDGET" 'BEGIN { exit !(c > l) }'; then
    echo "OVER BUDGET: $setting costs $cost % (budget $BUDGET %)" >&2
    status=1
  fi
done
exit $status
