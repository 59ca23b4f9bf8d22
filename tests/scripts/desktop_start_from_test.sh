#!/usr/bin/env bash
# desktop_start_from_test.sh: the desktop program started from a snapshot: a headless run writes
# what vizuraz-batch --start-from writes with the same settings and seed, and a bad snapshot is
# refused with status 2 before any window, nothing written.
# Usage: bash tests/scripts/desktop_start_from_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
start_desktop_test "$BUILD"

# A small settled population: 80 founders on a 1000 x 1000 field with random blocks, at clock 20.
"$BUILD/vizuraz-batch" --quiet --seed 31 --out "$T/burn" --snapshot-at 20 sFilename=Burn fSimEnd=20 \
  nVizuraz=80 nLength=1000 nWidth=1000 bBlocksRandom=1 nBlocksNumber=20 nLNGSmall=30 \
  || { echo "FAIL: no snapshot to start from"; exit 1; }
SNAP="$T/burn/Burn Snapshot Rep 1 20.sqlite"

# Installs a copy of the program in a folder of its own (its files go beside it) and starts it
# there with ARGS; waits for the settings window and gives it the keyboard.
start_app() { # start_app DIR ARGS...
  local dir=$1; shift
  mkdir -p "$dir" && cp "$BUILD/vizuraz" "$dir/vizuraz"
  # The copy remembers its last settings in its own folder, not in the user's.
  (cd "$T" && XDG_CONFIG_HOME="$dir/config" exec timeout 120 "$dir/vizuraz" "$@" >"$dir/stdout" 2>"$dir/stderr") &
  APP=$!
  WIN=$(wait_window --name "Vizuraz! Settings")
  [ -n "$WIN" ] && xdotool windowfocus --sync "$WIN"
}

# 1. A headless run from the snapshot, set up with the keyboard: the file name has focus; two
# lines up is Graphics Enabled, switched off; Return runs.
A=$T/app
start_app "$A" --seed 7 --start-from "$SNAP"
check "settings window opened" [ -n "$WIN" ]
xdotool key ctrl+a; xdotool type Started
xdotool key Up Up space Return
check "after the run the settings window comes back" back_in_window "$A" Started
click_exit
wait "$APP"; rc=$?
check "headless run from the snapshot exits with status 0 (got $rc; $(head -c 300 "$A/stderr"))" [ $rc -eq 0 ]
check "the seed line tells how to repeat the run" grep -qF -- "--seed 7 --start-from \"$SNAP\"" "$A/stdout"
check "the run took the snapshot's field and founders" \
  bash -c 'grep -qx "nLength=1000" "$1" && grep -qx "nVizuraz=80" "$1" && grep -qx "bBlocksRandom=1" "$1"' _ \
  "$A/Started Settings.txt"
check "the settings file names the snapshot" grep -qxF "start_from=$SNAP" "$A/Started Settings.txt"
# Its twin: vizuraz-batch with the run's own settings file alone, which names the snapshot.
"$BUILD/vizuraz-batch" --quiet --settings "$A/Started Settings.txt" --out "$T/twin" 2>"$T/twin.err"
check "vizuraz-batch --settings twin runs ($(cat "$T/twin.err"))" [ $? -eq 0 ]
n=0
for f in "$T"/twin/*; do
  n=$((n + 1))
  check "the desktop run writes \"${f##*/}\" as its twin does" cmp -s <(undated "$f") <(undated "$A/${f##*/}")
done
check "the twin wrote the run's files ($n)" [ $n -ge 5 ]

# 2. Bad snapshots: status 2 before any window, a message naming the file and its fault, no files.
printf 'not a database\n' >"$T/text.sqlite"
head -c 3000 "$SNAP" >"$T/cut.sqlite"
for bad in "$T/text.sqlite" "$T/cut.sqlite" "$T/missing.sqlite"; do
  B=$T/bad-${bad##*/}
  mkdir -p "$B" && cp "$BUILD/vizuraz" "$B/vizuraz"
  (cd "$T" && timeout 20 "$B/vizuraz" --start-from "$bad" >"$B/stdout" 2>"$B/stderr"); rc=$?
  check "${bad##*/}: refused with status 2 (got $rc)" [ $rc -eq 2 ]
  check "${bad##*/}: the message names the file ($(cat "$B/stderr"))" grep -qF "$bad" "$B/stderr"
  check "${bad##*/}: nothing written" [ -z "$(ls "$B" | grep -v -e '^vizuraz$' -e '^stdout$' -e '^stderr$')" ]
done

[ $fail -eq 0 ] && echo "desktop_start_from_test: all checks passed"
exit $fail
