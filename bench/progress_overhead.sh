#!/usr/bin/env bash
# Times the same headless run with the progress window (progress-run, under a private Xvfb) and
# without it (vizuraz-batch), checks that both write the same files, and prints the overhead.
# The window's budget is 2 % over vizuraz-batch, in median processor time and median wall time.
# Usage: bench/progress_overhead.sh [BUILD_DIR] [SEED] [ROUNDS]
set -euo pipefail
BUILD=${1:-build}
SEED=${2:-7}
ROUNDS=${3:-5}
BATCH="$BUILD/vizuraz-batch"
RUN="$BUILD/progress-run"
for p in "$BATCH" "$RUN"; do
  [ -x "$p" ] || { echo "no $p: build first" >&2; exit 1; }
  # Both must hold the same model code, or the comparison measures two versions of the model.
  [ "$p" -nt "$BUILD/libvizuraz_core.a" ] || { echo "$p is older than the model library: rebuild it" >&2; exit 1; }
done
WORK=$(mktemp -d)
. tests/xvfb.sh
. tests/scripts/lib.sh # undated
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
start_xvfb "$WORK/display" || { echo "FAIL: Xvfb did not start"; exit 1; }

# A run of several seconds: long enough that start-up does not count, with every file on.
SETTINGS=${SETTINGS:-"sFilename=Bench fSimEnd=1000 nReplicates=2 nOutputStep=10 bTrialPopData=1 bTrialPopDataCV=1 bInfoFile=1 bIndividualData=1"}

# CPU seconds the X server has used so far (its share of the window's cost).
xserver_cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f\n", ($14 + $15) / hz }' "/proc/$XVFB_PID/stat"; }

# Runs one program once; prints "wall cpu" seconds, cpu = its user + system time (+ the X server's
# for the window), which a loaded machine disturbs far less than the wall clock.
time_one() { # batch|window out
  local out=$2 x0 x1 t
  rm -rf "$out"; mkdir -p "$out"
  x0=$(xserver_cpu)
  TIMEFORMAT='%R %U %S'
  if [ "$1" = batch ]; then
    # shellcheck disable=SC2086
    t=$( { time "$BATCH" --quiet --seed "$SEED" --out "$out" $SETTINGS 2>/dev/null ; } 2>&1 )
  else
    # shellcheck disable=SC2086
    t=$( { time "$RUN" "$SEED" "$out" $SETTINGS 2>/dev/null ; } 2>&1 )
  fi
  x1=$(xserver_cpu)
  [ "$1" = batch ] && x1=$x0
  echo "$t $x0 $x1" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 + ($5 - $4) }'
}

# The machine's load: other programs disturb the figures, the wall times most.
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

# Alternates the two programs so that load on the machine falls on both alike.
bw=(); bc=(); ww=(); wc=()
for r in $(seq "$ROUNDS"); do
  read -r w c <<<"$(time_one batch "$WORK/batch")"; bw+=("$w"); bc+=("$c")
  read -r w c <<<"$(time_one window "$WORK/window")"; ww+=("$w"); wc+=("$c")
  printf 'round %d: vizuraz-batch %6.3f s wall %6.3f s cpu; with the window %6.3f s wall %6.3f s cpu\n' \
    "$r" "${bw[-1]}" "${bc[-1]}" "${ww[-1]}" "${wc[-1]}"
done

# The window must not change the run: the same files, byte for byte apart from the dates.
same=yes
[ -n "$(ls "$WORK/batch")" ] || { echo "FAIL: vizuraz-batch wrote no files (bad SETTINGS?)"; exit 1; }
[ "$(ls "$WORK/batch")" = "$(ls "$WORK/window")" ] || { echo "the two runs wrote different files"; same=no; }
for f in "$WORK/batch"/*; do
  b=$(basename "$f")
  cmp -s <(undated "$f") <(undated "$WORK/window/$b") || { echo "differs: $b"; same=no; }
done
echo "same files with and without the window: $same"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
overhead() { awk -v w="$2" -v b="$1" 'BEGIN { printf "%.2f", (w - b) / b * 100 }'; }
# The window's own share measured inside one run: its creation, every update and key test.
mkdir -p "$WORK/account"
# shellcheck disable=SC2086
"$RUN" --account "$SEED" "$WORK/account" $SETTINGS 2>&1 | grep '^progress-run: toolkit'
# What the window costs whatever the length of the run (loading the toolkit, its theme and fonts,
# opening and closing the window): the same pair of programs on a run of one clock unit (100 steps).
fb=(); fw=()
SETTINGS="$SETTINGS fSimEnd=1 nOutputStep=1 nReplicates=1"
for r in $(seq "$ROUNDS"); do
  read -r w c <<<"$(time_one batch "$WORK/batch")"; fb+=("$c")
  read -r w c <<<"$(time_one window "$WORK/window")"; fw+=("$c")
done

least() { printf '%s\n' "$@" | sort -g | head -1; }
mbw=$(median "${bw[@]}"); mww=$(median "${ww[@]}"); mbc=$(median "${bc[@]}"); mwc=$(median "${wc[@]}")
lbc=$(least "${bc[@]}"); lwc=$(least "${wc[@]}")
ow=$(overhead "$mbw" "$mww"); oc=$(overhead "$mbc" "$mwc")
printf 'median wall: vizuraz-batch %.3f s, with the window %.3f s: overhead %s %% (budget 2 %%)\n' "$mbw" "$mww" "$ow"
printf 'median cpu:  vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %% (budget 2 %%)\n' "$mbc" "$mwc" "$oc"
# The least CPU time of each is the one least disturbed by other work on the machine.
printf 'least cpu:   vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %%\n' "$lbc" "$lwc" "$(overhead "$lbc" "$lwc")"
# The same run of vizuraz-batch alone varies from round to round with the load of other programs;
# when that spread is larger than the budget, five rounds cannot tell whether the budget is met.
spread=$(printf '%s\n' "${bc[@]}" | sort -g | awk -v m="$mbc" '{a[NR]=$1} END {printf "%.1f", (a[NR] - a[1]) / m * 100}')
echo "vizuraz-batch's processor time varied by $spread % between its rounds"
awk -v s="$spread" 'BEGIN { exit !(s > 2) }' && echo "  more than the budget: repeat the benchmark, or give it more rounds, on a quieter machine"
mfb=$(median "${fb[@]}"); mfw=$(median "${fw[@]}")
awk -v b="$mfb" -v w="$mfw" -v r="$mbc" 'BEGIN { printf "a run of 100 steps: median cpu %.3f s without, %.3f s with the window: %.0f ms, %.2f %% of the run above\n", b, w, (w - b) * 1000, (w - b) / r * 100 }'
[ "$same" = yes ] && awk -v w="$ow" -v c="$oc" 'BEGIN { exit !(w <= 2 && c <= 2) }'
