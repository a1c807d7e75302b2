#!/bin/sh
# The real program on a virtual X screen with a window manager:
#  1. killed with SIGKILL in the middle of a match, it can be started again
#     at once: the new copy gets past the one-copy check and shows its splash;
#  2. installed in a folder named with spaces and Japanese and played into a
#     match with a home, runtime and temporary folder of its own, it writes
#     nothing: its folder, the home, the temporary folder and the folder it
#     was started in are the same afterwards. What appears in the runtime
#     folder (the toolkit's, if anything) is listed.
#
#   restart-and-writes-x11.sh path/to/trevanta
# Exit status 77 (skipped) when the X tools are not installed.
set -u

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/../../scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset xprop setsid

work=$(mktemp -d)
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    for pid in $x_pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

start_x_session

mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR=$work/runtime
SDL_AUDIODRIVER=dummy
export XDG_RUNTIME_DIR SDL_AUDIODRIVER

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

start_game() {
    mkdir -p "$work/cwd"
    (cd "$work/cwd" && exec setsid "$1" >"$work/output" 2>&1) &
    game_pid=$!
}

# Into the first trick of a match: title, start, the deal announcement
# confirmed. When that fails, $missing says what did not come.
into_a_match() {
    missing="the title"
    title=$(wait_for $TITLE) || return 1
    timeout 5 xdotool windowactivate --sync "$title" key Return 2>/dev/null
    missing="the table"
    table=$(wait_for $TABLE) || return 1
    missing="the deal's message"
    message=$(wait_for $MESSAGE) || return 1
    # Repeated until taken: 確認 takes no press in the message's first 300 ms.
    missing="the message's close"
    until_no_modal
}

# A match that could not be had: the copy is ended, so that it keeps no later
# start from being the only one.
no_match() {
    note_wm
    fail "$1: $missing did not come ($wm_said)"
    kill -KILL "$game_pid" 2>/dev/null
    wait "$game_pid" 2>/dev/null
    game_pid=""
}

end_with_sigterm() {
    kill -TERM "$game_pid"
    wait_gone "$game_pid" || fail "$1: still running 20 s after SIGTERM"
    wait "$game_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "$1: exit status $status"
    game_pid=""
}

# 1. Killed in the middle of a match, started again at once.
start_game "$game"
if into_a_match; then
    sleep 1
    killed=$game_pid
    kill -KILL "$killed"
    wait "$killed" 2>/dev/null
    restarted=$(now_ms)
    start_game "$game"
    if wait_for $SPLASH >/dev/null; then
        echo "after SIGKILL the next start showed its splash in $(($(now_ms) - restarted)) ms"
        sleep 0.3
        is_gone "$game_pid" && fail "the new start ended by itself"
        end_with_sigterm "the new start"
    else
        fail "after SIGKILL the next start showed no splash"
    fi
else
    no_match "could not start a match to kill"
fi

# 2. Nothing written: the program and its data in a folder of their own.
install="$work/install/ゲーム フォルダ/トレヴァンタ！"
mkdir -p "$install" "$work/home" "$work/tmp"
cp "$game" "$install/trevanta"
cp -R "$(dirname "$game")/data" "$install/data"
rm -rf "$work/cwd"
mkdir -p "$work/cwd"

snapshot() {
    (cd "$work" && find install home tmp cwd -printf '%p %y %s %T@ %m\n' | sort)
}
before=$(snapshot)
(
    HOME=$work/home
    XDG_CONFIG_HOME=$work/home/.config
    XDG_CACHE_HOME=$work/home/.cache
    XDG_DATA_HOME=$work/home/.local/share
    XDG_STATE_HOME=$work/home/.local/state
    TMPDIR=$work/tmp
    export HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_STATE_HOME TMPDIR
    cd "$work/cwd" && exec setsid "$install/trevanta" >"$work/output" 2>&1
) &
game_pid=$!
if into_a_match; then
    sleep 3
    end_with_sigterm "the installed copy"
else
    no_match "the installed copy did not get into a match"
fi
after=$(snapshot)
if [ "$before" != "$after" ]; then
    fail "the program wrote:"
    echo "$before" >"$work/before"
    echo "$after" >"$work/after"
    diff "$work/before" "$work/after"
else
    echo "its folder, the home, the temporary folder and the start folder are unchanged"
fi
[ -s "$work/output" ] && fail "it printed: $(head -c 300 "$work/output")"
echo "in the runtime folder afterwards: $(cd "$work/runtime" && find . -mindepth 1 | tr '\n' ' ')"

# 3. Without a runtime folder of the session (XDG_RUNTIME_DIR unset, as in a
# bare container) the toolkit makes one of its own in the temporary folder and
# says so on stderr: listed here for the record, not the game's doing.
mkdir -p "$work/bare-tmp"
(
    unset XDG_RUNTIME_DIR
    TMPDIR=$work/bare-tmp
    export TMPDIR
    cd "$work/cwd" && exec setsid "$game" >"$work/output" 2>&1
) &
game_pid=$!
if wait_for $SPLASH >/dev/null; then
    end_with_sigterm "the copy without a runtime folder"
    echo "without XDG_RUNTIME_DIR the temporary folder afterwards holds: $(cd "$work/bare-tmp" && find . -mindepth 1 | tr '\n' ' ')"
    echo "and the toolkit said: $(cat "$work/output")"
else
    fail "the copy without a runtime folder showed no splash"
fi

[ "$failures" -gt 0 ] && replay_if_wm_ended "$game"
[ "$failures" -eq 0 ]
