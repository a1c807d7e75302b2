#!/bin/sh
# Measures the processor time the game uses while it waits for the player:
# at the title, with the deal announcement open, and on the player's turn
# (music playing). Prints the window thread's own time and the whole
# process's, over 10 s each (MEASURE_SECONDS to change), and the resident
# memory at the end of each, on a virtual X screen.
#
#   sh measure/screenshots/measure-idle-cpu.sh [path/to/trevanta]
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/bin/trevanta}
. "$root/scripts/x11-session.sh"
x_scratch

start_x_session

"$game" >/dev/null 2>&1 &
pid=$!
pids="$pid"

# Nanoseconds on the processor: the window thread, and all threads together.
thread_ns() { cut -d' ' -f1 "/proc/$pid/task/$pid/schedstat"; }
process_ns() { cat /proc/"$pid"/task/*/schedstat | awk '{ s += $1 } END { printf "%d", s }'; }

seconds=${MEASURE_SECONDS:-10}
measure() {
    t0=$(thread_ns); p0=$(process_ns)
    sleep "$seconds"
    t1=$(thread_ns); p1=$(process_ns)
    rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$pid/status")
    awk -v what="$1" -v t=$((t1 - t0)) -v p=$((p1 - p0)) -v s="$seconds" -v rss="$rss" 'BEGIN {
        printf "%-34s window thread %6.3f%%   whole process %6.3f%% of one core   resident %.1f MB\n",
            what, t / s / 1e7, p / s / 1e7, rss / 1024 }'
}

sleep 5
measure "title waiting"
xdotool windowactivate --sync "$(window_of_size $TITLE)" key Return
sleep 2.5
message=$(window_of_size $MESSAGE)
measure "deal announcement open"
xdotool windowactivate --sync "$message" key Return
# At most three characters play before the player's turn comes.
sleep 12
measure "player's turn, music playing"
