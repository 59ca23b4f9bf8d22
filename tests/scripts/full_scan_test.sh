#!/usr/bin/env bash
# full_scan_test.sh: vizuraz-batch writes the same files byte for byte, date lines aside, with the
# search grids and with full scans (VIZURAZ_FULL_SCANS=1), over several seeds and settings that
# exercise blocks, crowding, mate choice, migration, the bottleneck and the three field sizes.
# Usage: bash tests/scripts/full_scan_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
runs=0
while read -r seed args; do
  case "$seed" in ''|'#'*) continue ;; esac
  for mode in grid scan; do
    env=()
    [ "$mode" = scan ] && env=(VIZURAZ_FULL_SCANS=1)
    # shellcheck disable=SC2086 # the settings are separate words
    if ! env "${env[@]}" "$BATCH" --quiet --seed "$seed" --out "$T/$seed-$mode" $args; then
      echo "FAIL: seed $seed ($mode) did not finish: $args"; fail=1
    fi
  done
  for f in "$T/$seed-scan"/*; do
    base=$(basename "$f")
    if ! cmp -s <(undated "$f") <(undated "$T/$seed-grid/$base"); then
      echo "FAIL: seed $seed: \"$base\" differs between grids and full scans: $args"; fail=1
    fi
  done
  runs=$((runs + 1))
done <<'CASES'
1 fSimEnd=30 nReplicates=2
2 fSimEnd=20 nLength=1000 nWidth=1000 nVizuraz=400 bMateRed=1 bMateBlue=1
3 fSimEnd=20 bBlocksRandom=1 nBlocksNumber=120 nOutputStep=1 bMigration=1 fMigrantTime=10
4 fSimEnd=20 nLength=3000 nWidth=1000 nVizuraz=300 bBottleneck=1 fBottleneckTime=10 fBottleneckPercent=50
5 fSimEnd=20 bBlocksSwitch=0 nVizuraz=500 fMutationRate=2 nCrossoverEvents=6 bMateGreen=1
6 fSimEnd=10 nLength=3000 nWidth=3000 bBlocksRandom=1 nBlocksNumber=400 nVizuraz=500 nSTRSmall=200 nSHTSmall=200
CASES
[ "$runs" -eq 6 ] || { echo "FAIL: only $runs cases ran"; fail=1; }
[ $fail -eq 0 ] && echo "full scans and grids agree on $runs settings"
exit $fail
