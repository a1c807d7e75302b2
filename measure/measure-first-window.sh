#!/bin/sh
# Measures how long the desktop program takes from its start to its first
# window (the splash) being on screen, on a virtual X screen of its own.
# Given several programs (say, two builds), it starts them in turn, so that
# a load on the machine falls on all of them alike; prints every run in
# milliseconds, then each program's median. A program may be named more than
# once: A B B A evens out what the order of two starts does to them.
#
#   unshare -n sh measure/measure-first-window.sh RUNS PROGRAM...
#
# Under `unshare -n` (root) the copies run in a network namespace of their
# own, so the one-copy rule does not meet another copy on the same machine.
set -eu
runs=$1
shift
work=$(mktemp -d)
. "$(dirname "$0")/../scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset
trap 'kill $x_pids 2>/dev/null; rm -rf "$work"' EXIT
start_x_session
export SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:

# One file of times per program, however often it is named.
times_of() { echo "$work/times-$(echo "$1" | md5sum | cut -c1-12)"; }

for _ in $(seq "$runs"); do
    for program in "$@"; do
        start=$(date +%s%N)
        "$program" >/dev/null 2>&1 &
        pid=$!
        until window_of_size "$SPLASH" >/dev/null; do
            kill -0 "$pid" 2>/dev/null || { echo "$program ended before its splash"; exit 1; }
        done
        elapsed=$((($(date +%s%N) - start) / 1000000))
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        # The window manager and the X server settle before the next start.
        sleep 0.5
        echo "$program: $elapsed ms"
        echo "$elapsed" >>"$(times_of "$program")"
    done
done
for program in $(printf '%s\n' "$@" | sort -u); do
    times=$(times_of "$program")
    echo "$program: median $(sort -n "$times" | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}') ms of $(wc -l <"$times") runs"
done
