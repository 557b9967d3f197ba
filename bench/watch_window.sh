#!/usr/bin/env bash
# Looks at a watcher: a host and a joiner headless on 127.0.0.1, paced at
# 60 frames a second and flying at random, and a --watch window on a
# virtual X server (Xvfb) coming some seconds into the match. Prints the
# watcher's window title twice a second while it catches up, saves an F9
# screenshot of its window, and says whether the three end states agree.
# Usage: bench/watch_window.sh BINARY [OUTPUT_DIR] [SECONDS_BEFORE_WATCHING]
set -euo pipefail
binary=$(realpath "$1")
out=$(realpath -m "${2:-watch-window}")
late=${3:-10}
for tool in Xvfb xdotool python3; do command -v $tool >/dev/null || { echo "$tool is missing" >&2; exit 1; }; done
mkdir -p "$out"
for f in "$(dirname "$binary")"/*; do ln -sf "$f" "$out/"; done
cd "$out"
# Each player's script: P starts, then a minute of turning, firing and
# thrusting at random (the host also answers the result screens).
python3 - <<'PY'
import random
for name, seed, keys, turns, menus in (("host", 1, ("d", "f"), ("lctrl", "lalt"), True),
                                       ("join", 2, ("F11", "F12"), ("ralt", "rctrl"), False)):
    r = random.Random(seed)
    s = ["key p"] if menus else []
    for _ in range(1200):
        s.append("frames %d" % r.randint(1, 6))
        if r.random() < 0.2: s.append("key " + r.choice(keys))
        if r.random() < 0.1: s.append(r.choice(("hold ", "release ")) + r.choice(turns))
        if menus and r.random() < 0.02: s.append("key enter")
    open(name + ".txt", "w").write("\n".join(s) + "\n")
PY
display=:$((50 + RANDOM % 40))
Xvfb "$display" -screen 0 1000x800x24 -nolisten tcp >/dev/null 2>&1 & xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
# In a sanitized build, the system's D-Bus library (loaded by SDL) leaks.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
sleep 1
port=$((20000 + RANDOM % 20000))
VELMORAN_ONLINE_PACE=1 ./velmoran --headless --script host.txt --seed 5 --host 127.0.0.1:$port \
  --end-state host.json >host.out 2>host.err & host=$!
sleep 0.5
VELMORAN_ONLINE_PACE=1 ./velmoran --headless --script join.txt --join 127.0.0.1:$port \
  --end-state join.json >join.out 2>join.err & join=$!
sleep "$late"
DISPLAY=$display ./velmoran --watch 127.0.0.1:$port --mute --end-state watch.json >watch.out 2>watch.err & watch=$!
sleep 1
window=$(DISPLAY=$display xdotool search --sync --pid $watch | tail -1)
for _ in 1 2 3 4 5 6 7 8; do echo "watcher title: $(DISPLAY=$display xdotool getwindowname "$window")"; sleep 0.5; done
DISPLAY=$display xdotool windowfocus --sync "$window" key F9
status=0; wait $join || status=$?; echo "join exit status $status"
status=0; wait $host || status=$?; echo "host exit status $status"
status=0; wait $watch || status=$?; echo "watch exit status $status"
tail -1 watch.err
same() { cmp -s "$1" "$2" && echo "$1, $2: the same" || echo "$1, $2: DIFFERENT"; }
same host.json join.json; same host.json watch.json
ls velmoran-*.png
