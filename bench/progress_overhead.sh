#!/usr/bin/env bash
# Times the same headless run with the progress window (progress-run, under a private Xvfb) and
# without it (vizuraz-batch), checks that both write the same files, and prints the overhead.
# The window's budget is 5 % over vizuraz-batch. Usage: bench/progress_overhead.sh [BUILD_DIR] [SEED] [ROUNDS]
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

# Alternates the two programs so that load on the machine falls on both alike.
bw=(); bc=(); ww=(); wc=()
for r in $(seq "$ROUNDS"); do
  read -r w c <<<"$(time_one batch "$WORK/batch")"; bw+=("$w"); bc+=("$c")
  read -r w c <<<"$(time_one window "$WORK/window")"; ww+=("$w"); wc+=("$c")
  printf 'round %d: vizuraz-batch %6.3f s wall %6.3f s cpu; with the window %6.3f s wall %6.3f s cpu\n' \
    "$r" "${bw[-1]}" "${bc[-1]}" "${ww[-1]}" "${wc[-1]}"
done

# The window must not change the run: same files apart from the date lines of the info file.
same=yes
for f in "$WORK/batch"/*; do
  b=$(basename "$f")
  if [[ "$b" == *Info.txt ]]; then
    cmp -s <(tr '\r' '\n' < "$f" | grep -v 'Date and Time') <(tr '\r' '\n' < "$WORK/window/$b" | grep -v 'Date and Time') || same=no
  else
    cmp -s "$f" "$WORK/window/$b" || same=no
  fi
done
echo "same files with and without the window: $same"

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
overhead() { awk -v w="$2" -v b="$1" 'BEGIN { printf "%.2f", (w - b) / b * 100 }'; }
# The window's own share measured inside one run: its creation, every update and key test.
mkdir -p "$WORK/account"
# shellcheck disable=SC2086
"$RUN" --account "$SEED" "$WORK/account" $SETTINGS 2>&1 | grep '^progress-run: toolkit'

least() { printf '%s\n' "$@" | sort -g | head -1; }
mbw=$(median "${bw[@]}"); mww=$(median "${ww[@]}"); mbc=$(median "${bc[@]}"); mwc=$(median "${wc[@]}")
lbc=$(least "${bc[@]}"); lwc=$(least "${wc[@]}")
printf 'median wall: vizuraz-batch %.3f s, with the window %.3f s: overhead %s %%\n' "$mbw" "$mww" "$(overhead "$mbw" "$mww")"
printf 'median cpu:  vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %%\n' "$mbc" "$mwc" "$(overhead "$mbc" "$mwc")"
# The least CPU time of each is the one least disturbed by other work on the machine.
oc=$(overhead "$lbc" "$lwc")
printf 'least cpu:   vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %% (budget 5 %%)\n' "$lbc" "$lwc" "$oc"
[ "$same" = yes ] && awk -v o="$oc" 'BEGIN { exit !(o <= 5) }'
