#!/bin/sh
# The real program on a virtual X screen with a window manager: start a
# match from the title, confirm the deal, then close the table window the
# way a player does (Alt+F4 to the window manager) while the trick is being
# played. The program must end by itself with status 0.
#
#   close-table-x11.sh path/to/trevanta
# Exit status 77 (skipped) when the X tools are not installed.
set -u

game=$1
for tool in Xvfb openbox xdotool xset; do
    command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks a free display and tells us which.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids="$!"
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
[ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
DISPLAY=:$(cat "$work/display")
export DISPLAY
openbox >/dev/null 2>&1 &
pids="$! $pids"
sleep 0.5
xset r off

SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1 &
game_pid=$!
pids="$game_pid $pids"

window_of_size() {
    for id in $(xdotool search --onlyvisible --class trevanta 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wait_for() {
    for _ in $(seq 150); do
        window_of_size "$1" && return 0
        sleep 0.1
    done
    echo "FAIL: no window of size $1" >&2
    return 1
}

title=$(wait_for 389x245) || exit 1
xdotool windowactivate --sync "$title" key Return
table=$(wait_for 545x526) || exit 1
message=$(wait_for 416x206) || exit 1
xdotool windowactivate --sync "$message" key Return

# The trick is under way. While a character speaks the table takes no
# input, so the close is repeated until it lands.
for _ in $(seq 60); do
    kill -0 "$game_pid" 2>/dev/null || break
    xdotool windowactivate --sync "$table" key alt+F4 2>/dev/null
    sleep 0.25
done

for _ in $(seq 100); do
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.05
done
if kill -0 "$game_pid" 2>/dev/null; then
    echo "FAIL: the program is still running after its table window was closed"
    exit 1
fi
wait "$game_pid"
status=$?
pids=$(echo "$pids" | sed "s/$game_pid//")
if [ "$status" -ne 0 ]; then
    echo "FAIL: the program ended with status $status"
    exit 1
fi
echo "the program ended with status 0"
