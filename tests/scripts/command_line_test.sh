#!/usr/bin/env bash
# command_line_test.sh: every program answers --help, --version and a bad option the same way,
# without a display; the desktop program takes --seed.
# Usage: bash tests/scripts/command_line_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
W=$T/work # the programs' current folder, which must stay empty
mkdir "$W"

programs=(vizuraz-batch vizuraz-plot)
[ -x "$BUILD/vizuraz" ] && programs+=(vizuraz) # built only with the desktop layers
for p in "${programs[@]}"; do
  exe=$BUILD/$p
  (cd "$W" && env -u DISPLAY "$exe" --help >"$T/out" 2>"$T/err"); rc=$?
  check "$p --help: status 0 (got $rc)" [ $rc -eq 0 ]
  check "$p --help: usage on stdout" grep -q "^Usage: $p \[OPTIONS\]" "$T/out"
  check "$p --help: lists --version" grep -q -- "--version  *show the version and exit" "$T/out"
  check "$p --help: nothing on stderr" [ ! -s "$T/err" ]
  (cd "$W" && env -u DISPLAY "$exe" --version >"$T/out" 2>"$T/err"); rc=$?
  check "$p --version: status 0 (got $rc)" [ $rc -eq 0 ]
  check "$p --version: one line with name and version (got $(cat "$T/out"))" \
    [ "$(cat "$T/out")" = "$p 1.0" ]
  (cd "$W" && env -u DISPLAY "$exe" --no-such-option x >"$T/out" 2>"$T/err"); rc=$?
  check "$p bad option: status 2 (got $rc)" [ $rc -eq 2 ]
  check "$p bad option: names it (said: $(cat "$T/err"))" grep -q "^$p: .*--no-such-option" "$T/err"
  check "$p bad option: points to --help" grep -qx "Try '$p --help'." "$T/err"
  check "$p bad option: nothing on stdout" [ ! -s "$T/out" ]
  check "$p writes no file" [ -z "$(ls -A "$W")" ]
done

# The desktop program's --seed: checked like vizuraz-batch's before anything else. A good one goes
# into the settings window's Seed entry (startup_test runs with it); without a display the program
# stops with its reason.
if [ -x "$BUILD/vizuraz" ]; then
  (cd "$W" && env -u DISPLAY "$BUILD/vizuraz" --seed 4242 >"$T/out" 2>"$T/err"); rc=$?
  check "vizuraz --seed without a display: status 1 (got $rc)" [ $rc -eq 1 ]
  check "vizuraz --seed 4242 without a display says why (said: $(cat "$T/err"))" grep -q "no display" "$T/err"
  for bad in 12x -1 4294967296 ""; do
    (cd "$W" && env -u DISPLAY "$BUILD/vizuraz" --seed "$bad" >"$T/out" 2>"$T/err"); rc=$?
    check "vizuraz --seed '$bad': status 2 (got $rc)" [ $rc -eq 2 ]
    check "vizuraz --seed '$bad': says so (said: $(cat "$T/err"))" grep -q "bad seed" "$T/err"
  done
fi

[ $fail -eq 0 ] && echo "command_line_test: all checks passed"
exit $fail
