#!/bin/sh
# Measures how long the desktop program takes from its start to its first
# window (the splash) being on screen, on a virtual X screen of its own.
# Prints each run in milliseconds, then the median.
#
#   unshare -n sh tools/measure-first-window.sh build/release/bin/trevanta [RUNS]
#
# Under `unshare -n` (root) the copy runs in a network namespace of its own,
# so the one-copy rule does not meet another copy on the same machine.
set -eu
program=$(realpath "$1")
runs=${2:-9}
work=$(mktemp -d)
. "$(dirname "$0")/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset
trap 'kill $x_pids 2>/dev/null; rm -rf "$work"' EXIT
start_x_session
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:

times=""
for _ in $(seq "$runs"); do
    start=$(date +%s%N)
    "$program" >/dev/null 2>&1 &
    pid=$!
    until window_of_size "$SPLASH" >/dev/null; do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its splash"; exit 1; }
    done
    elapsed=$((($(date +%s%N) - start) / 1000000))
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    echo "$elapsed ms"
    times="$times $elapsed"
done
echo "median: $(printf '%s\n' $times | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}') ms"
