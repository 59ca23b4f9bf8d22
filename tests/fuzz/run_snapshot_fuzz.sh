#!/usr/bin/env bash
# Fuzzes the snapshot reader with libFuzzer under ASan and UBSan for SECONDS (default 300),
# starting from a small snapshot written by BUILD_DIR's vizuraz-batch.
# Usage: bash tests/fuzz/run_snapshot_fuzz.sh BUILD_DIR [SECONDS]  (needs clang, libclang-rt-14-dev
# and libsqlite3-dev). Crash inputs go to tests/fuzz/snapshot_regressions/; keep them there, so
# that later runs replay them first.
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD=$(cd "${1:?build directory}" && pwd)
SECONDS_TO_RUN=${2:-300}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
SOURCES=$(ls model/*.cpp output/*.cpp snapshot/*.cpp settings/*.cpp run/driver.cpp run/seed.cpp | grep -v '_window\.cpp$')
# shellcheck disable=SC2086 # one word per source file
clang++ -std=c++17 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  tests/fuzz/snapshot_fuzz.cpp $SOURCES -lsqlite3 -o "$OUT/snapshot_fuzz"
mkdir -p "$OUT/corpus" tests/fuzz/snapshot_regressions
"$BUILD/vizuraz-batch" --quiet --seed 1 --out "$OUT/seed" sFilename=S nVizuraz=10 nLength=1000 nWidth=1000 \
  bBlocksSwitch=0 nLNGSmall=2 nLNGMedium=2 nLNGLarge=2 nSHTSmall=2 nSHTMedium=2 nSHTLarge=2 nSTRSmall=2 \
  nSTRMedium=2 nSTRLarge=2 fSimEnd=10 bIndividualData=0 --snapshot-at end
cp "$OUT/seed/S Snapshot Rep 1 10.sqlite" "$OUT/corpus/small"
MAX_LEN=$(( $(stat -c %s "$OUT/corpus/small") * 2 ))
"$OUT/snapshot_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len="$MAX_LEN" -rss_limit_mb=2048 \
  -artifact_prefix=tests/fuzz/snapshot_regressions/ "$OUT/corpus" tests/fuzz/snapshot_regressions
