#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
F=$(mktemp)
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$F" 2>/dev/null &
P=$!
trap 'kill $P 2>/dev/null; wait $P 2>/dev/null; rm -f "$F"' EXIT
for i in $(seq 200); do [ -s "$F" ] && break; sleep 0.05; done
export DISPLAY=:$(head -1 "$F") NO_AT_BRIDGE=1
xdpyinfo >/dev/null 2>&1 || { echo "Xvfb did not start" >&2; exit 1; }
"$@"
