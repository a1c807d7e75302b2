# Sourced by the scripts that drive the real game on a virtual X screen: the
# tools they need, Xvfb on a free display with openbox as the window manager,
# and finding the game's windows by their design sizes.
#
# The sourcing script sets $work (a scratch folder) first, or calls
# x_scratch for one that goes with the processes it starts; start_x_session
# puts the helpers' process ids in $x_pids for the script's own clean-up,
# and stop_x_session ends them (a script may then start a fresh session).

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

# A scratch folder ($work) and a list of the script's own processes
# ($pids): when the script ends, those and the X session's are ended and the
# folder removed.
x_scratch() {
    work=$(mktemp -d)
    pids=""
    trap 'for pid in $pids $x_pids; do kill "$pid" 2>/dev/null; done; rm -rf "$work"' EXIT
    trap 'exit 1' INT TERM
}

start_x_session() {
    # Xvfb picks a free display and tells us which. In a sandbox of
    # scripts/hermetic-run.sh its sockets are in a folder of the test's own,
    # where a lock file would only name a process that the host's other X
    # servers cannot see.
    lock=""
    [ "${TREVANTA_HERMETIC:-}" = namespaces ] && lock=-nolock
    rm -f "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp $lock 3>"$work/display" >/dev/null 2>&1 &
    x_pids="$!"
    for _ in $(seq 600); do [ -s "$work/display" ] && break; sleep 0.05; done
    [ -s "$work/display" ] || { echo "FAIL: Xvfb did not start"; exit 1; }
    DISPLAY=:$(cat "$work/display")
    export DISPLAY
    # What the window manager says is kept: should it ever end, why.
    openbox >"$work/openbox.log" 2>&1 &
    wm_pid=$!
    wm_end=""
    wm_starts=1
    # The window manager is ready once it has claimed the screen. Once in a
    # long run, openbox could not open a display that Xvfb had just said was
    # ready, and ended; it is then started again (twice at most) rather than
    # leaving the screen without one for the whole run.
    for _ in $(seq 600); do
        xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
        if ! kill -0 "$wm_pid" 2>/dev/null && [ "$wm_starts" -lt 3 ]; then
            echo "note: the window manager ended as it started ($(tail -n 2 "$work/openbox.log" | tr '\n' ' ')); starting it again" >&2
            openbox >"$work/openbox.log" 2>&1 &
            wm_pid=$!
            wm_starts=$((wm_starts + 1))
        fi
        sleep 0.05
    done
    x_pids="$wm_pid $x_pids"
    # Keys go through XTEST with auto-repeat off, so none is ever held down.
    xset r off
}

# Sets wm_said to whether the window manager still runs and, if not, how it
# ended and its last words. (Not in a subshell: only this shell can learn
# its status.)
note_wm() {
    if [ -n "$wm_end" ]; then
        wm_said=$wm_end
    elif kill -0 "$wm_pid" 2>/dev/null; then
        wm_said="window manager running"
    else
        wait "$wm_pid" 2>/dev/null
        wm_end="window manager gone with status $?, saying: $(tail -n 5 "$work/openbox.log" | tr '\n' ' ')"
        wm_said=$wm_end
    fi
}

# Ends the X server, the window manager and whatever else was started with
# them, and waits for them to go.
stop_x_session() {
    for pid in $x_pids; do kill "$pid" 2>/dev/null; done
    for pid in $x_pids; do wait "$pid" 2>/dev/null; done
    x_pids=""
}

# replay_if_wm_ended ARG...: a window manager that ended during the run took
# the keys and the closes with it, which says nothing of the game. Then, once,
# the script ends what it started (its own cleanup, after the X session has
# gone) and runs again with ARG... on a fresh screen; otherwise it returns.
replay_if_wm_ended() {
    if kill -0 "$wm_pid" 2>/dev/null || [ -n "${TREVANTA_WM_ENDED_ONCE:-}" ]; then
        return 0
    fi
    note_wm
    echo "$wm_said; all played again on a fresh screen"
    stop_x_session
    cleanup
    trap - EXIT
    TREVANTA_WM_ENDED_ONCE=1 exec sh "$0" "$@"
}

# The accessibility bus beside the session bus (at-spi2-core), ready once it
# tells its address.
start_accessibility_bus() {
    /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
    x_pids="$! $x_pids"
    for _ in $(seq 200); do
        dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
        sleep 0.05
    done
}

# Orca, headless, with a home of its own (its settings are its defaults), on
# the accessibility bus started above; each utterance it would speak goes to
# its debug file $1 as a "SPEECH OUTPUT:" line. Ready once it has said its
# welcome. For measurements: Orca is none of the game's dependencies.
start_orca() {
    HOME=$work/home
    XDG_CONFIG_HOME=$HOME/.config
    XDG_DATA_HOME=$HOME/.local/share
    export HOME XDG_CONFIG_HOME XDG_DATA_HOME
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
    gsettings set org.gnome.desktop.a11y.applications screen-reader-enabled true
    orca --debug-file="$1" >/dev/null 2>&1 &
    x_pids="$! $x_pids"
    for _ in $(seq 400); do
        grep -q "SPEECH OUTPUT" "$1" 2>/dev/null && break
        sleep 0.05
    done
    sleep 1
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

# wait_for SIZE [TRIES]: polls every 50 ms (600 times, a generous half
# minute, unless told) for a window of that size and prints its id; false
# when none came.
wait_for() {
    for _ in $(seq "${2:-600}"); do
        window_of_size "$1" && return 0
        sleep 0.05
    done
    return 1
}

# wait_gone PID: waits for that process to end, up to a generous twenty
# seconds; false while it still runs.
wait_gone() {
    for _ in $(seq 400); do
        is_gone "$1" && return 0
        sleep 0.05
    done
    is_gone "$1"
}

# is_gone PID: true once that process has ended (a zombie not yet waited
# for counts as ended).
is_gone() {
    state=$(cut -d' ' -f3 "/proc/$1/stat" 2>/dev/null)
    [ -z "$state" ] || [ "$state" = Z ]
}

# True while the message or the talk window is up: the table takes no
# input then, and refuses a close.
modal_up() {
    window_of_size $MESSAGE >/dev/null || window_of_size $TALK >/dev/null
}

# Waits until no modal window is up: a talk window goes by itself, a
# message is confirmed with Return.
until_no_modal() {
    for _ in $(seq 600); do
        if message=$(window_of_size $MESSAGE); then
            timeout 5 xdotool windowactivate --sync "$message" key Return 2>/dev/null
        fi
        modal_up || return 0
        sleep 0.05
    done
    return 1
}

# close_with_wm WINDOW PID: the window manager's close (Alt+F4) of WINDOW,
# made when the game can take it, with no message or talk window up. A
# modal window can still come up between that look and the key and refuse
# the close, as designed, so a close that has not ended the program within
# three seconds is made again, up to ten times. True once the program has
# ended, with $close_ms the milliseconds from the last key to the end and
# $close_tries the number of keys sent.
close_with_wm() {
    close_tries=0
    while [ "$close_tries" -lt 10 ]; do
        until_no_modal || return 1
        timeout 5 xdotool windowactivate --sync "$1" 2>/dev/null
        sent=$(now_ms)
        xdotool key alt+F4 2>/dev/null
        close_tries=$((close_tries + 1))
        for _ in $(seq 60); do
            if is_gone "$2"; then
                close_ms=$(($(now_ms) - sent))
                return 0
            fi
            sleep 0.05
        done
    done
    return 1
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
