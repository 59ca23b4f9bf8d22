#!/usr/bin/env bash
# plot_test.sh: vizuraz-plot draws the charts of population data files and refuses other files.
# Usage: bash tests/scripts/plot_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
PLOT=$BUILD/vizuraz-plot
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT

# A population data file as the program writes it: CR line ends, a tab before each line end.
pop_file() { # pop_file PATH REPLICATES
  local path=$1 reps=$2 names="Speed Gender N rR unused avSp dR r" n r s
  { printf 'Time\t'; for s in 1 2 3 4 5; do printf '%d\t' $s; done; printf '\r'
    printf 'Time\t'; for s in 1 2 3 4 5; do printf '%d\t' $((s * 10)); done; printf '\r'
    for n in $names; do for r in $(seq "$reps"); do
      printf '%s\t' "$n"; for s in 1 2 3 4 5; do printf '%d\t' $((s * r)); done; printf '\r'
    done; done; } > "$path"
}

# A run's file: the six charts beside it, valid PNG and SVG.
pop_file "$T/Sim1 Population Data.txt" 3
out=$("$PLOT" "$T/Sim1 Population Data.txt" 2>"$T/err"); rc=$?
check "a population data file is drawn (exit $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
for name in Population Alleles Rates; do
  png="$T/Sim1 Chart $name.png"; svg="$T/Sim1 Chart $name.svg"
  check "$name PNG written and named in the output" grep -qF "wrote $png" <<<"$out"
  check "$name PNG is a PNG" [ "$(head -c 8 "$png" 2>/dev/null | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ]
  check "$name SVG is a whole SVG document" grep -q '</svg>' "$svg"
done

# Files that are not population data: exit status 2 and a message naming the file and the reason.
: > "$T/Empty Population Data.txt"
printf 'Vizuraz run information\rFounders\t100\r' > "$T/Sim1 Info.txt"
refuse() { # refuse FILE REASON
  "$PLOT" "$1" >"$T/out" 2>"$T/err"; local rc=$?
  check "$1 refused with status 2 (got $rc)" [ $rc -eq 2 ]
  check "$1: message names the file and says '$2' (got: $(cat "$T/err"))" grep -qF -- "$1: $2" "$T/err"
}
refuse "$T/Missing Population Data.txt" "cannot open"
refuse "$T/Empty Population Data.txt" "the file is empty"
refuse "$T/Sim1 Info.txt" "not a population data file"

# No file at all: usage and status 2. A bad file among good ones: the good ones are still drawn.
"$PLOT" >/dev/null 2>"$T/err"; rc=$?
check "no arguments: status 2 (got $rc)" [ $rc -eq 2 ]
check "no arguments: says a file is needed" grep -q '^vizuraz-plot: FILE is required' "$T/err"
pop_file "$T/Two Population Data.txt" 1
"$PLOT" "$T/Sim1 Info.txt" "$T/Two Population Data.txt" >/dev/null 2>&1; rc=$?
check "a bad file among good ones: status 2 (got $rc)" [ $rc -eq 2 ]
check "a bad file among good ones: the good one is drawn" [ -s "$T/Two Chart Rates.svg" ]

# A real run: vizuraz-batch --plot draws the charts beside its files, and vizuraz-plot draws them
# from the population data file afterwards: the same time axis from clock 0, but only the run in
# memory knows the founders' row, which the file does not hold. No rate exists at clock 0, so the
# rates charts are the same picture.
BATCH=$BUILD/vizuraz-batch
R=$T/real
"$BATCH" --quiet --plot --seed 3 --out "$R" sFilename=Real fSimEnd=20 nOutputStep=1 nReplicates=2 \
  bTrialPopData=1 >"$T/out" 2>"$T/err"; rc=$?
check "vizuraz-batch --plot: status 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
check "vizuraz-batch --plot --quiet prints nothing" [ ! -s "$T/out" ]
mkdir -p "$T/again"
cp "$R/Real Population Data.txt" "$T/again/"
"$PLOT" "$T/again/Real Population Data.txt" >/dev/null 2>"$T/err"; rc=$?
check "vizuraz-plot on a real run's file: status 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
for name in Population Alleles Rates; do
  check "$name PNG of the run drawn by --plot" [ -s "$R/Real Chart $name.png" ]
  check "$name SVG of the run drawn by --plot" [ -s "$R/Real Chart $name.svg" ]
done
check "Rates chart the same from vizuraz-plot" cmp -s "$R/Real Chart Rates.png" "$T/again/Real Chart Rates.png"
for name in Population Alleles; do
  check "$name chart of --plot has the founders' point" bash -c '! cmp -s "$1" "$2"' - "$R/Real Chart $name.png" "$T/again/Real Chart $name.png"
done
"$BATCH" --quiet --plot --seed 3 --out "$T/nopop" bTrialPopData=0 2>"$T/err"; rc=$?
check "--plot without the population data file: status 2 (got $rc)" [ $rc -eq 2 ]
check "--plot without the population data file: says why" grep -q 'needs bTrialPopData=1' "$T/err"
check "--plot without the population data file: nothing written" [ ! -e "$T/nopop" ]

[ $fail -eq 0 ] && echo "plot_test: all checks passed"
exit $fail
