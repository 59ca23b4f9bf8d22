#!/usr/bin/env bash
# remembered_settings_test.sh: the desktop program remembers the settings of its last run. Two
# starts driven with real keys under Xvfb: the remembered file is the run's own settings file,
# the next start shows it (seed included); ~/.config is used when XDG_CONFIG_HOME is empty; a bad
# remembered file leaves the defaults. Usage: bash tests/scripts/remembered_settings_test.sh BUILD_DIR
set -u
. "$(dirname "${BASH_SOURCE[0]}")/lib.sh" # check, back_in_window, click_exit
BUILD=${1:?build directory}
start_desktop_test "$BUILD"

# A copy of the program in a folder of its own, so its output lands there.
A=$T/app
mkdir -p "$A" && cp "$BUILD/vizuraz" "$A/vizuraz"

# Starts the program with extra environment and arguments; waits for its settings window and
# gives it the keyboard.
start_app() { # start_app ENV... -- ARGS...
  local envs=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do envs+=("$1"); shift; done
  shift
  (cd "$T" && exec env "${envs[@]}" timeout 120 "$A/vizuraz" "$@" >"$A/stdout" 2>"$A/stderr") &
  APP=$!
  WIN=$(wait_window --name "Vizuraz! Settings")
  [ -n "$WIN" ] && xdotool windowfocus --sync "$WIN"
}
# After the run NAME the window comes back: Exit ends the program; its exit status.
finish() { # finish NAME
  back_in_window "$A" "$1" && click_exit
  wait "$APP"
}

# Replaces the text of the focused entry by typing.
retype() { xdotool key ctrl+a; xdotool type -- "$1"; }

# A short headless run set with the keyboard from the default window (the file name has the focus;
# the arrows move down the entries and up to Graphics Enabled).
run_headless() { # run_headless NAME
  retype "$1"
  xdotool key Down; retype 50   # Number of Vizuraz
  xdotool key Down; retype 1    # Simulation End
  xdotool key Down; retype 0.5  # Mutation Rate
  xdotool key Down; retype 2    # Number of Replicates
  xdotool key Up Up Up Up Up Up # up to Graphics Enabled
  xdotool key space Return
}

# 1. A run with --seed: its settings, seed included, are remembered in $XDG_CONFIG_HOME/vizuraz.
start_app XDG_CONFIG_HOME="$T/xdg" HOME="$T/home" -- --seed 11
check "settings window opened" [ -n "$WIN" ]
run_headless First
finish First; rc=$?
check "first run exits with status 0 (got $rc; $(head -c 300 "$A/stderr"))" [ $rc -eq 0 ]
check "the remembered settings are the run's own settings file" \
  cmp "$T/xdg/vizuraz/last-settings.txt" "$A/First Settings.txt"
check "nothing is written to ~/.config while XDG_CONFIG_HOME is set" [ ! -e "$T/home/.config" ]

# 2. The next start shows them: only the file name is typed, and the run repeats the first one's
# settings and seed.
start_app XDG_CONFIG_HOME="$T/xdg" HOME="$T/home" --
retype Second
xdotool key Return
finish Second; rc=$?
check "second run exits with status 0 (got $rc; $(head -c 300 "$A/stderr"))" [ $rc -eq 0 ]
check "the second run has the first run's settings and seed" \
  cmp <(sed 's/^sFilename=.*//' "$A/First Settings.txt") <(sed 's/^sFilename=.*//' "$A/Second Settings.txt")
check "the remembered seed is used" grep -q '^Seed: 11 ' "$A/stdout"
check "the runs are the same" cmp "$A/First Population Data.txt" "$A/Second Population Data.txt"

# 3. XDG_CONFIG_HOME empty: ~/.config/vizuraz, made when missing. A clock seed is not remembered.
start_app XDG_CONFIG_HOME= HOME="$T/home2" --
run_headless Third
finish Third; rc=$?
check "third run exits with status 0 (got $rc)" [ $rc -eq 0 ]
check "the settings are remembered in ~/.config/vizuraz without the clock's seed" \
  cmp "$T/home2/.config/vizuraz/last-settings.txt" <(grep -v '^seed=' "$A/Third Settings.txt")

# 4. A bad remembered file: the program starts with the defaults, says why on standard error, and
# the run's settings replace the file.
mkdir -p "$T/bad/vizuraz"
printf 'nOutputStep=20\nnVizuraz=abc\n' >"$T/bad/vizuraz/last-settings.txt"
start_app XDG_CONFIG_HOME="$T/bad" --
check "the settings window opens over a bad remembered file" [ -n "$WIN" ]
run_headless Fourth
finish Fourth; rc=$?
check "fourth run exits with status 0 (got $rc)" [ $rc -eq 0 ]
check "the bad file is named on standard error" \
  grep -q "not restored: $T/bad/vizuraz/last-settings.txt:2: Invalid number for nVizuraz" "$A/stderr"
check "the run had the defaults" grep -qx "nOutputStep=10" "$A/Fourth Settings.txt"
check "the run's settings replace the bad file" \
  cmp "$T/bad/vizuraz/last-settings.txt" <(grep -v '^seed=' "$A/Fourth Settings.txt")

[ $fail -eq 0 ] && echo "remembered_settings_test: all checks passed"
exit $fail
