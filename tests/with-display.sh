#!/usr/bin/env bash
# Runs a command with an X display: the current one, or a private Xvfb started for it.
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$@"
fi
. "$(dirname "$0")/xvfb.sh"
F=$(mktemp)
trap 'stop_xvfb; rm -f "$F"' EXIT
start_xvfb "$F" || { echo "Xvfb did not start" >&2; exit 1; }
"$@"
