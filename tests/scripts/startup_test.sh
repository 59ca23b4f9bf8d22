#!/usr/bin/env bash
# startup_test.sh: the desktop program from start to files: the settings window driven with real
# keys under Xvfb, a headless run into the program's folder, also under a decimal-comma locale,
# the window back after each run (headless, viewed, stopped with Escape) to run again, and Exit. Usage: bash tests/scripts/startup_test.sh BUILD_DIR (from the project root).
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, undated, lines
BUILD=${1:?build directory}
start_desktop_test "$BUILD"

# Installs a copy of the program in a folder of its own, so its output lands there.
install_app() { # install_app DIR
  mkdir -p "$1" && cp "$BUILD/vizuraz" "$1/vizuraz"
}

# Starts the program in the background from another folder, with extra environment and arguments;
# waits until its settings window is there and gives it the keyboard.
start_app() { # start_app DIR ENV... -- ARGS...
  local dir=$1; shift
  local envs=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  # Each copy remembers its last settings in a folder of its own, so that no start sees another's.
  (cd "$T" && exec env XDG_CONFIG_HOME="$dir/config" "${envs[@]}" timeout 120 "$dir/vizuraz" "$@" \
     >"$dir/stdout" 2>"$dir/stderr") &
  APP=$!
  WIN=$(wait_window --name "Vizuraz! Settings")
  [ -n "$WIN" ] && xdotool windowfocus --sync "$WIN"
}

# Replaces the text of the focused entry by typing.
retype() { xdotool key ctrl+a; xdotool type -- "$1"; }

# Sets up a short headless run with the keyboard: the file name has focus when the window opens,
# the arrows move between the entries below it and up to the graphics box; Return runs.
# "0.5x" checks that the real entry drops the letter that is no part of the number.
run_headless() { # run_headless NAME [STOP-TIME]
  retype "$1"
  xdotool key Down; retype 50      # Number of Vizuraz
  xdotool key Down; retype "${2:-10}" # Simulation End
  xdotool key Down; retype 0.5x    # Mutation Rate
  xdotool key Down; retype 2       # Number of Replicates
  xdotool key Up Up Up Up Up Up    # up to Graphics Enabled
  xdotool key space Return
}

# The same settings for a short viewed run of one replicate: Graphics Enabled stays on.
run_viewed() { # run_viewed NAME
  retype "$1"
  xdotool key Down; retype 50      # Number of Vizuraz
  xdotool key Down; retype 1       # Simulation End
  xdotool key Down                 # Mutation Rate
  xdotool key Down; retype 1       # Number of Replicates
  xdotool key Up Up Up Up Up Up    # up to Graphics Enabled
  xdotool key Return
}

# Waits for the program and gives its exit status.
finish() { wait "$APP"; }

files_of() { # files_of DIR NAME: the six output files of a two-replicate run
  local f
  for f in "Info.txt" "Population Data.txt" "Population Data (CV).txt" "Individuals Rep 1.txt" \
           "Individuals Rep 2.txt" "Settings.txt"; do
    check "$2: file \"$2 $f\" written beside the program" [ -s "$1/$2 $f" ]
  done
}


# 1. A headless run with a seed asked for on the command line.
A=$T/app1
install_app "$A"
start_app "$A" -- --seed 5
check "settings window opened" [ -n "$WIN" ]
run_headless Startup
check "after the run the settings window comes back" back_in_window "$A" Startup
check "... saying where the files are and the seed" \
  grep -qxF "Files of run Startup are in $A; seed 5" "$A/stdout"
# The same name again: the program asks before the run's files are replaced. Cancel (Return, the
# default, or Escape) keeps the old files untouched and the same window; Replace (Alt+R) runs.
stamp() { (cd "$A" && stat -c '%n %s %Y' Startup\ * && md5sum Startup\ *); }
before=$(stamp)
for key in Return Escape alt+r; do
  xdotool key Return
  DLG=$(wait_window --onlyvisible --name '^Replace Files\?$')
  check "$key: the same file name asks before replacing the files" [ -n "$DLG" ]
  [ -n "$DLG" ] && xdotool windowfocus --sync "$DLG"
  sleep 0.3; xdotool key $key
  [ $key = alt+r ] && break
  for i in $(seq 50); do xdotool search --onlyvisible --name '^Replace Files\?$' >/dev/null 2>&1 || break; sleep 0.1; done
  sleep 1
  check "$key: Cancel leaves the old files untouched" [ "$before" = "$(stamp)" ]
  check "$key: Cancel runs nothing" [ "$(grep -c '^Files of run Startup' "$A/stdout")" -eq 1 ]
  check "$key: Cancel keeps the settings window" \
    bash -c "xdotool search --onlyvisible --name 'Vizuraz! Settings' | grep -qx '$WIN'"
  xdotool windowfocus --sync "$WIN"
done
check "Replace runs again" back_in_window "$A" Startup 2
check "... and rewrites the run's files" [ "$before" != "$(stamp)" ]
# Run again at once under another name: the window kept every value of the run, seed included.
retype Again; xdotool key Return
check "after the second run the window comes back again" back_in_window "$A" Again
click_exit
finish; rc=$?
check "Exit after two runs ends with status 0 (got $rc; $(head -c 300 "$A/stderr"))" [ $rc -eq 0 ]
files_of "$A" Startup
files_of "$A" Again
check "the second run had every value of the first, seed included" \
  cmp -s <(grep -v '^sFilename=' "$A/Startup Settings.txt") <(grep -v '^sFilename=' "$A/Again Settings.txt")
info=$(lines "$A/Startup Info.txt")
for line in "Graphics: 0" "Start Number Of Vizuraz: 50" "Time to end simulations: 10" "Number Replicates: 2" \
            "Mutation Rate: % 0.5"; do
  check "info file holds \"$line\"" grep -qxF "$line" <<<"$info"
done
check "the seed asked for is used and printed on standard output" grep -q '^Seed: 5 ' "$A/stdout"
# The run records its settings and seed; vizuraz-batch repeats it from that file alone.
check "the settings file holds the seed" grep -qx "seed=5" "$A/Startup Settings.txt"
check "the settings file holds the typed values" \
  bash -c 'grep -qx "fMutationRate=0.5" "$1" && grep -qx "nReplicates=2" "$1" && grep -qx "bGraphics=0" "$1"' _ \
  "$A/Startup Settings.txt"
# Each run, the second in the same process included, writes what vizuraz-batch writes in a
# process of its own from the settings file alone.
for stem in Startup Again; do
  "$BUILD/vizuraz-batch" --quiet --settings "$A/$stem Settings.txt" --out "$T/repeat" 2>"$T/repeat.err"
  check "vizuraz-batch repeats the desktop run $stem ($(cat "$T/repeat.err"))" [ $? -eq 0 ]
  for f in "$A/$stem "*; do
    check "the repeat writes \"${f##*/}\" again" \
      cmp -s <(undated "$f") <(undated "$T/repeat/${f##*/}")
  done
done
check "nothing written to the working folder" [ -z "$(ls "$T" | grep -v -e '^app' -e '^display$' -e '^repeat')" ]

# 2. The same run on a German desktop: numbers keep the decimal point both ways.
if locale -a 2>/dev/null | grep -qix 'de_DE\.utf-\?8'; then
  LOC=(LC_ALL=de_DE.UTF-8)
else
  echo "note: no German locale here (scripts/install-deps.sh makes one); setting LC_NUMERIC only"
  LOC=(LC_NUMERIC=de_DE.UTF-8)
fi
B=$T/app2
install_app "$B"
start_app "$B" "${LOC[@]}" --
run_headless Komma
check "the window comes back after the run under ${LOC[*]}" back_in_window "$B" Komma
# SIGTERM (a logout) while the window waits after a run ends the program at once: no run is left
# to complete, and nothing may keep it waiting.
kill -TERM "$(pgrep -P "$APP" vizuraz)"
for i in $(seq 100); do kill -0 $APP 2>/dev/null || break; sleep 0.05; done
if kill -0 $APP 2>/dev/null; then echo "FAIL: SIGTERM left the settings window waiting"; kill -KILL "$(pgrep -P "$APP" vizuraz)"; fi
finish; rc=$?
check "SIGTERM in the window after a run ends the program (status $rc)" [ $rc -eq 143 ]
files_of "$B" Komma
check "under ${LOC[*]} \"0.5\" is read as a half" grep -qxF "Mutation Rate: % 0.5" <(lines "$B/Komma Info.txt")
check "under ${LOC[*]} the population data has decimal points" grep -qE '[0-9]\.[0-9]' "$B/Komma Population Data.txt"
check "under ${LOC[*]} the population data has no decimal commas" \
  bash -c '! grep -qE "[0-9],[0-9]" "$1" "$2"' _ "$B/Komma Population Data.txt" "$B/Komma Individuals Rep 1.txt"

# 3. A viewed run: the view ends by itself after its completion screen, the program completes the
# files and the settings window comes back; a second viewed run stopped with Escape comes back too.
V=$T/appv
install_app "$V"
start_app "$V" -- --seed 8
run_viewed Viewed
check "the view window opened" wait_window --name '^Vizuraz!$'
check "after the viewed run the settings window comes back" back_in_window "$V" Viewed
retype Stopped; xdotool key Down Down; retype 1000; xdotool key Return # Simulation End: long
VIEW=$(wait_window --onlyvisible --name '^Vizuraz!$')
check "the second view window opened" [ -n "$VIEW" ]
xdotool windowfocus --sync "$VIEW"; sleep 0.5
xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
check "after Escape in the view the settings window comes back" back_in_window "$V" Stopped
check "... saying that the run was stopped (said: $(grep '^Files of run Stopped' "$V/stdout"))" \
  grep -q "^Files of run Stopped .*(stopped before its end)" "$V/stdout"
check "... a long run, so Escape stopped it" grep -qx "fSimEnd=1000" "$V/Stopped Settings.txt"
click_exit
finish; rc=$?
check "viewed runs end with status 0 (got $rc; $(head -c 300 "$V/stderr"))" [ $rc -eq 0 ]
check "the stopped run's info file ends with its stop line" grep -q "^Stop Date and Time: " <(lines "$V/Stopped Info.txt")
check "the info file says the run was viewed" grep -qxF "Graphics: 1" <(lines "$V/Viewed Info.txt")
check "the info file ends with its stop line" grep -q "^Stop Date and Time: " <(lines "$V/Viewed Info.txt")
check "the survivors are written" grep -qa "End_of_Sim" "$V/Viewed Individuals Rep 1.txt"
check "the population file holds the founders' row" grep -qxF "N	50	" <(lines "$V/Viewed Population Data.txt")

# 4. Exit Program: status 0 and no files. The button is the window's bottom-right cell.
C=$T/app3
install_app "$C"
start_app "$C" --
eval "$(xdotool getwindowgeometry --shell "$WIN")"
xdotool mousemove $((X + WIDTH - 40)) $((Y + HEIGHT - 16)) click 1
finish; rc=$?
check "Exit ends with status 0 (got $rc)" [ $rc -eq 0 ]
# NOTE: config/ is the test's configuration folder, where the toolkit's folder chooser makes its
# own gtk-3.0 folder; the program remembers nothing there on Exit.
check "Exit writes no files ($(ls "$C"))" [ -z "$(ls "$C" | grep -v -e "^vizuraz$" -e "^stdout$" -e "^stderr$" -e "^config$")" ]
check "Exit remembers no settings" [ ! -e "$C/config/vizuraz" ]

# 5. No display: a clear message and a failing status, not a silent success.
D=$T/app4
install_app "$D"
(cd "$T" && env -u DISPLAY timeout 20 "$D/vizuraz" >"$D/stdout" 2>"$D/stderr"); rc=$?
check "without a display the program fails (got $rc)" [ $rc -eq 1 ]
check "without a display the program says why" grep -q "no display" "$D/stderr"

# 5. SIGTERM (a logout, a shutdown) during a long headless run: the run ends after its current
# step, every file is completed, no dialog waits for a click, and the status is 143.
E=$T/app5
install_app "$E"
start_app "$E" --
run_headless Term 2000
for i in $(seq 100); do [ -s "$E/Term Population Data.txt" ] && break; sleep 0.1; done
PROG=$(pgrep -P "$APP" vizuraz) # the program itself, not the timeout around it
check "the long headless run was going" [ -n "$PROG" ]
kill -TERM $PROG
for i in $(seq 200); do kill -0 $APP 2>/dev/null || break; sleep 0.05; done
if kill -0 $APP 2>/dev/null; then echo "FAIL: no end within 10 s of SIGTERM"; kill -KILL $PROG; fi
finish; rc=$?
check "SIGTERM ends the headless run with status 143 (got $rc)" [ $rc -eq 143 ]
check "... after completing its files (said: $(head -c 300 "$E/stderr"))" \
  grep -qxF "Vizuraz: stopped by SIGTERM; files completed" "$E/stderr"
files_of "$E" Term
last=$(lines "$E/Term Info.txt" | tail -n 1)
check "the info file ends with its stop line (got '$last')" [ "${last#Stop Date and Time: }" != "$last" ]
check "the population file has 2 + 34 x 2 lines" [ "$(lines "$E/Term Population Data.txt" | wc -l)" -eq 70 ]
check "the population file holds the first output time" \
  [ "$(lines "$E/Term Population Data.txt" | grep -P '^N\t' | sed -n 1p | cut -f2)" -gt 0 ]

[ $fail -eq 0 ] && echo "startup_test: all checks passed"
exit $fail
