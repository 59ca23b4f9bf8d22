# xvfb.sh: a private X server for test and benchmark scripts; source it, then call start_xvfb.

# start_xvfb FILE: starts Xvfb (display number written to FILE), waits until it answers and exports
# DISPLAY; its pid is in XVFB_PID. False when it did not start.
# NOTE: -noreset, because a server that resets when its last client leaves refuses connections for
# a moment, and a test that reconnects then fails at random on a busy machine.
start_xvfb() {
  local f=$1
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset 3>"$f" 2>/dev/null &
  XVFB_PID=$!
  for _ in $(seq 200); do [ -s "$f" ] && break; sleep 0.05; done
  export DISPLAY=:$(head -1 "$f") NO_AT_BRIDGE=1
  xdpyinfo >/dev/null 2>&1
}

# stop_xvfb: ends the server started by start_xvfb.
stop_xvfb() {
  kill "$XVFB_PID" 2>/dev/null
  wait "$XVFB_PID" 2>/dev/null
}
