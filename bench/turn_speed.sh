#!/usr/bin/env bash
# turn_speed.sh: time per individual's turn of this build against a build of the commit before the
# turn was made cheaper, on the default and a heavy setting, in one run on one machine.
# Builds the older commit into a temporary folder, checks that both builds write the same files,
# then times both builds alternately for several rounds and reports medians, the ratios and the
# peak memory.
# Usage: bash bench/turn_speed.sh [BUILD_DIR]   (from the project root)
#   ROUNDS=N   timed runs of each build and setting (default 9); medians are reported
#   SEED=N     run seed (default 7)
#   BASE=REV   commit to compare against (default e852f95, main before the turn was made cheaper)
#   BASE_BUILD=DIR  keep the older build in DIR and reuse it on the next call
# NOTE: the development machines are shared; the medians of CPU time (user + system) are the
# figures to compare, wall time is shown beside them.
set -euo pipefail
BUILD=${1:-build}
ROUNDS=${ROUNDS:-9}
SEED=${SEED:-7}
BASE=${BASE:-e852f95}
NEW="$BUILD/vizuraz-batch"
[ -x "$NEW" ] || { echo "no $NEW: build first" >&2; exit 1; }
NEW=$(cd "$(dirname "$NEW")" && pwd)/vizuraz-batch
command -v python3 > /dev/null || { echo "python3 is needed to time the runs" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "/usr/bin/time is needed for the peak memory" >&2; exit 1; }

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

HEAVY="nVizuraz=500 fSimEnd=200 nLength=3000 nWidth=3000 nLNGSmall=70 nLNGMedium=35 nLNGLarge=20
nSHTSmall=180 nSHTMedium=150 nSHTLarge=110 nSTRSmall=180 nSTRMedium=145 nSTRLarge=110"

# The older build: same build type as BUILD, only the command-line runner.
BASE_DIR=${BASE_BUILD:-$WORK/base}
if [ ! -x "$BASE_DIR/build/vizuraz-batch" ]; then
  echo "building $BASE into $BASE_DIR ..." >&2
  mkdir -p "$BASE_DIR/src"
  git archive "$BASE" | tar -x -C "$BASE_DIR/src"
  type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD/CMakeCache.txt" 2>/dev/null || true)
  cmake -S "$BASE_DIR/src" -B "$BASE_DIR/build" -DCMAKE_BUILD_TYPE="${type:-RelWithDebInfo}" > "$WORK/base-build.log" 2>&1 &&
    cmake --build "$BASE_DIR/build" --target vizuraz-batch -j 2 >> "$WORK/base-build.log" 2>&1 ||
    { cat "$WORK/base-build.log" >&2; echo "cannot build $BASE" >&2; exit 1; }
fi
OLD="$BASE_DIR/build/vizuraz-batch"

# Runs one build once; prints "wall_s cpu_s" with microsecond resolution.
timed() { # binary out args...
  python3 - "$@" <<'PY'
import os, subprocess, sys, time
binary, out, *args = sys.argv[1:]
t0 = time.monotonic()
p = subprocess.Popen([binary, "--quiet", "--seed", os.environ["SEED"], "--out", out] + args)
_, status, ru = os.wait4(p.pid, 0)
wall = time.monotonic() - t0
if status != 0:
    sys.exit(f"{binary} failed with status {status}")
print(f"{wall:.6f} {ru.ru_utime + ru.ru_stime:.6f}")
PY
}
export SEED

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
undated() { grep -av "Date and Time: " "$1"; }

printf '%-8s %9s %9s %7s %9s %9s %7s %7s %9s %9s %9s %7s %7s\n' setting old_cpu_s new_cpu_s ratio \
  old_wall new_wall ratio_w ns/turn turns old_KiB new_KiB paired least
status=0
for setting in default heavy; do
  args=()
  [ "$setting" = heavy ] && read -r -a args <<< "$(echo $HEAVY)"
  # Same files from both builds, and the turn count (the same in both, as the draws are).
  "$OLD" --quiet --seed "$SEED" --out "$WORK/$setting-old" "${args[@]}"
  VIZURAZ_REPORT_TURNS=1 "$NEW" --quiet --seed "$SEED" --out "$WORK/$setting-new" "${args[@]}" \
    2> "$WORK/$setting-turns"
  turns=$(sed -n 's/^vizuraz-batch: turns taken: //p' "$WORK/$setting-turns")
  [ -n "$turns" ] || { echo "no turn count from $NEW" >&2; exit 1; }
  for f in "$WORK/$setting-old"/*; do
    if ! cmp -s <(undated "$f") <(undated "$WORK/$setting-new/$(basename "$f")"); then
      echo "MISMATCH: \"$(basename "$f")\" differs between the builds ($setting)" >&2
      status=1
    fi
  done
  # Peak memory as /usr/bin/time -v reports it.
  for b in old new; do
    bin=$OLD; [ $b = new ] && bin=$NEW
    /usr/bin/time -v "$bin" --quiet --seed "$SEED" --out "$WORK/mem" "${args[@]}" 2> "$WORK/$setting-$b.mem"
    sed -n 's/^\s*Maximum resident set size (kbytes): //p' "$WORK/$setting-$b.mem" > "$WORK/$setting-$b.kib"
  done
  # Alternating runs, the order swapped every round, so that load changes hit both alike.
  for r in $(seq "$ROUNDS"); do
    order="old new"; [ $((r % 2)) -eq 0 ] && order="new old"
    for b in $order; do
      bin=$OLD; [ $b = new ] && bin=$NEW
      timed "$bin" "$WORK/t" "${args[@]}" >> "$WORK/$setting-$b.times"
    done
  done
  ow=$(cut -d' ' -f1 "$WORK/$setting-old.times" | median); oc=$(cut -d' ' -f2 "$WORK/$setting-old.times" | median)
  nw=$(cut -d' ' -f1 "$WORK/$setting-new.times" | median); nc=$(cut -d' ' -f2 "$WORK/$setting-new.times" | median)
  # The load of other programs comes and goes over seconds: the two runs of one round see much the
  # same of it, so the median of the rounds' own CPU ratios is steadier than the ratio of the
  # medians; the least CPU time of each build is its least disturbed run.
  paired=$(paste -d' ' "$WORK/$setting-old.times" "$WORK/$setting-new.times" | awk '{ print $2 / $4 }' | median)
  lo=$(cut -d' ' -f2 "$WORK/$setting-old.times" | sort -g | head -1)
  ln=$(cut -d' ' -f2 "$WORK/$setting-new.times" | sort -g | head -1)
  awk -v s="$setting" -v ow="$ow" -v oc="$oc" -v nw="$nw" -v nc="$nc" -v t="$turns" \
      -v om="$(cat "$WORK/$setting-old.kib")" -v nm="$(cat "$WORK/$setting-new.kib")" \
      -v p="$paired" -v lo="$lo" -v ln="$ln" \
    'BEGIN { printf "%-8s %9.3f %9.3f %6.2fx %9.3f %9.3f %6.2fx %7.1f %9d %9d %9d %6.2fx %6.2fx\n",
             s, oc, nc, oc / nc, ow, nw, ow / nw, nc / t * 1e9, t, om, nm, p, lo / ln }'
done
echo "(medians of $ROUNDS alternating runs, seed $SEED; old = $BASE; ns/turn = new CPU time / turns;"
echo " paired = median of each round's old/new CPU ratio; least = least old CPU / least new CPU)"
exit $status
