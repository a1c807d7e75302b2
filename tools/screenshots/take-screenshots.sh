#!/bin/sh
# Starts the game on a virtual X screen with a small window manager, plays
# it far enough to see each of its five windows, and saves a PNG of each in
# docs/screenshots/. Needs xvfb, openbox, xdotool, x11-xserver-utils and
# imagemagick (import).
#
#   sh tools/screenshots/take-screenshots.sh [path/to/trevanta] [output folder]
set -eu

root=$(cd "$(dirname "$0")/../.." && pwd)
game=${1:-$root/build/release/bin/trevanta}
out=${2:-$root/docs/screenshots}
display=:${SCREENSHOT_DISPLAY:-71}
mkdir -p "$out"

pids=""
cleanup() {
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
}
trap cleanup EXIT INT TERM

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids="$!"
export DISPLAY="$display"
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids="$! $pids"
sleep 1
# Keys go through XTEST with auto-repeat off, so none is ever held down.
xset r off

"$game" >/dev/null 2>&1 &
game_pid=$!
pids="$game_pid $pids"

# The visible game window of the given client size, or nothing.
window_of_size() {
    for id in $(xdotool search --onlyvisible --class trevanta 2>/dev/null); do
        size=$(xdotool getwindowgeometry "$id" 2>/dev/null | sed -n 's/.*Geometry: //p')
        if [ "$size" = "$1" ]; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

wait_for() {
    for _ in $(seq "${2:-100}"); do
        if id=$(window_of_size "$1"); then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window of size $1 appeared" >&2
    return 1
}

# The window as the player sees it, with the frame the window manager gives it.
shoot() {
    sleep "${3:-0.4}"
    import -window "$1" -frame "$out/$2.png"
    echo "saved $out/$2.png"
}

splash=$(wait_for 97x129)
shoot "$splash" frmInit

title=$(wait_for 389x245)
shoot "$title" frmTitle
xdotool windowactivate --sync "$title" key Return

table=$(wait_for 545x526)
message=$(wait_for 416x206 50)
shoot "$message" frmMsg
xdotool windowactivate --sync "$message" key Return

# Play on until a character speaks: while it is the player's turn, try each
# card in turn with the play button (a refused card leaves it disabled).
talk=""
for _ in $(seq 40); do
    if talk=$(window_of_size 403x127); then break; fi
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
    talk=$(wait_for 403x127 100)
done

# The table right after that character's card is down, before anyone speaks again.
for _ in $(seq 50); do window_of_size 403x127 >/dev/null || break; sleep 0.05; done
shoot "$table" frmMain 0.2

kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
