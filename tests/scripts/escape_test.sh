#!/usr/bin/env bash
# escape_test.sh: holding Escape during a headless run with the progress window ends it cleanly:
# status 0, every file complete and closed, the population file ending where the run stopped.
# Usage: bash tests/scripts/escape_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
RUN=$BUILD/progress-run
T=$(mktemp -d)

# A display of our own: a key held down stays down for every program on its display.
. tests/xvfb.sh
trap 'stop_xvfb; rm -rf "$T"' EXIT
start_xvfb "$T/display" || { echo "FAIL: Xvfb did not start"; exit 1; }

# A run far longer than the test: two replicates of 2000 clock units with 500 founders on the
# largest field (a replicate of the default setting now takes only about 2 s, less than the test
# needs before its second Escape; this one about 10 s on an idle machine).
mkdir -p "$T/out"
"$RUN" 11 "$T/out" sFilename=Esc fSimEnd=2000 nOutputStep=10 nReplicates=2 \
  nVizuraz=500 nLength=3000 nWidth=3000 nLNGSmall=70 nLNGMedium=35 nLNGLarge=20 nSHTSmall=180 \
  nSHTMedium=150 nSHTLarge=110 nSTRSmall=180 nSTRMedium=145 nSTRLarge=110 \
  bTrialPopData=1 bTrialPopDataCV=1 bInfoFile=1 bIndividualData=1 >"$T/stdout" 2>"$T/stderr" &
RP=$!
# Let it run into replicate 1 (its individual file fills as Vizuraz die), then hold Escape.
for i in $(seq 100); do [ -s "$T/out/Esc Individuals Rep 1.txt" ] && break; sleep 0.1; done
sleep 1
# Escape typed into another program (an xterm holding the focus) does not stop the run.
xterm -title other-program -geometry 30x10+830+0 2>/dev/null &
XP=$!
for i in $(seq 50); do
  xdotool search --sync --onlyvisible --name '^other-program$' windowfocus --sync 2>/dev/null && break; sleep 0.1
done
xdotool keydown Escape; sleep 0.5; xdotool keyup Escape
kill $XP; wait $XP 2>/dev/null
check "Escape typed into another program left the run going" kill -0 $RP
# With the progress window focused, Escape stops it.
xdotool search --sync --onlyvisible --name '^Vizuraz: headless run$' windowfocus --sync
check "the run was still going when Escape was pressed" kill -0 $RP
xdotool keydown Escape
for i in $(seq 200); do kill -0 $RP 2>/dev/null || break; sleep 0.05; done
xdotool keyup Escape
if kill -0 $RP 2>/dev/null; then
  echo "FAIL: the run did not end within 10 s of Escape"; kill $RP; wait $RP; exit 1
fi
wait $RP; rc=$?
check "exit status 0 (got $rc; stderr: $(head -c 300 "$T/stderr"))" [ $rc -eq 0 ]
check "no toolkit warnings" bash -c "! grep -qiE 'critical|warning' '$T/stderr'"

O=$T/out
check "info file ends with its stop line" grep -q "Stop Date and Time: " "$O/Esc Info.txt"
pop="$O/Esc Population Data.txt"
check "population file written" [ -s "$pop" ]
check "CV file written" [ -s "$O/Esc Population Data (CV).txt" ]
# Every line of the population file is whole: it ends with a tab and a carriage return.
lines=$(tr '\r' '\n' < "$pop" | wc -l)
check "population file: 2 heading lines and 34 x 2 data lines (got $lines)" [ "$lines" -eq 70 ]
check "population file: the last line is whole" [ "$(tail -c 2 "$pop" | od -An -c | tr -d ' ')" = '\t\r' ]
# The slots end at the clock of the stop: before the stop time of replicate 1 (slot 200).
last=$(tr '\r' '\n' < "$pop" | head -1 | tr '\t' '\n' | grep -v '^$' | tail -1)
check "population file ends where the run stopped (last slot $last, before 200)" [ "${last:-0}" -ge 1 -a "${last:-0}" -lt 200 ]
nrep2=$(tr '\r' '\n' < "$pop" | grep -P '^N\t' | sed -n 2p)
check "replicate 2 never started: its N row has only empty cells (got $(head -c 40 <<<"$nrep2"))" \
  bash -c "[[ '$nrep2' =~ ^N$'\t'+\$ ]]"
nrep1=$(tr '\r' '\n' < "$pop" | grep -P '^N\t' | sed -n 1p | cut -f2)
check "replicate 1 has its population at the first output time (got $nrep1)" [ "${nrep1:-0}" != 0 ]
ind="$O/Esc Individuals Rep 1.txt"
check "individual file of replicate 1: the last line is whole" [ "$(tail -c 1 "$ind" | od -An -c | tr -d ' ')" = '\r' ]
check "the abandoned replicate's survivors get no End_of_Sim rows" bash -c "! grep -q End_of_Sim '$ind'"

[ $fail -eq 0 ] && echo "escape_test: all checks passed"
exit $fail
