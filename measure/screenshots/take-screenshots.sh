#!/bin/sh
# Starts the game on a virtual X screen with a small window manager, plays
# it far enough to see each of its five windows, and saves a PNG of each in
# docs/screenshots/. Needs xvfb, openbox, xdotool, x11-xserver-utils and
# imagemagick (import).
#
#   sh measure/screenshots/take-screenshots.sh [path/to/trevanta] [output folder]
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/bin/trevanta}
out=${2:-$root/docs/screenshots}
mkdir -p "$out"
. "$root/scripts/x11-session.sh"

x_scratch

start_x_session

"$game" >/dev/null 2>&1 &
game_pid=$!
pids="$game_pid"

# Up to 10 s (or $2 tenths of a second) for a window of that size.
reach() {
    wait_for "$1" $((${2:-100} * 2)) || { echo "no window of size $1 appeared" >&2; return 1; }
}

# The window as the player sees it, with the frame the window manager gives it.
shoot() {
    sleep "${3:-0.4}"
    import -window "$1" -frame "$out/$2.png"
    echo "saved $out/$2.png"
}

splash=$(reach $SPLASH)
shoot "$splash" frmInit

title=$(reach $TITLE)
shoot "$title" frmTitle
xdotool windowactivate --sync "$title" key Return

table=$(reach $TABLE)
message=$(reach $MESSAGE 50)
shoot "$message" frmMsg
# 確認 takes no press in the message's first 300 ms: repeated until taken.
while window_of_size $MESSAGE >/dev/null; do
    xdotool windowactivate --sync "$message" key Return 2>/dev/null
    sleep 0.1
done

# Play on until a character speaks: while it is the player's turn, try each
# card in turn with the play button (a refused card leaves it disabled).
talk=""
for _ in $(seq 40); do
    if talk=$(window_of_size $TALK); then break; fi
    eval "$(xdotool getwindowgeometry --shell "$table")"
    xdotool mousemove $((X + 60)) $((Y + 402)) click 1
    for _ in $(seq 13); do
        xdotool mousemove $((X + 184)) $((Y + 484)) click 1
        xdotool key Down
    done
    sleep 0.3
done
[ -n "$talk" ] || { echo "no character spoke" >&2; exit 1; }
# A line stays 1.5 s; should this one be gone before the shot, take the next.
until shoot "$talk" frmTalkMsg 0.15 2>/dev/null; do
    talk=$(reach $TALK)
done

# The table right after that character's card is down, before anyone speaks again.
for _ in $(seq 50); do window_of_size $TALK >/dev/null || break; sleep 0.05; done
shoot "$table" frmMain 0.2

kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
