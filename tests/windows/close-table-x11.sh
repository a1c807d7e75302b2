#!/bin/sh
# The real program on a virtual X screen with a window manager: start a
# match from the title, confirm the deal, then close the table window the
# way a player does (Alt+F4 to the window manager) while the trick is being
# played. The program must end by itself with status 0. On the way the title
# and table windows must open in the middle of the screen frame and all.
#
#   close-table-x11.sh path/to/trevanta
# Exit status 77 (skipped) when the X tools are not installed.
set -u

game=$1
. "$(dirname "$0")/../../scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset xwininfo xprop

x_scratch

start_x_session

SDL_AUDIODRIVER=dummy "$game" >/dev/null 2>&1 &
game_pid=$!
pids="$game_pid $pids"

# Up to half a minute for each window: the splash alone takes 3 s.
reach() {
    wait_for "$1" || { echo "FAIL: no window of size $1" >&2; return 1; }
}

# The window manager's frame goes in too: twice the distance between the
# frame's centre and the screen's (1024x768) may be 1 pixel for rounding.
frame_centred() {
    set -- "$1" $(xwininfo -id "$1" | sed -n 's/.*Absolute upper-left [XY]: *//p; s/.*\(Width\|Height\): *//p') \
        $(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
    [ $# -eq 9 ] || { echo "FAIL: no frame extents for window $1" >&2; return 1; }
    # $2 $3: client position; $4 $5: client size; $6..$9: left, right, top, bottom.
    dx=$((2 * ($2 - $6) + $6 + $4 + $7 - 1024))
    dy=$((2 * ($3 - $8) + $8 + $5 + $9 - 768))
    if [ "${dx#-}" -gt 1 ] || [ "${dy#-}" -gt 1 ]; then
        echo "FAIL: window $1 is off centre by $dx/2, $dy/2 pixels" >&2
        return 1
    fi
}

title=$(reach $TITLE) || exit 1
frame_centred "$title" || exit 1
xdotool windowactivate --sync "$title" key Return
table=$(reach $TABLE) || exit 1
frame_centred "$table" || exit 1
message=$(reach $MESSAGE) || exit 1
# Repeated until taken: 確認 takes no press in the message's first 300 ms.
until_no_modal || exit 1

# The trick is under way. While a character speaks the table takes no
# input: the close is made when none does.
if ! close_with_wm "$table" "$game_pid"; then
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
