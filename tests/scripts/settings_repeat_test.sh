#!/usr/bin/env bash
# settings_repeat_test.sh: every vizuraz-batch run writes "STEM Settings.txt", and
# vizuraz-batch --settings repeats the run from it file for file; the command line wins over it;
# a bad settings file is refused with its name and line, and nothing is written.
# Usage: bash tests/scripts/settings_repeat_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
same_files() { # same_files DIR1 DIR2: the same file names and contents, date lines aside
  [ "$(ls "$1")" = "$(ls "$2")" ] || { echo "  files: $(ls "$1" | tr '\n' ,) vs $(ls "$2" | tr '\n' ,)"; return 1; }
  local f
  for f in "$1"/*; do cmp -s <(undated "$f") <(undated "$2/${f##*/}") || { echo "  differs: ${f##*/}"; return 1; }; done
}

# A run with settings away from the start values, some reals needing all their digits, only
# some files, and the seed from the clock: its settings file alone repeats it.
ARGS=(sFilename="Own run" nVizuraz=40 fSimEnd=20 nReplicates=2 nLength=1000 nWidth=2000 bBlocksRandom=1
      nBlocksNumber=12 fMutationRate=0.123456789 fEnergySensing=0.0000333 bTrialPopDataCV=0 bMateGreen=1)
"$BATCH" --quiet --out "$T/first" "${ARGS[@]}" 2>"$T/err"; rc=$?
check "first run exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
S="$T/first/Own run Settings.txt"
check "the run wrote its settings file" [ -s "$S" ]
check "the settings file holds the seed" grep -qE '^seed=[0-9]+$' "$S"
check "the settings file holds every digit" grep -qx 'fMutationRate=0.123456789' "$S"
check "the settings file has no dates" bash -c "! grep -qiE 'date|[0-9]{2}:[0-9]{2}:[0-9]{2}' '$S'"
check "the CV file stays off" [ ! -e "$T/first/Own run Population Data (CV).txt" ]
(cd "$T" && "$BATCH" --quiet --settings "first/Own run Settings.txt" --out again) 2>"$T/err"; rc=$?
check "the repeat exits 0 (got $rc: $(cat "$T/err"))" [ $rc -eq 0 ]
check "the repeat writes the same files" same_files "$T/first" "$T/again"

# The command line wins over the file, before or after the option.
for order in after before; do
  if [ $order = after ]; then
    "$BATCH" --quiet --settings "$S" --seed 11 nVizuraz=30 --out "$T/$order" >/dev/null 2>&1
  else
    "$BATCH" --quiet --seed 11 nVizuraz=30 --settings "$S" --out "$T/$order" >/dev/null 2>&1
  fi
  check "--seed $order the file wins" grep -qx 'seed=11' "$T/$order/Own run Settings.txt"
  check "KEY=VALUE $order the file wins" grep -qx 'nVizuraz=30' "$T/$order/Own run Settings.txt"
  check "the rest comes from the file ($order)" grep -qx 'nLength=1000' "$T/$order/Own run Settings.txt"
done
check "the order makes no difference" same_files "$T/after" "$T/before"

# Every file switch off: the settings file is still written, and alone.
"$BATCH" --quiet --seed 3 --out "$T/none" sFilename=None fSimEnd=10 nVizuraz=20 bTrialPopData=0 \
  bTrialPopDataCV=0 bInfoFile=0 bIndividualData=0 >/dev/null 2>&1
check "with every file off only the settings file is written" [ "$(ls "$T/none")" = "None Settings.txt" ]

# Bad settings files: status 2, a message naming the file and line, no file written.
bad() { # bad WANTED-MESSAGE FILE-TEXT
  printf '%b' "$2" >"$T/bad.txt"
  rm -rf "$T/badout"
  "$BATCH" --quiet --settings "$T/bad.txt" --out "$T/badout" >/dev/null 2>"$T/err"; local rc=$?
  check "'$2' -> status 2 (got $rc)" [ $rc -eq 2 ]
  check "'$2' -> says '$1' (said: $(cat "$T/err"))" grep -qF -- "$1" "$T/err"
  check "'$2' -> writes nothing" [ ! -e "$T/badout" ]
}
bad "$T/bad.txt:2: unknown settings key: nVizurazz" '# x\nnVizurazz=5\n'
bad "$T/bad.txt:1: not a KEY=VALUE line" 'nVizuraz\n'
bad "$T/bad.txt:3: bad seed" 'nVizuraz=50\n\nseed=abc\n'
bad "$T/bad.txt:1: bMateRed=yes" 'bMateRed=yes\n'
bad "Bad number of vibbets given (10-500)." 'nVizuraz=5\n'
bad "$T/bad.txt:2: Invalid number for fMutationRate: \"0.1x\"" 'nVizuraz=50\nfMutationRate=0.1x\n'
rm -rf "$T/badout"
"$BATCH" --quiet --settings "$T/missing.txt" --out "$T/badout" >/dev/null 2>"$T/err"; rc=$?
check "a missing settings file -> status 2 (got $rc)" [ $rc -eq 2 ]
check "a missing settings file is named" grep -qF "missing.txt" "$T/err"
check "a missing settings file writes nothing" [ ! -e "$T/badout" ]

[ $fail -eq 0 ] && echo "settings_repeat_test: all checks passed"
exit $fail
