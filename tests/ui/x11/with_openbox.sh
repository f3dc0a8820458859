#!/bin/sh
# Runs a command on a virtual X display of its own, with openbox managing its windows and its
# own configuration folders. Exits 77 (skipped) when Xvfb or openbox is missing.
command -v Xvfb >/dev/null 2>&1 && command -v openbox >/dev/null 2>&1 || {
  echo "skipped: needs Xvfb and openbox"
  exit 77
}
work=$(mktemp -d) || exit 1
cleanup() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null
  wait 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT INT TERM
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
tries=0
while [ ! -s "$work/display" ]; do
  tries=$((tries + 1))
  [ $tries -gt 100 ] && { echo "Xvfb did not start:"; cat "$work/xvfb.log"; exit 1; }
  sleep 0.1
done
DISPLAY=:$(cat "$work/display")
export DISPLAY
mkdir -p "$work/config" "$work/home"
export XDG_CONFIG_HOME="$work/config" HOME="$work/home"
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm=$!
QT_QPA_PLATFORM=xcb "$@"
status=$?
exit $status
