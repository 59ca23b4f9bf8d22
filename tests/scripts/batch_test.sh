#!/usr/bin/env bash
# batch_test.sh: vizuraz-batch from the outside: usage errors and settings messages (status 2, no
# files), the same seed giving the same files, and Ctrl-C, SIGTERM and SIGHUP leaving complete
# files (status 130, 143, 129).
# Usage: bash tests/scripts/batch_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

# Help and version.
"$BATCH" --help >"$T/help" 2>&1; rc=$?
check "--help exits 0" [ $rc -eq 0 ]
check "--help shows the usage" grep -q "Usage: vizuraz-batch" "$T/help"
"$BATCH" --version >"$T/version" 2>&1; rc=$?
check "--version exits 0 and names the program" bash -c "[ $rc -eq 0 ] && grep -q vizuraz-batch '$T/version'"

# Bad arguments and bad settings: status 2, a message on stderr, no file written.
# Each case: expected text on stderr, then the arguments.
bad() {
  local want=$1; shift
  local dir=$T/bad
  rm -rf "$dir"
  "$BATCH" --quiet --out "$dir" "$@" >/dev/null 2>"$T/err"; local rc=$?
  check "$* -> status 2 (got $rc)" [ $rc -eq 2 ]
  check "$* -> says '$want' (said: $(cat "$T/err"))" grep -qF -- "$want" "$T/err"
  check "$* -> writes no file" bash -c "[ ! -e '$dir' ] || [ -z \"\$(ls -A '$dir')\" ]"
}
bad "unknown settings key" nNoSuchKey=3
bad "not an option or KEY=VALUE" nVizuraz
bad "a switch takes 1 or 0" bBlocksSwitch=yes
bad "not expected: --fast" --fast
bad "bad seed" --seed 12x
bad "bad seed" --seed 4294967296
bad "--out: 1 required DIR missing" --out
bad "--out: empty folder" --out ""
bad "No filename given!" sFilename=
bad "Filename too long - 30 character limit." sFilename=abcdefghijabcdefghijabcdefghijk
bad "Filename cannot contain '/'." sFilename=../escape
bad "Filename cannot contain control characters." sFilename=$'a\nb'
# Numbers the settings window would cut or clear are typing mistakes, refused as given.
bad 'vizuraz-batch: Invalid number for fMutationRate: "abc"' fMutationRate=abc
bad 'vizuraz-batch: Invalid number for nVizuraz: "200x"' nVizuraz=200x
bad 'Invalid number for nReplicates: "2.5"' nReplicates=2.5
bad 'Invalid number for fSimEnd: "100 "' "fSimEnd=100 "
bad 'Invalid number for nSTRLarge: "-"' nSTRLarge=-
bad "Bad number of vibbets given (10-500)." nVizuraz= # empty reads as 0, as in the window
bad "Bad number of vibbets given (10-500)." nVizuraz=4294967496
bad "Invalid Simulation End parameter (1 or 10-2000; must be a multiple of 10)." fSimEnd=nan
bad "Invalid Simulation End parameter (Must be 1 or a multiple of 10 between 10-2000)." fSimEnd=105
bad "Invalid Mutation Rate parameter (0-5)." fMutationRate=inf
bad "Invalid Number of Replicates parameter (1-8)." nReplicates=9
bad "Invalid Output Print parameter (Use 1, 5, 10, 50, or 100)." nOutputPrint=2
bad "Invalid Basal Energy Cost parameter (0-1)." fEnergyBasal=2
bad "Invalid Sensing Energy Cost parameter (0-1)." fEnergySensing=-1
bad "Invalid Movement Energy Cost parameter (0-1)." fEnergyMovement=1.5
bad "Invalid Output Step parameter (1 or 10-100, must be a multiple of 10)." nOutputStep=15
bad "Invalid Supply Rate parameter (1-100)." fSupplyRate=0
bad "Invalid Fitness Cutoff parameter (must be >= 0)." nFitnessCutoff=-2
bad "Invalid Resource parameter (all must be >= 0 and total cannot exceed 1000)." nLNGSmall=2147483647 nLNGMedium=2147483647
bad "Invalid Migrant Number parameter (1-500)." bMigration=1 nMigrantNumber=501
bad "Invalid Migrant Time parameter (1-Simulation Stop Time)." bMigration=1 fMigrantTime=200
bad "Invalid Field Size parameter (1000, 2000, or 3000)." nLength=1500
bad "Invalid Max Lifespan parameter (10-2000)." fMaxLifespan=5
bad "Invalid Bottleneck Time parameter (10-2000)." bBottleneck=1 fBottleneckTime=5
bad "Invalid Bottleneck Percent parameter (1-99)." bBottleneck=1 fBottleneckPercent=100
bad "Invalid Crossover Events parameter (0-10)." nCrossoverEvents=11
bad "Bad number of blocks given. Limit entry to between 1 and (0.00007 * length * width)]." bBlocksRandom=1 nBlocksNumber=280

# A small run, twice with one seed: the same files apart from the date lines; a third with
# another seed differs. The folder is created, with its parents.
SMALL=(sFilename=Twice nVizuraz=40 fSimEnd=20 nReplicates=2 nLength=1000 nWidth=1000
       bBlocksRandom=1 nBlocksNumber=10 bMigration=1 fMigrantTime=10 nMigrantNumber=10)
for run in a b; do
  "$BATCH" --seed 4242 --out "$T/$run/deeper" "${SMALL[@]}" bGraphics=1 >"$T/$run.out" 2>"$T/$run.err"; rc=$?
  check "run $run exits 0 (got $rc: $(cat "$T/$run.err"))" [ $rc -eq 0 ]
done
"$BATCH" --seed 4243 --quiet --out "$T/c" "${SMALL[@]}" >/dev/null 2>"$T/c.err"
check "the seed is printed on stderr" grep -q "seed 4242" "$T/a.err"
check "--quiet prints nothing" [ ! -s "$T/c.err" ]
check "nothing on stdout" [ ! -s "$T/a.out" ]
files=("Twice Info.txt" "Twice Population Data.txt" "Twice Population Data (CV).txt"
       "Twice Individuals Rep 1.txt" "Twice Individuals Rep 2.txt" "Twice Settings.txt")
check "exactly the six files" [ "$(ls "$T/a/deeper" | wc -l)" -eq 6 ]
for f in "${files[@]}"; do
  check "$f written" [ -s "$T/a/deeper/$f" ]
  check "$f identical for one seed" cmp -s <(undated "$T/a/deeper/$f") <(undated "$T/b/deeper/$f")
done
check "another seed gives other individuals" bash -c "! cmp -s '$T/a/deeper/${files[3]}' '$T/c/${files[3]}'"
check "the info file says the run was headless" grep -qa "Graphics: 0" "$T/a/deeper/Twice Info.txt"
check "the info file lists the random blocks" grep -qa "Number Blocks: 10" "$T/a/deeper/Twice Info.txt"

# Ctrl-C, SIGTERM (Slurm, systemd, timeout) and SIGHUP (a closed terminal) during a long run: the
# run ends after its current step with status 128 + the signal's number and complete, closed files.
for stop in "INT 130 interrupted; files completed" "TERM 143 stopped by SIGTERM; files completed" \
            "HUP 129 stopped by SIGHUP; files completed"; do
  read -r sig want said <<<"$stop"
  O=$T/$sig
  "$BATCH" --seed 7 --out "$O" sFilename=Cut fSimEnd=2000 nReplicates=3 >/dev/null 2>"$O.err" &
  RP=$!
  for i in $(seq 100); do [ -s "$O/Cut Individuals Rep 1.txt" ] && break; sleep 0.1; done
  sleep 1
  check "SIG$sig: the long run was still going" kill -0 $RP
  kill -$sig $RP
  for i in $(seq 200); do kill -0 $RP 2>/dev/null || break; sleep 0.05; done
  if kill -0 $RP 2>/dev/null; then echo "FAIL: no end within 10 s of SIG$sig"; kill -KILL $RP; fail=1; fi
  wait $RP; rc=$?
  check "SIG$sig ends with status $want (got $rc)" [ $rc -eq $want ]
  check "SIG$sig: says '$said' (said: $(tail -c 200 "$O.err"))" grep -qxF "vizuraz-batch: $said" "$O.err"
  last=$(lines "$O/Cut Info.txt" | tail -n 1)
  check "SIG$sig: info file ends with its stop line (got '$last')" [ "${last#Stop Date and Time: }" != "$last" ]
  n=$(lines "$O/Cut Population Data.txt" | wc -l)
  check "SIG$sig: population file has 2 + 34 x 3 lines (got $n)" [ "$n" -eq 104 ]
  n1=$(lines "$O/Cut Population Data.txt" | grep -P '^N\t' | sed -n 1p | cut -f2)
  check "SIG$sig: population file holds replicate 1's first output time (got '$n1')" [ "${n1:-0}" -gt 0 ]
  check "SIG$sig: CV file has 2 + 34 lines" [ "$(lines "$O/Cut Population Data (CV).txt" | wc -l)" -eq 36 ]
  for r in 1 2 3; do
    f="$O/Cut Individuals Rep $r.txt"
    check "SIG$sig: individual file $r exists" [ -s "$f" ]
    check "SIG$sig: individual file $r ends with a whole line" [ "$(tail -c 2 "$f" | od -An -c | tr -d ' ')" = '\t\r' ]
    bad_lines=$(lines "$f" | awk -F'\t' 'NF != 42' | wc -l)
    check "SIG$sig: individual file $r: every line has 41 tab-terminated fields" [ "$bad_lines" -eq 0 ]
  done
  check "SIG$sig: no survivors written for the abandoned replicate" bash -c "! grep -qa End_of_Sim '$O/Cut Individuals Rep 1.txt'"
done

exit $fail
