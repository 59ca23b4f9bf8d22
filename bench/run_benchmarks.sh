#!/usr/bin/env bash
# Runs every benchmark: whole-run speed with and without the search grids, the time per turn
# against an older build, the cost of the periodic saves, the progress window's overhead, and the
# Google Benchmark programs.
# Usage: bash bench/run_benchmarks.sh [BUILD_DIR]
set -u
BUILD=${1:-build}
status=0
echo "== Search grids against full scans (whole vizuraz-batch runs)"
bash bench/search_speed.sh "$BUILD" || status=1
echo "== Time per individual's turn against the build before the turn was made cheaper"
bash bench/turn_speed.sh "$BUILD" || status=1
echo "== Keeping the files on disk up to date: periodic saves on and off (whole runs)"
bash bench/save_cost.sh "$BUILD" || status=1
echo "== Sweep: --jobs 2 against --jobs 1 (whole runs)"
bash bench/sweep_jobs.sh "$BUILD" || status=1
if [ -x "$BUILD/vizuraz" ]; then
  echo "== Progress window overhead"
  bash tests/with-display.sh bash bench/progress_overhead.sh "$BUILD" || status=1
fi
for b in "$BUILD"/*_bench; do
  [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_min_time=0.2 || status=1
done
exit $status
