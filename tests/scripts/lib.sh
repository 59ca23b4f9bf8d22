# lib.sh: helpers shared by the test scripts; source it (". tests/scripts/lib.sh") from the project root.

# Set by check when a condition fails; a script ends with "exit $fail".
fail=0

# check DESCRIPTION COMMAND...: runs COMMAND; when it fails, reports DESCRIPTION and goes on.
check() {
  local what=$1; shift
  if ! "$@"; then echo "FAIL: $what"; fail=1; fi
}

# start_desktop_test BUILD_DIR: sets T to a new temporary folder (removed at exit unless KEEP is
# set) and starts a private X server for the desktop program; ends the script when the server does
# not start or BUILD_DIR holds no vizuraz.
start_desktop_test() {
  T=$(mktemp -d)
  . tests/xvfb.sh
  trap 'stop_xvfb; [ -n "${KEEP:-}" ] || rm -rf "$T"' EXIT
  start_xvfb "$T/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
  [ -x "$1/vizuraz" ] || { echo "FAIL: $1/vizuraz not built"; exit 1; }
}

# wait_window XDOTOOL-SEARCH-OPTIONS...: prints the id of the first window xdotool's search finds,
# waiting up to 20 s. The search is retried rather than left to xdotool's --sync: xdotool gives up
# with BadWindow when a window goes away while it walks the window tree, as the settings window
# does when a run starts.
wait_window() {
  local i id
  for i in $(seq 100); do
    id=$(xdotool search "$@" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.2
  done
  return 1
}

# undated FILE: the file with the text of its date lines cut, every other byte as it is, so that
# two runs can be compared byte for byte.
# NOTE: output files end their lines with carriage returns, but a date line ends with the new
# line of its calendar text; cutting whole \n-lines that hold a date would drop every setting
# written between the two dates, and files that differ there would still compare equal.
undated() { LC_ALL=C sed -E 's/(Date and Time: ).*/\1/' "$1"; }

# lines FILE: an output file with its carriage-return line ends turned into new lines.
lines() { tr '\r' '\n' < "$1"; }

# same_runs DIR1 DIR2: two sweep folders hold the same run folders, file for file, dates aside.
same_runs() {
  local a=$1 b=$2 d f
  [ "$(cd "$a" && ls -d run-*)" = "$(cd "$b" && ls -d run-*)" ] || { echo "  run folders differ"; return 1; }
  for d in "$a"/run-*; do
    d=${d##*/}
    [ "$(ls "$a/$d")" = "$(ls "$b/$d")" ] || { echo "  $d: other files"; return 1; }
    for f in "$a/$d"/*; do
      cmp -s <(undated "$f") <(undated "$b/$d/${f##*/}") || { echo "  differs: $d/${f##*/}"; return 1; }
    done
  done
}

# The desktop program under test (tests/xvfb.sh display):
# Waits until the run of stem NAME has ended and the settings window is back, and gives it the
# keyboard; false when it does not come back within 60 s.
# NOTE: the program says where the run's files are on standard output as the window comes back.
back_in_window() { # back_in_window DIR NAME [N]: DIR/stdout is the program's standard output; N runs of NAME
  local i
  for i in $(seq 600); do
    [ "$(grep -c "^Files of run $2 are in " "$1/stdout" 2>/dev/null)" -ge "${3:-1}" ] && break; sleep 0.1
  done
  [ "$(grep -c "^Files of run $2 are in " "$1/stdout")" -ge "${3:-1}" ] || return 1
  WIN=$(wait_window --onlyvisible --name "Vizuraz! Settings")
  [ -n "$WIN" ] && xdotool windowfocus --sync "$WIN"
}

# Exit Program: the window's bottom-right button.
click_exit() {
  eval "$(xdotool getwindowgeometry --shell "$WIN")"
  xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 16)) click 1
}
