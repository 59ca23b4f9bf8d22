#!/usr/bin/env bash
# snapshot_continue_test.sh: a run continued from a snapshot (vizuraz-batch --continue) writes the
# files of the uninterrupted run byte for byte, over settings with mate choice, migration and
# bottlenecks before and after the snapshot, several replicates, and snapshots at an output time
# or at the stop time; a run started from a snapshot (--start-from) takes its field and
# population, warns about fixed settings it ignores, and goes on from there.
# Usage: bash tests/scripts/snapshot_continue_test.sh BUILD_DIR (from the project root).
set -u
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated
same_files() { # same_files DIR1 DIR2: the same data files (snapshots aside), date lines aside
  local a b
  a=$(ls "$1" | grep -v '\.sqlite$'); b=$(ls "$2" | grep -v '\.sqlite$')
  [ "$a" = "$b" ] || { echo "  files: $(echo $a) vs $(echo $b)"; return 1; }
  local f
  while IFS= read -r f; do
    cmp -s <(undated "$1/$f") <(undated "$2/$f") || { echo "  differs: $f"; return 1; }
  done <<<"$a"
}
run() { "$BATCH" --quiet "$@" 2>"$T/err"; rc=$?; } # status in rc, messages in $T/err

# continue_case NAME SEED SNAPSHOT-OPTION STOP-OF-SNAPSHOT-RUN FULL-STOP SETTINGS...
# The uninterrupted run to FULL-STOP, the snapshotting run, and a continuation from every
# replicate's snapshot must write the same files.
continue_case() {
  local name=$1 seed=$2 at=$3 stop=$4 full=$5; shift 5
  run --seed "$seed" --out "$T/$name/full" sFilename=Run fSimEnd="$full" "$@"
  check "$name: the uninterrupted run exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
  run --seed "$seed" --out "$T/$name/snap" sFilename=Run fSimEnd="$stop" --snapshot-at "$at" "$@"
  check "$name: the snapshotting run exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
  local n=0 s
  for s in "$T/$name/snap"/*.sqlite; do
    [ -e "$s" ] || break
    n=$((n + 1))
    rm -rf "$T/$name/cont"
    run --continue "$s" --out "$T/$name/cont" fSimEnd="$full"
    check "$name: continuing ${s##*/} exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
    check "$name: continued from ${s##*/} = uninterrupted" same_files "$T/$name/full" "$T/$name/cont"
  done
  check "$name: the snapshotting run wrote snapshots" [ $n -gt 0 ]
}

# Snapshot at an output time inside the run: migration after it, bottleneck before it, red mate
# choice, two replicates (the second resumes with the first one's files complete).
continue_case inside 5 20 40 40 nVizuraz=40 nLength=1000 nWidth=1000 nReplicates=2 bMateRed=1 \
  bMigration=1 fMigrantTime=30 nMigrantNumber=10 bBottleneck=1 fBottleneckTime=15 fBottleneckPercent=40
# Snapshot at the stop time, continued past it: migration before, a bottleneck after, green mate
# choice, random blocks, a row at every clock unit and a fitness cutoff on the individual rows.
continue_case past-end 9 end 20 40 nVizuraz=50 nLength=1000 nWidth=2000 bBlocksRandom=1 nBlocksNumber=8 \
  bMateGreen=1 bMigration=1 fMigrantTime=10 nMigrantNumber=20 bBottleneck=1 fBottleneckTime=30 \
  fBottleneckPercent=60 nOutputStep=1 nFitnessCutoff=1
# Snapshots at the stop time continued to the same stop: each replicate ends at once and the
# later ones run as they did; blue mate choice, a stop time between output times.
continue_case at-end 21 end 30 30 nVizuraz=30 nLength=1000 nWidth=1000 nReplicates=3 bMateBlue=1 \
  nOutputStep=20 bBlocksSwitch=0
# Start values on the larger default field with a snapshot after the first output time.
continue_case defaults 3 10 30 30 nVizuraz=60

# --continue keeps the snapshot's settings and cannot go back in time.
S="$T/inside/snap/Run Snapshot Rep 1 20.sqlite"
run --continue "$S" --out "$T/x1" nVizuraz=50
check "--continue with another setting -> status 2" [ $rc -eq 2 ]
check "  says only fSimEnd may be given" grep -q "only fSimEnd" "$T/err"
S10="$T/defaults/snap/Run Snapshot Rep 1 10.sqlite"
run --continue "$S10" --out "$T/x2" fSimEnd=1
check "--continue to a stop before the snapshot -> status 2" [ $rc -eq 2 ]
check "  says why ($(cat "$T/err"))" grep -q "taken at clock 10, after fSimEnd=1" "$T/err"
check "  nothing written" [ ! -e "$T/x1" ] && [ ! -e "$T/x2" ]
run --continue "$S" --seed 3 --out "$T/x3"
check "--continue with --seed -> status 2" [ $rc -eq 2 ]
run --seed 1 --out "$T/x4" sFilename=X fSimEnd=20 --snapshot-at 15
check "--snapshot-at between output times -> status 2" [ $rc -eq 2 ]
check "  says it is not an output time" grep -q "not an output time" "$T/err"

# --start-from: the snapshot's field and population, the new run's seed and other settings.
rm -rf "$T/start"
"$BATCH" --seed 77 --start-from "$S" --out "$T/start" sFilename=New nLength=3000 nVizuraz=40 fSimEnd=20 \
  nReplicates=2 fMutationRate=1 2>"$T/err"; rc=$?
check "--start-from exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
check "  warns that nLength is ignored" grep -q 'warning: nLength=3000 is ignored: the snapshot ".*Run Snapshot Rep 1 20.sqlite" fixes it at 1000' "$T/err"
check "  no warning for a fixed setting given as the snapshot has it" bash -c "! grep -q 'nVizuraz' '$T/err'"
check "  the settings file shows the snapshot's field" grep -qx 'nLength=1000' "$T/start/New Settings.txt"
check "  and the run's own settings" grep -qx 'fMutationRate=1' "$T/start/New Settings.txt"
next=$(sqlite3 "$S" "SELECT value FROM run WHERE key='next_code'")
alive=$(sqlite3 "$S" "SELECT count(*) FROM vizuraz")
# Individuals of the snapshot die in the new run with their own Code#s; new ones continue after them.
first_new=$(awk -F'\t' -v RS='\r' 'NR > 1 && $38 > '"$next"' { print $38; exit }' "$T/start/New Individuals Rep 1.txt")
check "  new Code#s continue after the snapshot's ($first_new > $next)" [ -n "$first_new" ]
old=$(awk -F'\t' -v RS='\r' 'NR > 1 && $38 <= '"$next"' { n++ } END { print n + 0 }' "$T/start/New Individuals Rep 1.txt")
check "  the snapshot's individuals live on in it ($old of $alive have rows)" [ "$old" -gt 0 ]
check "  replicates differ (the generator goes on)" bash -c "! cmp -s <(cut -f2- '$T/start/New Individuals Rep 1.txt') <(cut -f2- '$T/start/New Individuals Rep 2.txt')"
# The started run's settings file names the snapshot; with it alone vizuraz-batch repeats the run,
# and a name relative to the settings file's folder is found there.
check "  the settings file names the snapshot" grep -qxF "start_from=$S" "$T/start/New Settings.txt"
mkdir -p "$T/rel"
cp "$S" "$T/rel/burn.sqlite"
sed 's|^start_from=.*|start_from=burn.sqlite|' "$T/start/New Settings.txt" >"$T/rel/New Settings.txt"
(cd / && "$BATCH" --quiet --settings "$T/rel/New Settings.txt" --out "$T/rel/out" 2>"$T/err"); rc=$?
check "--settings with a relative start_from exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
for f in "New Population Data.txt" "New Individuals Rep 1.txt" "New Individuals Rep 2.txt"; do
  check "  repeats \"$f\"" cmp -s "$T/start/$f" "$T/rel/out/$f"
done
check "  its own settings file names the snapshot by its whole path" \
  grep -qxF "start_from=$T/rel/burn.sqlite" "$T/rel/out/New Settings.txt"
sed -i 's|^start_from=.*|start_from=none.sqlite|' "$T/rel/New Settings.txt"
run --settings "$T/rel/New Settings.txt" --out "$T/x6"
check "--settings naming a missing snapshot -> status 2 (got $rc)" [ $rc -eq 2 ]
check "  names it ($(cat "$T/err"))" grep -qF "$T/rel/none.sqlite" "$T/err"
check "  nothing written" [ ! -e "$T/x6" ]
run --start-from "$S" --continue "$S" --out "$T/x5"
check "--start-from with --continue -> status 2" [ $rc -eq 2 ]

# A sweep's start_from: every run begins with the snapshot, named beside the experiment file.
mkdir -p "$T/sweep"
cp "$S" "$T/sweep/burn-in.sqlite"
printf 'name = "after"\nseed = 3\nstart_from = "burn-in.sqlite"\n[settings]\nfSimEnd = 10\nnLength = 2000\n' \
  >"$T/sweep/exp.toml"
"$BUILD/vizuraz-sweep" run "$T/sweep/exp.toml" --out "$T/sweep/out" --jobs 1 >/dev/null 2>"$T/err"; rc=$?
check "a sweep with start_from exits 0 ($(cat "$T/err"))" [ $rc -eq 0 ]
check "  its run takes the snapshot's field" grep -qx 'nLength=1000' "$T/sweep/out/run-0001/after Settings.txt"
printf 'name = "x"\nseed = 3\nstart_from = "none.sqlite"\n' >"$T/sweep/bad.toml"
"$BUILD/vizuraz-sweep" run "$T/sweep/bad.toml" --out "$T/sweep/bad" >/dev/null 2>"$T/err"; rc=$?
check "a sweep with a missing start_from -> status 2 (got $rc)" [ $rc -eq 2 ]
check "  names it (said: $(cat "$T/err"))" grep -qF 'start_from: snapshot "'"$T"'/sweep/none.sqlite"' "$T/err"
check "  writes nothing" [ ! -e "$T/sweep/bad" ]

[ $fail -eq 0 ] && echo "snapshot_continue_test: all checks passed"
exit $fail
