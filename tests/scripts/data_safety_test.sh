#!/usr/bin/env bash
# data_safety_test.sh: vizuraz-batch never passes a short file for a whole one: a full disk gives
# status 1 and a report, an unusable output folder status 2 before any work, and a run killed
# outright leaves population files that parse and individual files of whole lines.
# Usage: bash tests/scripts/data_safety_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
PLOT=$(cd "$BUILD" && pwd)/vizuraz-plot
T=$(mktemp -d)
trap 'chmod -R u+w "$T"; rm -rf "$T"' EXIT
# Every line of an individual data file has the 41 tab-terminated fields, the last one included.
whole_individuals() { # whole_individuals FILE
  [ "$(tail -c 1 "$1" | od -An -c | tr -d ' ')" = '\r' ] && [ "$(lines "$1" | awk -F'\t' 'NF != 42' | wc -l)" -eq 0 ]
}

# 1. A full disk: the population data file is a link to /dev/full, where every write fails with
# "No space left on device". The run goes on, the other files are whole, the status is 1.
D=$T/full
mkdir -p "$D"
ln -s /dev/full "$D/Full Population Data.txt"
"$BATCH" --seed 3 --out "$D" sFilename=Full fSimEnd=20 nReplicates=2 >/dev/null 2>"$T/full.err"; rc=$?
check "a failed write gives status 1 (got $rc)" [ $rc -eq 1 ]
want="cannot write \"$D/Full Population Data.txt\": No space left on device"
check "the failure names the file and the reason once (said: $(cat "$T/full.err"))" \
  [ "$(grep -cF "$want" "$T/full.err")" -eq 1 ]
check "the run says its files are incomplete" grep -qF "finished, but files are incomplete" "$T/full.err"
check "the CV file is whole" [ "$(lines "$D/Full Population Data (CV).txt" | wc -l)" -eq 36 ]
for r in 1 2; do
  check "individual file $r is whole" whole_individuals "$D/Full Individuals Rep $r.txt"
done
check "the link to the device is left in place" [ -L "$D/Full Population Data.txt" ]

# 2. An output folder that cannot take files: status 2 at once, with the reason, no file written.
touch "$T/plain"
"$BATCH" --quiet --out "$T/plain/sub" >/dev/null 2>"$T/plain.err"; rc=$?
check "a folder under a regular file gives status 2 (got $rc)" [ $rc -eq 2 ]
check "... and says why (said: $(cat "$T/plain.err"))" grep -qF "Not a directory" "$T/plain.err"
if [ "$(id -u)" -ne 0 ]; then
  mkdir -p "$T/ro" && chmod 0555 "$T/ro"
  start=$(date +%s)
  "$BATCH" --quiet --out "$T/ro" fSimEnd=2000 nReplicates=8 >/dev/null 2>"$T/ro.err"; rc=$?
  check "a folder without write permission gives status 2 (got $rc)" [ $rc -eq 2 ]
  check "... says why (said: $(cat "$T/ro.err"))" grep -qF "Permission denied" "$T/ro.err"
  check "... before any run" [ $(( $(date +%s) - start )) -lt 5 ]
  check "... and writes nothing" [ -z "$(ls -A "$T/ro")" ]
else
  echo "SKIP: a folder without write permission (root may write anywhere)"
fi

# 3. SIGKILL during a long run: the population files on disk are whole files holding the first
# output times, rewritten every two seconds; the individual files end with a whole line.
K=$T/kill
# 500 founders on the largest field: about 10 s a replicate, where a default one now takes about 2.
"$BATCH" --seed 9 --out "$K" sFilename=Kill fSimEnd=2000 nReplicates=3 nVizuraz=500 nLength=3000 nWidth=3000 \
  >/dev/null 2>&1 &
RP=$!
for i in $(seq 300); do [ -s "$K/Kill Population Data (CV).txt" ] && break; sleep 0.1; done
sleep 2.5 # at least one more rewrite: a kill may hit one in progress
check "the long run was still going" kill -0 $RP
kill -KILL $RP
wait $RP 2>/dev/null
pop="$K/Kill Population Data.txt"
check "population file on disk" [ -s "$pop" ]
check "population file: 2 heading lines and 34 x 3 rows (got $(lines "$pop" | wc -l))" [ "$(lines "$pop" | wc -l)" -eq 104 ]
check "population file: the last line is whole" [ "$(tail -c 2 "$pop" | od -An -c | tr -d ' ')" = '\t\r' ]
first=$(lines "$pop" | sed -n 2p | cut -f2)
check "population file holds the first output time (got '$first')" [ "$first" = 10 ]
n1=$(lines "$pop" | grep -P '^N\t' | sed -n 1p | cut -f2)
check "replicate 1's N at the first output time is a number (got '$n1')" [ "${n1:-x}" -ge 0 ] 2>/dev/null
check "the population file parses as a whole (vizuraz-plot draws it)" bash -c "\"$PLOT\" \"$pop\" >/dev/null"
check "CV file: 2 heading lines and 34 rows" [ "$(lines "$K/Kill Population Data (CV).txt" | wc -l)" -eq 36 ]
check "individual file 1 ends with a whole line" whole_individuals "$K/Kill Individuals Rep 1.txt"

exit $fail
