#!/usr/bin/env bash
# The committed texture images are exactly what tools/make_textures paints, and the build puts
# them beside the programs. Usage: bash tests/scripts/texture_images_test.sh BUILD_DIR (from the root).
set -euo pipefail
BUILD=${1:?usage: texture_images_test.sh BUILD_DIR}
FILES="texture1 texture4 texture5 texture6 texture7 texture8 texture9 texture11 texture12 texture23
texture24 texture25 texture301"
[ -x "$BUILD/make_textures" ] || { echo "FAIL: $BUILD/make_textures was not built"; exit 1; }
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
"$BUILD/make_textures" "$OUT"
status=0
for f in $FILES; do
  if ! cmp -s "$OUT/$f.tga" "resources/$f.tga"; then
    echo "FAIL: resources/$f.tga differs from what make_textures paints; regenerate it"
    status=1
  fi
  if ! cmp -s "resources/$f.tga" "$BUILD/resources/$f.tga"; then
    echo "FAIL: $BUILD/resources/$f.tga is missing or stale"
    status=1
  fi
done
[ "$(ls "$OUT" | wc -l)" -eq 13 ] || { echo "FAIL: make_textures wrote $(ls "$OUT" | wc -l) files, not 13"; status=1; }
[ $status -eq 0 ] && echo "ok: 13 texture images match and are installed"
exit $status
