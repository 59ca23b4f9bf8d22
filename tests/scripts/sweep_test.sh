#!/usr/bin/env bash
# sweep_test.sh: vizuraz-sweep on this machine: bad experiment files are refused with nothing
# written; local runs, GNU parallel running the printed commands, and an interrupted sweep
# resumed all write the same run folders; every run repeats from its own settings file; a failed
# run does not stop the others; table.csv reads with Python's defaults.
# Usage: bash tests/scripts/sweep_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated
BUILD=$(cd "${1:?build directory}" && pwd)
SWEEP=$BUILD/vizuraz-sweep
BATCH=$BUILD/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
status_of() { awk -F'\t' -v r="$2" '$1 == r { print $4 }' "$1/runs.tsv"; }

# Runs of a second or so, so that a signal finds one running.
cat >"$T/e.toml" <<'TOML'
name = "Drift test"   # a space in the stem, to keep the quoting honest
seed = 99
repetitions = 2
[settings]
fSimEnd = 120
nOutputStep = 20
nReplicates = 2
bIndividualData = false
[vary]
nVizuraz = [150, 200]
TOML

# Bad experiment files: status 2, the file and the reason on stderr, nothing written.
bad() { # bad WANTED-MESSAGE TOML-TEXT
  printf '%b' "$2" >"$T/bad.toml"
  local sub
  for sub in run commands slurm; do
    rm -rf "$T/badout"
    "$SWEEP" $sub "$T/bad.toml" --out "$T/badout" >/dev/null 2>"$T/err"; local rc=$?
    check "$sub '$2' -> status 2 (got $rc)" [ $rc -eq 2 ]
    check "$sub '$2' -> says '$1' (said: $(cat "$T/err"))" grep -qF -- "$1" "$T/err"
    check "$sub '$2' -> writes nothing" [ ! -e "$T/badout" ]
  done
}
bad "$T/bad.toml:3: unknown settings key in [vary]: nVizurazz" 'seed = 1\n[vary]\nnVizurazz = [10]\n'
bad "$T/bad.toml: run 2 (nVizuraz=600): Bad number of vibbets given (10-500)." 'seed = 1\n[vary]\nnVizuraz = [10, 600]\n'
bad "$T/bad.toml:1:" 'seed = \n'
"$SWEEP" run "$T/missing.toml" --out "$T/badout" >/dev/null 2>"$T/err"; rc=$?
check "a missing file -> status 2 (got $rc)" [ $rc -eq 2 ]
check "a missing file is named" grep -qF "missing.toml" "$T/err"

# The examples are valid experiments (running them takes a minute each: see examples/README.md).
for ex in examples/*.toml; do
  "$SWEEP" commands "$ex" --out "$T/examples/$(basename "$ex" .toml)" >/dev/null 2>"$T/err"; rc=$?
  check "$ex is a valid experiment (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
done

# The local path, two at a time: the folder layout, the table and the summary.
"$SWEEP" run "$T/e.toml" --out "$T/local" --jobs 2 >"$T/out" 2>"$T/err"; rc=$?
check "run exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
check "the experiment is copied unchanged" cmp -s "$T/e.toml" "$T/local/experiment.toml"
check "four run folders" [ "$(cd "$T/local" && ls -d run-* | tr '\n' ' ')" = "run-0001 run-0002 run-0003 run-0004 " ]
check "run folders hold only the run's files" [ "$(ls "$T/local/run-0001" | tr '\n' '|')" = \
  "Drift test Info.txt|Drift test Population Data (CV).txt|Drift test Population Data.txt|Drift test Settings.txt|" ]
check "runs.tsv heading" [ "$(head -1 "$T/local/runs.tsv")" = "$(printf 'run\tseed\trepetition\tstatus\texit\tseconds\tnVizuraz')" ]
check "runs.tsv: every run done with status 0" [ "$(awk -F'\t' 'NR > 1 && $4 == "done" && $5 == "0"' "$T/local/runs.tsv" | wc -l)" -eq 4 ]
check "runs.tsv names the values" [ "$(cut -f7 "$T/local/runs.tsv" | tail -n +2 | tr '\n' ' ')" = "150 150 200 200 " ]
check "each run has its log" [ -e "$T/local/logs/run-0004.log" ]
for c in Population Alleles; do
  check "summary chart $c as PNG" bash -c "head -c 8 '$T/local/charts/Drift test Summary $c.png' | od -c | grep -q 'P   N   G'"
  check "summary chart $c as SVG" grep -q "<svg" "$T/local/charts/Drift test Summary $c.svg"
done
check "no progress line off a terminal" bash -c "! grep -q 'runs done,.*elapsed' '$T/err'"
seeds=$(awk -F'\t' 'NR > 1 { print $2 }' "$T/local/runs.tsv" | sort -u | wc -l)
check "four different seeds" [ "$seeds" -eq 4 ]

# Every run repeats on its own from its settings file.
"$BATCH" --quiet --settings "$T/local/run-0003/Drift test Settings.txt" --out "$T/repeat/run-0003"
mkdir -p "$T/one" && cp -r "$T/local/run-0003" "$T/one/"
check "run 3 repeats from its settings file" same_runs "$T/one" "$T/repeat"

# GNU parallel running the printed commands writes the same run folders.
if command -v parallel >/dev/null; then
  "$SWEEP" commands "$T/e.toml" --out "$T/par" >"$T/commands" 2>"$T/err"; rc=$?
  check "commands exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
  check "one command per run" [ "$(wc -l <"$T/commands")" -eq 4 ]
  check "the commands name vizuraz-batch by its absolute path" grep -q "^$BATCH " "$T/commands"
  (cd / && parallel -j 2 <"$T/commands"); rc=$?
  check "parallel runs them all (got $rc)" [ $rc -eq 0 ]
  check "GNU parallel writes the same run folders" same_runs "$T/local" "$T/par"
  "$SWEEP" collect "$T/par" >/dev/null 2>"$T/err"; rc=$?
  check "collect after parallel exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
  check "and writes the same table" cmp -s "$T/local/table.csv" "$T/par/table.csv"
else
  echo "SKIP: GNU parallel is not installed (scripts/install-deps.sh installs it)"
fi

# Stopped by SIGTERM while a run is running, then resumed: the same files; a finished run untouched.
"$SWEEP" run "$T/e.toml" --out "$T/stop" --jobs 1 >/dev/null 2>"$T/err" &
pid=$!
# Signal as soon as run 2 has begun its files: a run lasts only a few tenths of a second.
for _ in $(seq 1 600); do [ -e "$T/stop/run-0002/Drift test Info.txt" ] && break; sleep 0.01; done
kill -TERM $pid
wait $pid; rc=$?
check "a stopped sweep exits 130 (got $rc)" [ $rc -eq 130 ]
check "it says how to resume" grep -q "again resumes" "$T/err"
check "run 1 is done" [ "$(status_of "$T/stop" 1)" = done ]
check "run 2 is interrupted (got $(status_of "$T/stop" 2))" [ "$(status_of "$T/stop" 2)" = interrupted ]
check "run 4 is still pending" [ "$(status_of "$T/stop" 4)" = pending ]
check "the interrupted run's files were completed" grep -qa "Stop Date and Time" "$T/stop/run-0002/Drift test Info.txt"
touch -d '2001-01-01' "$T/stop/run-0001/"*
"$SWEEP" run "$T/e.toml" --out "$T/stop" --jobs 2 >/dev/null 2>"$T/err"; rc=$?
check "the resumed sweep exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
check "the finished run was kept untouched" [ -z "$(find "$T/stop/run-0001" -type f -newermt '2002-01-01')" ]
check "the resumed sweep writes the same run folders" same_runs "$T/local" "$T/stop"
check "and the same table" cmp -s "$T/local/table.csv" "$T/stop/table.csv"

# Another experiment in the same folder is refused; the folder is left as it was.
sed 's/seed = 99/seed = 100/' "$T/e.toml" >"$T/other.toml"
"$SWEEP" run "$T/other.toml" --out "$T/stop" >/dev/null 2>"$T/err"; rc=$?
check "another experiment's folder -> status 2 (got $rc)" [ $rc -eq 2 ]
check "says it holds another experiment" grep -q "holds another experiment" "$T/err"
check "the folder keeps its experiment" cmp -s "$T/e.toml" "$T/stop/experiment.toml"
mkdir -p "$T/full" && touch "$T/full/notes.txt"
"$SWEEP" run "$T/e.toml" --out "$T/full" >/dev/null 2>"$T/err"; rc=$?
check "a folder with other files -> status 2 (got $rc)" [ $rc -eq 2 ]

# A run that fails does not stop the others; the summary names it; the next call runs only it.
cat >"$T/small.toml" <<'TOML'
seed = 5
[settings]
fSimEnd = 10
nVizuraz = 20
[vary]
bMateRed = [0, 1]
bMateBlue = [0, 1]
TOML

# On a terminal, a progress line with the runs done and the time left.
if command -v script >/dev/null; then
  script -qec "'$SWEEP' run '$T/small.toml' --out '$T/tty' --jobs 2" /dev/null >"$T/tty.txt" 2>&1; rc=$?
  check "run on a terminal exits 0 (got $rc)" [ $rc -eq 0 ]
  check "a progress line on a terminal" grep -aq "vizuraz-sweep: 4 of 4 runs done, 0 failed, 0:0[0-9] elapsed" "$T/tty.txt"
fi
mkdir -p "$T/fails" && cp "$T/small.toml" "$T/fails/experiment.toml" && touch "$T/fails/run-0002"
"$SWEEP" run "$T/small.toml" --out "$T/fails" --jobs 2 >/dev/null 2>"$T/err"; rc=$?
check "a failed run -> status 1 (got $rc)" [ $rc -eq 1 ]
check "the summary names it" grep -q "run 2 failed; see $T/fails/logs/run-0002.log" "$T/err"
check "its log says why" grep -q "cannot use output folder" "$T/fails/logs/run-0002.log"
check "the others are done" [ "$(status_of "$T/fails" 1)$(status_of "$T/fails" 3)$(status_of "$T/fails" 4)" = donedonedone ]
check "the failure is recorded (got $(status_of "$T/fails" 2))" [ "$(status_of "$T/fails" 2)" = failed ]
rm "$T/fails/run-0002"
"$SWEEP" run "$T/small.toml" --out "$T/fails" --jobs 2 >/dev/null 2>"$T/err"; rc=$?
check "the retry exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
check "the retry ran only the failed run" [ "$(ls "$T/fails/logs" | grep -c '^run-.*\.log$')" -eq 4 ] 
check "now all are done" [ "$(awk -F'\t' 'NR > 1 && $4 == "done"' "$T/fails/runs.tsv" | wc -l)" -eq 4 ]

# The table reads with the defaults of Python's csv module and of pandas (Debian's python3-pandas).
PY=python3
[ -x /usr/bin/python3 ] && PY=/usr/bin/python3
"$PY" - "$T/local/table.csv" <<'PY' || { echo "FAIL: table.csv with Python's readers"; fail=1; }
import csv, sys
rows = list(csv.reader(open(sys.argv[1], newline="")))
head, body = rows[0], rows[1:]
assert head[:6] == ["run", "seed", "repetition", "nVizuraz", "replicate", "time"], head
assert "N" in head and "rR" in head and "Egg Hatching" in head, head
# 4 runs x 2 replicates x 6 output times (20 .. 120)
assert len(body) == 48, len(body)
assert all(len(r) == len(head) for r in body)
assert sorted({r[4] for r in body}) == ["1", "2"]
assert sorted({float(r[5]) for r in body}) == [20, 40, 60, 80, 100, 120]
assert open(sys.argv[1], "rb").read().count(b"\r") == 0
try:
    import pandas
except ImportError:
    print("SKIP: pandas is not installed")
    sys.exit(0)
t = pandas.read_csv(sys.argv[1])
assert t.shape == (48, len(head)), t.shape
assert t["N"].dtype.kind in "if" and t["nVizuraz"].dtype.kind == "i", t.dtypes
assert set(t["nVizuraz"]) == {150, 200}
assert t.groupby("run").size().tolist() == [12, 12, 12, 12]
PY

[ $fail -eq 0 ] && echo "sweep_test: all checks passed"
exit $fail
