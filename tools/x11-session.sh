# Sourced by the scripts that drive the real game on a virtual X screen: the
# tools they need, Xvfb on a free display with openbox as the window manager,
# and finding the game's windows by their design sizes.
#
# The sourcing script sets $work (a scratch folder) first; start_x_session
# puts the helpers' process ids in $x_pids for the script's own clean-up.

# Client sizes of the game's windows: splash, title, table, message, talk.
SPLASH=97x129
TITLE=389x245
TABLE=545x526
MESSAGE=416x206
TALK=403x127

x_pids=""

# Exits with 77 (a skipped test) when one of the named tools is missing.
require_x_tools() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
    done
}

start_x_session() {
    # Xvfb picks a free display and tells us which.
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    x_pids="$!"
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    openbox >/dev/null 2>&1 &
    x_pids="$! $x_pids"
    sleep 0.5
    # Keys go through XTEST with auto-repeat off, so none is ever held down.
    xset r off
}

# The id of the game's visible window of the given client size, or false.
window_of_size() {
    for id in $(xdotool search --onlyvisible --class trevanta 2>/dev/null); do
        if xdotool getwindowgeometry "$id" 2>/dev/null | grep -q "Geometry: $1\$"; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# wait_for SIZE [TRIES]: polls every 50 ms (100 times unless told) for a
# window of that size and prints its id; false when none came.
wait_for() {
    for _ in $(seq "${2:-100}"); do
        window_of_size "$1" && return 0
        sleep 0.05
    done
    return 1
}

# gone_within_5s PID: waits up to five seconds for that process to end;
# false while it still runs.
gone_within_5s() {
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.05
    done
    ! kill -0 "$1" 2>/dev/null
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
