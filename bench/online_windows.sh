#!/usr/bin/env bash
# Looks at online play: two windows on a virtual X server (Xvfb), host and
# joiner on 127.0.0.1, each driven by xdotool with its own keys for a few
# seconds; then the host's Esc ends the round and both windows' F9
# screenshots of the result screen are compared, with the two recordings
# and end states. Prints the window titles seen during play.
# Usage: bench/online_windows.sh BINARY [OUTPUT_DIR]
set -euo pipefail
binary=$(realpath "$1")
out=$(realpath -m "${2:-online-windows}")
for tool in Xvfb xdotool; do command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }; done
mkdir -p "$out/host" "$out/join"
for side in host join; do
  for f in "$(dirname "$binary")"/*; do ln -sf "$f" "$out/$side/"; done
done
display=:$((50 + RANDOM % 40))
Xvfb "$display" -screen 0 1400x1000x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
export DISPLAY=$display
# In a sanitized build, the system's D-Bus library (loaded by SDL) leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
sleep 1
port=$((20000 + RANDOM % 20000))
(cd "$out/host" && exec ./velmoran --host 127.0.0.1:$port --seed 5 --keys standard --mute --record rec.txt \
   --end-state end.json >out.txt 2>err.txt) & host=$!
sleep 1
(cd "$out/join" && exec ./velmoran --join 127.0.0.1:$port --keys standard --mute --record rec.txt \
   --end-state end.json >out.txt 2>err.txt) & join=$!
sleep 4
hw=$(xdotool search --pid $host | tail -1); jw=$(xdotool search --pid $join | tail -1)
xdotool windowmove "$hw" 0 0; xdotool windowmove "$jw" 700 0
press() { xdotool windowfocus --sync "$1"; shift; xdotool "$@"; }
press "$hw" key p
sleep 3
for _ in 1 2 3 4 5 6; do
  press "$hw" keydown Control_L; sleep 0.2; xdotool keyup Control_L; xdotool key d
  press "$jw" keydown Alt_L; sleep 0.15; xdotool keyup Alt_L; xdotool key F11 d
  sleep 0.3
done
press "$jw" key F12
sleep 1
echo "host title: $(xdotool getwindowname "$hw")"
echo "join title: $(xdotool getwindowname "$jw")"
press "$hw" key Escape; sleep 3           # the round ends on both
press "$hw" key F9; press "$jw" key F9    # the result screen, both windows
sleep 1
press "$hw" key Escape; sleep 2           # no next round
press "$hw" key Escape                    # the farewell
status=0; wait $host || status=$?; echo "host exit status $status"
status=0; wait $join || status=$?; echo "join exit status $status"
same() { cmp -s "$out/host/$1" "$out/join/$1" && echo "$1: the same on both" || echo "$1: DIFFERENT"; }
same velmoran-0001.png; same rec.txt; same end.json
