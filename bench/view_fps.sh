#!/usr/bin/env bash
# Counts the live view's frames with default settings: starts the desktop program under a private
# Xvfb (800 x 600 view, Mesa's software renderer), starts a viewed run from the settings window and
# reads the frame rate the view writes once a second (VIZURAZ_VIEW_LOG). The target is 60 frames a
# second; the median of the seconds after the first few is printed.
# Usage: bench/view_fps.sh [BUILD_DIR] [SECONDS]
set -euo pipefail
BUILD=${1:-build}
SECONDS_TO_COUNT=${2:-15}
[ -x "$BUILD/vizuraz" ] || { echo "no $BUILD/vizuraz: build first" >&2; exit 1; }
WORK=$(mktemp -d)
. tests/xvfb.sh
VP=""; OB=""
cleanup() {
  if [ -n "$VP" ]; then kill "$VP" 2>/dev/null; wait "$VP" 2>/dev/null || true; fi
  if [ -n "$OB" ]; then kill "$OB" 2>/dev/null; wait "$OB" 2>/dev/null || true; fi
  stop_xvfb || true; rm -rf "$WORK"
}
trap cleanup EXIT
start_xvfb "$WORK/display" || { echo "FAIL: Xvfb did not start"; exit 1; }
# A window manager gives the settings window the focus, as on a desktop.
if command -v openbox >/dev/null; then openbox >/dev/null 2>&1 & OB=$!; sleep 0.5; fi
# The program writes its files beside itself: run a copy in the work folder.
cp "$BUILD/vizuraz" "$WORK/"; ln -s "$(cd "$BUILD" && pwd)/resources" "$WORK/resources"
VIZURAZ_VIEW_LOG=1 "$WORK/vizuraz" --seed 1 >/dev/null 2>"$WORK/log" & VP=$!
xdotool search --sync --onlyvisible --name 'Vizuraz' >/dev/null
sleep 1
xdotool key Return # Run, with every setting at its default (the view is on)
sleep $((SECONDS_TO_COUNT + 3))
grep '^view: ' "$WORK/log" > "$WORK/fps" || { echo "FAIL: the view wrote no frame rate"; cat "$WORK/log"; exit 1; }
# The first seconds include the start-up; the rest are whole seconds of drawing.
rates=$(awk 'NR > 3 { print $2 }' "$WORK/fps" | head -n "$SECONDS_TO_COUNT")
[ -n "$rates" ] || { echo "FAIL: too few seconds counted"; exit 1; }
echo "frames a second, one line per second: $(echo $rates)"
median=$(printf '%s\n' $rates | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}')
echo "median: $median frames a second at 800 x 600, default settings (target 60)"
awk -v m="$median" 'BEGIN { exit !(m >= 60) }'
