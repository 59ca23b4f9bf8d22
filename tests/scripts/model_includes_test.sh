#!/usr/bin/env bash
# model_includes_test.sh: the simulation model stands alone. No file in model/ includes a header of
# another of our folders; the model reaches the rest only through the hooks it declares itself.
# Usage: bash tests/scripts/model_includes_test.sh [BUILD_DIR [MODEL_DIR]] (from the project root).
set -u
MODEL=${2:-model}
[ -d "$MODEL" ] || { echo "FAIL: no folder $MODEL"; exit 1; }
fail=0
# Every quoted include must name a header in model/; an angled one must not name a folder of ours.
ours='(run|settings|output|view|dialogs|platform|charts|resources|tests|tools|bench)/'
while IFS= read -r line; do
  echo "FAIL: model/ may include only \"model/...\" and system headers: $line"
  fail=1
done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*("|<)' "$MODEL"/* |
         grep -vE '#[[:space:]]*include[[:space:]]*"model/[^"]*"' |
         grep -E "#[[:space:]]*include[[:space:]]*(\"|<$ours)")
files=$(ls "$MODEL"/*.cpp 2>/dev/null | wc -l)
[ "$files" -gt 0 ] || { echo "FAIL: no source files in $MODEL"; fail=1; }
exit $fail
