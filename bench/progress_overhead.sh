#!/usr/bin/env bash
# Times the same headless run with the progress window (progress-run, under a private Xvfb) and
# without it (vizuraz-batch), checks that both write the same files, and prints the overhead.
# The window's budget is 2 % over vizuraz-batch, in median processor time and median wall time.
#
# Two comparisons, each pair run back to back in every round, which of the two goes first
# alternating from round to round so that a machine that speeds up or slows down during the
# benchmark burdens both alike:
# - fresh process: vizuraz-batch against progress-run; the window pays for loading the toolkit,
#   its theme and fonts. This is the comparison the budget applies to.
# - as the desktop program pays it: progress-run --settings-first with and without the progress
#   window (--no-window); both start the toolkit and show and close the settings window before
#   the run, as the desktop program has before every headless run, so what differs is the
#   progress window alone. Reported, not judged.
# Besides the medians of each program's times it prints the median of the rounds' own
# differences (each round's pair ran back to back, so the load of other programs falls on both
# alike), which other programs on the machine disturb less than the medians.
#
# Exit status: 0 when all runs wrote the same files and the fresh-process medians (processor time
# with the X server's, and wall time) are both within the budget; 1 when a run ended with an
# error, files differ or either median is over the budget; 2 when it cannot run (no build, no X
# server). When vizuraz-batch's
# own time varies between its rounds by more than the budget the script says so: the verdict is
# then not resolved by these rounds, and a quieter machine or more rounds are needed.
# With valgrind installed (and INSTRUCTIONS not 0) it also counts the instructions of the run of
# 100 steps for each program (callgrind, about half a minute): a count the load of other programs
# does not change, of the process alone (not the X server's work nor cache misses). Reported, not
# judged.
# Usage: [INSTRUCTIONS=0] bench/progress_overhead.sh [BUILD_DIR] [SEED] [ROUNDS]
set -euo pipefail
BUILD=${1:-build}
SEED=${2:-7}
ROUNDS=${3:-5}
BATCH="$BUILD/vizuraz-batch"
RUN="$BUILD/progress-run"
for p in "$BATCH" "$RUN"; do
  [ -x "$p" ] || { echo "no $p: build first" >&2; exit 2; }
  # Both must hold the same model code, or the comparison measures two versions of the model.
  [ "$p" -nt "$BUILD/libvizuraz_core.a" ] || { echo "$p is older than the model library: rebuild it" >&2; exit 2; }
done
WORK=$(mktemp -d)
. tests/xvfb.sh
. tests/scripts/lib.sh # undated
trap 'stop_xvfb; rm -rf "$WORK"' EXIT
start_xvfb "$WORK/display" || { echo "FAIL: Xvfb did not start"; exit 2; }

# A run of several seconds: long enough that start-up does not count, with every file on.
SETTINGS=${SETTINGS:-"sFilename=Bench fSimEnd=1000 nReplicates=2 nOutputStep=10 bTrialPopData=1 bTrialPopDataCV=1 bInfoFile=1 bIndividualData=1"}

# CPU seconds the X server has used so far (its share of the window's cost).
xserver_cpu() { awk -v hz="$(getconf CLK_TCK)" '{ printf "%.3f\n", ($14 + $15) / hz }' "/proc/$XVFB_PID/stat"; }

# Notes a run that ended with an error (its times are then meaningless): the benchmark fails.
run_failed() { echo "$1" >>"$WORK/failed"; t="0 0 0"; }

# Runs one program once; prints "wall cpu" seconds, cpu = its user + system time (+ the X server's
# for the programs that use it), which a loaded machine disturbs far less than the wall clock.
# batch: vizuraz-batch; window: progress-run; desk-none, desk-window: progress-run after the
# settings window, without and with the progress window.
time_one() { # batch|window|desk-none|desk-window out
  local out=$2 x0 x1 t
  rm -rf "$out"; mkdir -p "$out"
  x0=$(xserver_cpu)
  TIMEFORMAT='%R %U %S'
  # shellcheck disable=SC2086
  case $1 in
    batch) t=$( { time "$BATCH" --quiet --seed "$SEED" --out "$out" $SETTINGS 2>/dev/null ; } 2>&1 ) || run_failed "$1" ;;
    window) t=$( { time "$RUN" "$SEED" "$out" $SETTINGS 2>/dev/null ; } 2>&1 ) || run_failed "$1" ;;
    desk-none) t=$( { time "$RUN" --settings-first --no-window "$SEED" "$out" $SETTINGS 2>/dev/null ; } 2>&1 ) || run_failed "$1" ;;
    desk-window) t=$( { time "$RUN" --settings-first "$SEED" "$out" $SETTINGS 2>/dev/null ; } 2>&1 ) || run_failed "$1" ;;
  esac
  x1=$(xserver_cpu)
  [ "$1" = batch ] && x1=$x0
  echo "$t $x0 $x1" | awk '{ printf "%.3f %.3f\n", $1, $2 + $3 + ($5 - $4) }'
}

# Times a pair in one round, the first of the two alternating with the round: "wall cpu" of each
# into the named arrays' next places.
time_pair() { # round a b out_a out_b wa ca wb cb
  local r=$1 a=$2 b=$3 w c
  local -n wa_=$6 ca_=$7 wb_=$8 cb_=$9
  if [ $((r % 2)) -eq 1 ]; then
    read -r w c <<<"$(time_one "$a" "$4")"; wa_+=("$w"); ca_+=("$c")
    read -r w c <<<"$(time_one "$b" "$5")"; wb_+=("$w"); cb_+=("$c")
  else
    read -r w c <<<"$(time_one "$b" "$5")"; wb_+=("$w"); cb_+=("$c")
    read -r w c <<<"$(time_one "$a" "$4")"; wa_+=("$w"); ca_+=("$c")
  fi
}

# The machine's load: other programs disturb the figures, the wall times most.
echo "load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"

bw=(); bc=(); ww=(); wc=(); nw=(); nc=(); dw=(); dc=()
for r in $(seq "$ROUNDS"); do
  time_pair "$r" batch window "$WORK/batch" "$WORK/window" bw bc ww wc
  printf 'round %d: vizuraz-batch %6.3f s wall %6.3f s cpu; with the window %6.3f s wall %6.3f s cpu\n' \
    "$r" "${bw[-1]}" "${bc[-1]}" "${ww[-1]}" "${wc[-1]}"
  time_pair "$r" desk-none desk-window "$WORK/desk-none" "$WORK/desk-window" nw nc dw dc
  printf 'round %d after the settings window: without the progress window %6.3f s wall %6.3f s cpu; with it %6.3f s wall %6.3f s cpu\n' \
    "$r" "${nw[-1]}" "${nc[-1]}" "${dw[-1]}" "${dc[-1]}"
done

[ -s "$WORK/failed" ] && { echo "FAIL: runs ended with an error: $(sort -u "$WORK/failed" | tr '\n' ' ')(bad SETTINGS?)"; exit 1; }
# The window must not change the run: the same files, byte for byte apart from the dates.
same=yes
[ -n "$(ls "$WORK/batch")" ] || { echo "FAIL: vizuraz-batch wrote no files (bad SETTINGS?)"; exit 1; }
for other in window desk-none desk-window; do
  [ "$(ls "$WORK/batch")" = "$(ls "$WORK/$other")" ] || { echo "vizuraz-batch and $other wrote different files"; same=no; }
  for f in "$WORK/batch"/*; do
    b=$(basename "$f")
    cmp -s <(undated "$f") <(undated "$WORK/$other/$b") || { echo "differs: $other/$b"; same=no; }
  done
done
echo "same files with and without the window: $same"
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"

median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
overhead() { awk -v w="$2" -v b="$1" 'BEGIN { printf "%.2f", (w - b) / b * 100 }'; }
# Median over the rounds of each round's own overhead in percent: paired BASE WITH (array names).
paired() {
  local -n base_=$1 with_=$2
  local i d=()
  for i in "${!base_[@]}"; do d+=("$(overhead "${base_[$i]}" "${with_[$i]}")"); done
  printf '%.2f' "$(median "${d[@]}")"
}
# The window's own share measured inside one run: its creation, every update and key test.
mkdir -p "$WORK/account"
# shellcheck disable=SC2086
"$RUN" --account "$SEED" "$WORK/account" $SETTINGS 2>&1 | grep '^progress-run: toolkit'
# What the window costs whatever the length of the run (loading the toolkit, its theme and fonts,
# opening and closing the window): the same pairs of programs on a run of one clock unit (100 steps).
# The wall times of the short runs are filled by time_pair through their names, not printed.
# shellcheck disable=SC2034
fbw=() fb=() fww=() fw=() fnw=() fn=() fdw=() fd=()
LONG_SETTINGS=$SETTINGS
SETTINGS="$SETTINGS fSimEnd=1 nOutputStep=1 nReplicates=1"
for r in $(seq "$ROUNDS"); do
  time_pair "$r" batch window "$WORK/batch" "$WORK/window" fbw fb fww fw
  time_pair "$r" desk-none desk-window "$WORK/desk-none" "$WORK/desk-window" fnw fn fdw fd
done
SETTINGS=$LONG_SETTINGS

least() { printf '%s\n' "$@" | sort -g | head -1; }
mbw=$(median "${bw[@]}"); mww=$(median "${ww[@]}"); mbc=$(median "${bc[@]}"); mwc=$(median "${wc[@]}")
lbc=$(least "${bc[@]}"); lwc=$(least "${wc[@]}")
ow=$(overhead "$mbw" "$mww"); oc=$(overhead "$mbc" "$mwc")
printf 'median wall: vizuraz-batch %.3f s, with the window %.3f s: overhead %s %% (budget 2 %%)\n' "$mbw" "$mww" "$ow"
printf 'median cpu:  vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %% (budget 2 %%)\n' "$mbc" "$mwc" "$oc"
# The least CPU time of each is the one least disturbed by other work on the machine.
printf 'least cpu:   vizuraz-batch %.3f s, with the window and X server %.3f s: overhead %s %%\n' "$lbc" "$lwc" "$(overhead "$lbc" "$lwc")"
printf "paired:      median of the rounds' own overheads: wall %s %%, cpu %s %%\n" "$(paired bw ww)" "$(paired bc wc)"
mnw=$(median "${nw[@]}"); mdw=$(median "${dw[@]}"); mnc=$(median "${nc[@]}"); mdc=$(median "${dc[@]}")
printf 'as the desktop program pays it (settings window first, both with the X server): median wall %.3f s without, %.3f s with the progress window: overhead %s %%; median cpu %.3f s, %.3f s: overhead %s %%; paired: wall %s %%, cpu %s %%\n' \
  "$mnw" "$mdw" "$(overhead "$mnw" "$mdw")" "$mnc" "$mdc" "$(overhead "$mnc" "$mdc")" "$(paired nw dw)" "$(paired nc dc)"
# The same run of vizuraz-batch alone varies from round to round with the load of other programs;
# when that spread is larger than the budget, five rounds cannot tell whether the budget is met.
spread=$(printf '%s\n' "${bc[@]}" | sort -g | awk -v m="$mbc" '{a[NR]=$1} END {printf "%.1f", (a[NR] - a[1]) / m * 100}')
echo "vizuraz-batch's processor time varied by $spread % between its rounds"
noisy=no
awk -v s="$spread" 'BEGIN { exit !(s > 2) }' && noisy=yes
[ "$noisy" = yes ] && echo "  more than the budget: repeat the benchmark, or give it more rounds, on a quieter machine"
# Median over the rounds of each round's own difference in milliseconds: paired_ms BASE WITH.
paired_ms() {
  local -n base_=$1 with_=$2
  local i d=()
  for i in "${!base_[@]}"; do d+=("$(awk -v b="${base_[$i]}" -v w="${with_[$i]}" 'BEGIN { print (w - b) * 1000 }')"); done
  printf '%.0f' "$(median "${d[@]}")"
}
mfb=$(median "${fb[@]}"); mfw=$(median "${fw[@]}")
awk -v b="$mfb" -v w="$mfw" -v r="$mbc" 'BEGIN { printf "a run of 100 steps: median cpu %.3f s without, %.3f s with the window: %.0f ms, %.2f %% of the run above", b, w, (w - b) * 1000, (w - b) / r * 100 }'
echo " (paired: $(paired_ms fb fw) ms)"
mfn=$(median "${fn[@]}"); mfd=$(median "${fd[@]}")
awk -v b="$mfn" -v w="$mfd" -v r="$mnc" 'BEGIN { printf "a run of 100 steps after the settings window: median cpu %.3f s without, %.3f s with the progress window: %.0f ms, %.2f %% of the run above", b, w, (w - b) * 1000, (w - b) / r * 100 }'
echo " (paired: $(paired_ms fn fd) ms)"

# Instructions of the run of 100 steps, which do not vary with the load: "instructions PROGRAM".
instructions() { # batch|window|desk-none|desk-window
  local out="$WORK/count-$1" f="$WORK/callgrind-$1"
  rm -rf "$out"; mkdir -p "$out"
  local args=()
  case $1 in
    batch) args=("$BATCH" --quiet --seed "$SEED" --out "$out") ;;
    window) args=("$RUN" "$SEED" "$out") ;;
    desk-none) args=("$RUN" --settings-first --no-window "$SEED" "$out") ;;
    desk-window) args=("$RUN" --settings-first "$SEED" "$out") ;;
  esac
  # NOTE: the settings window's file chooser forks helpers; each fork writes a count of its own
  # (the parent's up to the fork), so the program's own count is the largest.
  # shellcheck disable=SC2086
  valgrind --tool=callgrind --callgrind-out-file="$f.%p" "${args[@]}" $SETTINGS fSimEnd=1 nOutputStep=1 nReplicates=1 >/dev/null 2>&1 ||
    { echo 0; return; }
  awk '/^summary:/ { if ($2 > m) m = $2 } END { print m + 0 }' "$f".*
}
if [ "${INSTRUCTIONS:-1}" != 0 ] && command -v valgrind >/dev/null; then
  ib=$(instructions batch); iw=$(instructions window); in_=$(instructions desk-none); id=$(instructions desk-window)
  awk -v b="$ib" -v w="$iw" -v n="$in_" -v d="$id" 'BEGIN {
    if (b == 0 || w == 0 || n == 0 || d == 0) { print "instructions of a run of 100 steps: not counted (callgrind failed)"; exit }
    printf "instructions of a run of 100 steps: vizuraz-batch %.0f M, with the window %.0f M (+%.0f M); after the settings window %.0f M without, %.0f M with the progress window (+%.0f M)\n",
      b / 1e6, w / 1e6, (w - b) / 1e6, n / 1e6, d / 1e6, (d - n) / 1e6 }'
fi

verdict=0
if [ "$same" != yes ]; then
  echo "verdict: FAIL, the window changed the files"; verdict=1
elif awk -v w="$ow" -v c="$oc" 'BEGIN { exit !(w <= 2 && c <= 2) }'; then
  echo "verdict: within the 2 % budget (median cpu $oc %, median wall $ow %)"
else
  echo "verdict: over the 2 % budget (median cpu $oc %, median wall $ow %)"; verdict=1
fi
[ "$noisy" = yes ] && echo "  not resolved by these rounds: vizuraz-batch alone varied by $spread %"
exit $verdict
