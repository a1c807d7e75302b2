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
. "$(dirname "$0")/../../tools/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset

work=$(mktemp -d)
pids=""
cleanup() {
    for pid in $pids $x_pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

start_x_session

SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1 &
game_pid=$!
pids="$game_pid $pids"

# Up to 15 s for each window: the splash alone takes 3.
reach() {
    wait_for "$1" 300 || { echo "FAIL: no window of size $1" >&2; return 1; }
}

title=$(reach $TITLE) || exit 1
xdotool windowactivate --sync "$title" key Return
table=$(reach $TABLE) || exit 1
message=$(reach $MESSAGE) || exit 1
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
