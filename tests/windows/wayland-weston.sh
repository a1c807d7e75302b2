#!/bin/sh
# The real program on a Wayland desktop: a headless weston with a plain black
# background. Without XWayland, screenshots must show the splash and then the
# title window, and SIGTERM must end the program with status 0. With an X
# display beside it (as XWayland gives), the game must open on X11 instead.
#
#   wayland-weston.sh path/to/trevanta
# Exit status 77 (skipped) when weston, ImageMagick or the X tools are missing.
set -u

game=$1
. "$(dirname "$0")/../../scripts/x11-session.sh"
require_x_tools weston weston-screenshooter convert Xvfb openbox xdotool xset xprop

x_scratch

mkdir -m 700 "$work/runtime"
cat >"$work/weston.ini" <<'INI'
[core]
idle-time=0
[shell]
background-color=0xff000000
panel-position=none
INI
# No X server at all, and Qt left to choose its platform by itself.
unset DISPLAY QT_QPA_PLATFORM
export XDG_RUNTIME_DIR="$work/runtime" WAYLAND_DISPLAY=trevanta-test
weston --backend=headless-backend.so --use-pixman --debug --socket="$WAYLAND_DISPLAY" \
    --config="$work/weston.ini" >"$work/weston.log" 2>&1 &
pids="$!"
for _ in $(seq 600); do [ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] && break; sleep 0.05; done
[ -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" ] || { cat "$work/weston.log"; echo "FAIL: weston did not start"; exit 1; }

SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids="$game_pid $pids"

# What is on the screen: "title" when much of it is the title window's
# green, "splash" when anything else than the black background shows.
screen() {
    rm -rf "$work/shot" && mkdir "$work/shot"
    (cd "$work/shot" && weston-screenshooter >/dev/null 2>&1)
    shot=$(ls "$work"/shot/*.png 2>/dev/null | head -n 1)
    [ -n "$shot" ] || { echo none; return; }
    convert "$shot" -format %c histogram:info:- >"$work/colours"
    green=$(sed -n 's/^ *\([0-9]*\):.*#C0FFC0.*/\1/p' "$work/colours")
    other=$(grep -v '#000000' "$work/colours" | wc -l)
    if [ "${green:-0}" -gt 40000 ]; then echo title
    elif [ "$other" -gt 0 ]; then echo splash
    else echo none; fi
}

seen=""
for _ in $(seq 300); do
    kill -0 "$game_pid" 2>/dev/null || break
    now=$(screen)
    case "$seen,$now" in
        ,splash) seen=splash ;;
        splash,title) seen=title; break ;;
        ,title) echo "FAIL: the title came without a splash before it"; exit 1 ;;
    esac
    sleep 0.2
done
if [ "$seen" != title ]; then
    cat "$work/game.log"
    echo "FAIL: saw ${seen:-nothing} of the splash and the title"
    exit 1
fi

ends_with_status_zero_on_sigterm() {
    kill -TERM "$game_pid"
    if ! wait_gone "$game_pid"; then
        echo "FAIL: the program is still running after SIGTERM"
        exit 1
    fi
    wait "$game_pid"
    status=$?
    pids=$(echo "$pids" | sed "s/$game_pid//")
    [ "$status" -eq 0 ] || { echo "FAIL: the program ended with status $status"; exit 1; }
}
ends_with_status_zero_on_sigterm
echo "splash, then title under Wayland; SIGTERM ended the program with status 0"

# Now with an X display as well, in a Wayland session.
start_x_session
XDG_SESSION_TYPE=wayland SDL_AUDIODRIVER=dummy "$game" >"$work/game.log" 2>&1 &
game_pid=$!
pids="$game_pid $pids"
wait_for $TITLE >/dev/null || { cat "$work/game.log"; echo "FAIL: no title window on the X display"; exit 1; }
[ "$(screen)" = none ] || { echo "FAIL: the game also drew on the Wayland display"; exit 1; }
ends_with_status_zero_on_sigterm
echo "with an X display beside Wayland the game opened on X11"
