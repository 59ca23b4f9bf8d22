#!/usr/bin/env bash
# Fuzzes the TGA reader with libFuzzer under ASan and UBSan for SECONDS (default 300).
# Usage: bash tests/fuzz/run_tga_fuzz.sh [SECONDS]   (needs clang and libclang-rt-14-dev)
# Any crash input found is written to tests/fuzz/tga_regressions/; keep it there, so that later
# runs replay it first (the folder is also read as a seed corpus).
set -euo pipefail
cd "$(dirname "$0")/../.."
SECONDS_TO_RUN=${1:-300}
OUT=$(mktemp -d)
trap 'rm -rf "$OUT"' EXIT
clang++ -std=c++17 -g -O1 -I. -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  tests/fuzz/tga_fuzz.cpp view/tga_file.cpp -o "$OUT/tga_fuzz"
mkdir -p "$OUT/corpus" tests/fuzz/tga_regressions
# Seeds: a small 24-bit and a small 32-bit image.
printf '\0\0\2\0\0\0\0\0\0\0\0\0\2\0\2\0\30\0abcdefghijkl' >"$OUT/corpus/rgb"
printf '\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\40\0abcd' >"$OUT/corpus/rgba"
"$OUT/tga_fuzz" -max_total_time="$SECONDS_TO_RUN" -max_len=4096 -rss_limit_mb=2048 \
  -artifact_prefix=tests/fuzz/tga_regressions/ "$OUT/corpus" tests/fuzz/tga_regressions
