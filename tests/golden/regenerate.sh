#!/usr/bin/env bash
# regenerate.sh: rewrites the golden output files of every run in tests/golden/cases.txt with the
# vizuraz-batch of BUILD_DIR. Run it only after a change of behaviour that is meant, and say so
# in the commit. Usage: bash tests/golden/regenerate.sh BUILD_DIR (from the project root).
set -eu
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
HERE=$(cd "$(dirname "$0")" && pwd)
grep -v '^#' "$HERE/cases.txt" | while read -r name seed args; do
  [ -n "$name" ] || continue
  rm -rf "${HERE:?}/$name"
  # shellcheck disable=SC2086 # the settings are separate words
  "$BATCH" --quiet --seed "$seed" --out "$HERE/$name" "sFilename=Golden$name" $args
  echo "$name: $(ls "$HERE/$name" | wc -l) files"
done
