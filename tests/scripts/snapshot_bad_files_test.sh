#!/usr/bin/env bash
# snapshot_bad_files_test.sh: vizuraz-batch refuses snapshot files that are missing, cut short,
# not SQLite, another program's database, of another format version, or hold values the model
# cannot run with: status 2, a message naming the file and the fault, and nothing written.
# Usage: bash tests/scripts/snapshot_bad_files_test.sh BUILD_DIR (from the project root).
set -u
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated

"$BATCH" --quiet --seed 4 --out "$T/good" sFilename=Good nVizuraz=20 nLength=1000 nWidth=1000 fSimEnd=10 \
  --snapshot-at end 2>"$T/err" || { echo "FAIL: cannot make a snapshot: $(cat "$T/err")"; exit 1; }
GOOD="$T/good/Good Snapshot Rep 1 10.sqlite"
size=$(stat -c %s "$GOOD")

# bad NAME WANTED-MESSAGE: FILE "$T/NAME.sqlite" must be refused by both --continue and --start-from.
bad() {
  local name=$1 want=$2 file="$T/$1.sqlite" mode rc
  for mode in --continue --start-from; do
    rm -rf "$T/out"
    "$BATCH" --quiet "$mode" "$file" --out "$T/out" >/dev/null 2>"$T/err"; rc=$?
    check "$name ($mode) -> status 2 (got $rc)" [ $rc -eq 2 ]
    check "$name ($mode) names the file and says '$want' (said: $(cat "$T/err"))" \
      grep -qF "snapshot \"$file\": $want" "$T/err"
    check "$name ($mode) writes nothing" [ ! -e "$T/out" ]
  done
}
# edited NAME SQL: a copy of the good snapshot changed by SQL.
edited() { cp "$GOOD" "$T/$1.sqlite"; sqlite3 "$T/$1.sqlite" "$2"; }

head -c $((size / 2)) "$GOOD" >"$T/truncated.sqlite"
bad truncated "the database is damaged or cut short"
head -c 50 "$GOOD" >"$T/stub.sqlite"
bad stub "holds no tables: an empty or cut-short file"
printf 'nVizuraz=200\nseed=1\n' >"$T/text.sqlite"
bad text "not an SQLite database"
sqlite3 "$T/other.sqlite" "CREATE TABLE t(a); INSERT INTO t VALUES(1);"
bad other "an SQLite database, but not a Vizuraz snapshot"
edited version "PRAGMA user_version=2"
bad version "snapshot format version 2; this program reads version 1"
edited offfield "UPDATE vizuraz SET grid_x = 5000 WHERE idx = 0"
bad offfield "vizuraz row 0: position 5000,"
edited genome "DELETE FROM alleles WHERE vibbet = 3 AND gene = 100"
bad genome "vizuraz row 3 has a genome of 100 genes, not 101"
edited longgenome "INSERT INTO alleles VALUES(2, 101, 1, 1)"
bad longgenome "alleles of vizuraz row 2: gene 101 beyond the 101 genes"
edited class7 "UPDATE resources SET class = 7 WHERE idx = 4"
bad class7 "resources row 4: class 7, not 1..3"
edited allele "UPDATE alleles SET allele1 = 0.5 WHERE vibbet = 1 AND gene = 10"
bad allele "vizuraz row 1: gene 10 holds an allele that is not its trait's low or high value"
edited notnumber "UPDATE vizuraz SET SHTunit = 'lots' WHERE idx = 2"
bad notnumber "vizuraz row 2 SHTunit is not a number"
edited noseed "DELETE FROM run WHERE key = 'seed'"
bad noseed "run seed is missing"
edited state "UPDATE run SET value = zeroblob(128) WHERE key = 'random_state'"
bad state "run random_state is not a state of the random generator"
edited settings "UPDATE settings SET value = '5' WHERE key = 'nVizuraz'"
rm -rf "$T/out"
"$BATCH" --quiet --continue "$T/settings.sqlite" --out "$T/out" >/dev/null 2>"$T/err"; rc=$?
check "bad settings in a snapshot -> status 2 (got $rc)" [ $rc -eq 2 ]
check "bad settings name the file and the setting (said: $(cat "$T/err"))" \
  grep -qF "with the snapshot \"$T/settings.sqlite\": Bad number of vibbets" "$T/err"
check "bad settings write nothing" [ ! -e "$T/out" ]
bad missing "No such file or directory"

[ $fail -eq 0 ] && echo "snapshot_bad_files_test: all checks passed"
exit $fail
