#!/usr/bin/env bash
# golden_test.sh: every run of tests/golden/cases.txt, done again with its seed, writes the
# committed golden files byte for byte, date lines aside. A difference means the behaviour of
# the simulation or of its files changed; if that was meant, regenerate the files
# (tests/golden/regenerate.sh) and say why in the commit.
# Usage: bash tests/scripts/golden_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
BATCH=$(cd "$BUILD" && pwd)/vizuraz-batch
GOLDEN=tests/golden
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
while read -r name seed args; do
  case "$name" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086 # the settings are separate words
  if ! "$BATCH" --quiet --seed "$seed" --out "$T/$name" "sFilename=Golden$name" $args; then
    echo "FAIL: run $name did not finish"; fail=1; continue
  fi
  if [ "$(ls "$T/$name")" != "$(ls "$GOLDEN/$name")" ]; then
    echo "FAIL: run $name wrote other files: $(ls "$T/$name" | tr '\n' ',')"; fail=1
  fi
  for f in "$GOLDEN/$name"/*; do
    base=$(basename "$f")
    if ! cmp -s <(undated "$f") <(undated "$T/$name/$base"); then
      echo "FAIL: run $name: \"$base\" differs from the golden file"
      cmp <(undated "$f") <(undated "$T/$name/$base") | head -1
      fail=1
    fi
  done
  # The date lines are there, in the same place.
  info="$T/$name/Golden$name Info.txt"
  [ "$(grep -ac "Date and Time: " "$info")" -eq 2 ] || { echo "FAIL: run $name: date lines"; fail=1; }
done < "$GOLDEN/cases.txt"
exit $fail
