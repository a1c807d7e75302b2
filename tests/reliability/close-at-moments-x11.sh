#!/bin/sh
# The real program on a virtual X screen with a window manager, closed at
# many moments of its life: by the window manager (Alt+F4 on the window in
# front) and by SIGTERM, the way a session end or a task manager closes it.
# Every moment is a fresh start, on a fresh X screen with a fresh window
# manager: whatever one moment leaves in the window manager (a close it is
# still waiting on, a focus it keeps) cannot spoil the next. Each time the program must end by itself
# with status 0 (how long it took is printed; the test waits a generous
# twenty seconds for it), leave no process behind and no core file. While a
# modal window is open the table refuses the window manager's close: then
# the program must stay, and SIGTERM must still end it. A close meant for
# the table is made when no modal window is up, and made again when one
# came up just before it.
#
#   close-at-moments-x11.sh path/to/trevanta
# Exit status 77 (skipped) when the X tools are not installed.
set -u

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
. "$(dirname "$0")/../../scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset xprop import convert setsid

work=$(mktemp -d)
game_pid=""
cleanup() {
    [ -n "$game_pid" ] && kill -KILL "$game_pid" 2>/dev/null
    for pid in $x_pids; do kill "$pid" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT

# No sound card here: the sound goes nowhere. (scripts/hermetic-run.sh gives
# the test its runtime folder and session bus.)
SDL_AUDIODRIVER=dummy
export SDL_AUDIODRIVER

# Colours of a few pixels of the table, "RRGGBB" each: the turn frame's left
# edge beside the player's seat, and the background of each card on the table.
table_pixels() {
    import -window "$table" "$work/shot.ppm" 2>/dev/null &&
        convert "$work/shot.ppm" -depth 8 -format '%[hex:p{9,280}] %[hex:p{154,126}] %[hex:p{298,126}] %[hex:p{298,302}] %[hex:p{154,302}]' info: 2>/dev/null
}

is_players_turn() { table_pixels | grep -q '^FF0000 '; }
players_card_shown() { table_pixels | grep -q ' FFFFFF$'; }
# All four cards of a trick on the table (white, or yellow while flashing):
# from the last card to the end of the winner's flash, four seconds or more.
WHOLE_TRICK='^[0-9A-F]{6}( (FFFFFF|FFFF00)){4}$'

start_game() {
    mkdir -p "$work/cwd"
    # A session of its own: whatever the program might start is found by it.
    (cd "$work/cwd" && exec setsid "$game" >"$work/output" 2>&1) &
    game_pid=$!
}

# 確認 takes no press in the message's first 300 ms: Return is repeated
# until the message has gone.
confirm_message() {
    message=$(wait_for $MESSAGE) || return 1
    until_no_modal
}

reach_title() {
    title=$(wait_for $TITLE)
}

reach_table() {
    reach_title || return 1
    xdotool windowactivate --sync "$title" key Return 2>/dev/null
    table=$(wait_for $TABLE)
}

reach_play() {
    reach_table && confirm_message
}

# Until it is the player's turn; false after a minute.
reach_players_turn() {
    reach_play || return 1
    for _ in $(seq 300); do
        if ! window_of_size $TALK >/dev/null && is_players_turn; then
            return 0
        fi
        sleep 0.2
    done
    echo "  $moment: the player's turn did not come" >&2
    return 1
}

# Plays the first card of the hand that the rules allow: the selection moves
# down the list until the play button takes it.
play_a_card() {
    xdotool windowactivate --sync "$table" mousemove --window "$table" 68 400 click 1 2>/dev/null
    for _ in $(seq 14); do
        xdotool mousemove --window "$table" 184 484 click 1 2>/dev/null
        sleep 0.05
        players_card_shown && return 0
        xdotool key Down 2>/dev/null
    done
    echo "  $moment: the play button took none of the cards" >&2
    return 1
}

reach_message() {
    reach_table && message=$(wait_for $MESSAGE)
}

reach_players_card() {
    reach_players_turn && play_a_card
}

# The trick's end: once its four cards lie on the table, the winning one
# flashes yellow half a second at a time. A screenshot on a loaded machine
# can take longer than that, so each look is one screenshot, and a trick
# that ended between two looks is followed by the next one (the player
# plays again when the turn comes back) until a flash is caught.
reach_flash() {
    reach_players_turn && play_a_card || return 1
    for _ in $(seq 6); do
        seen_whole_trick=false
        for _ in $(seq 600); do
            pixels=$(table_pixels)
            case "$pixels" in
            *FFFF00*)
                echo "  $moment: a card flashes"
                return 0
                ;;
            esac
            if echo "$pixels" | grep -Eq "$WHOLE_TRICK"; then
                seen_whole_trick=true
            elif $seen_whole_trick; then
                break
            elif echo "$pixels" | grep -q '^FF0000 ' && ! window_of_size $TALK >/dev/null; then
                play_a_card || return 1
            fi
            sleep 0.05
        done
    done
    echo "  $moment: no trick's flash was seen" >&2
    return 1
}

failures=0
cases=0
fail() {
    echo "FAIL: $moment: $*"
    failures=$((failures + 1))
}

# expect_end SINCE [MS]: polls for the end; prints the milliseconds it took
# since SINCE, or is false after MS (a generous 20 s unless told).
expect_end() {
    since=$1
    while ! is_gone "$game_pid"; do
        if [ $(($(now_ms) - since)) -gt "${2:-20000}" ]; then
            return 1
        fi
        sleep 0.01
    done
    echo $(($(now_ms) - since))
}

check_leftovers() {
    wait "$game_pid"
    status=$?
    [ "$status" -eq 0 ] || fail "exit status $status"
    left=$(ps -e -o sid= | grep -c "^ *$game_pid\$")
    [ "$left" -eq 0 ] || fail "$left processes of its session are still running"
    [ -z "$(ls -A "$work/cwd")" ] || fail "files left in its folder: $(ls -A "$work/cwd")"
    [ -s "$work/output" ] && fail "it printed: $(head -c 300 "$work/output")"
    game_pid=""
}

terminate() {
    sent=$(now_ms)
    kill -TERM "$game_pid"
    if took=$(expect_end "$sent"); then
        echo "  $moment: SIGTERM ended it in ${took} ms"
    else
        fail "still running 20 s after SIGTERM"
        kill -KILL "$game_pid"
    fi
}

# The window manager's close of the window in front of the player, which
# ends the program; or, with "refused", a close that the splash or a modal
# window refuses: the program must stay, and SIGTERM then ends it.
wm_close() {
    eval "target=$1"
    if [ "${2:-}" != refused ]; then
        if close_with_wm "$target" "$game_pid"; then
            echo "  $moment: the window manager's close ended it in ${close_ms} ms (close $close_tries)"
        else
            session_state
            fail "still running after $close_tries closes made with no modal window up ($session)"
            terminate
        fi
        return
    fi
    # A blocked window may never become the active one: do not wait for ever.
    timeout 2 xdotool windowactivate --sync "$target" 2>/dev/null
    xdotool key alt+F4 2>/dev/null
    # Two seconds to see that it stays (a slow machine could only hide a
    # fault here, never make one up).
    if expect_end "$(now_ms)" 2000 >/dev/null; then
        fail "the close was to be refused, yet it ended the program"
    else
        echo "  $moment: the close was refused, as designed"
        terminate
    fi
}

# One moment: how to get there, and how to close. A window manager that
# ends meanwhile takes the keys and the closes with it, which says nothing of
# the game: the moment is then played once more on a fresh screen, and what
# the window manager said is shown.
run_moment() {
    cases=$((cases + 1))
    failures_before=$failures
    play_moment "$@"
    if [ "$failures" -gt "$failures_before" ] && [ -n "$wm_lost" ]; then
        echo "  $1: $wm_lost; played again on a fresh screen"
        failures=$failures_before
        play_moment "$@"
    fi
}

play_moment() {
    moment=$1
    start_x_session
    start_game
    if ! $2; then
        session_state
        fail "could not reach the moment ($session)"
        kill -KILL "$game_pid" 2>/dev/null
        wait "$game_pid" 2>/dev/null
        game_pid=""
    else
        [ -n "${3:-}" ] && sleep "$3"
        case $4 in
            term) terminate ;;
            wm) wm_close "$5" "${6:-accepted}" ;;
        esac
        check_leftovers
    fi
    wm_lost=""
    kill -0 "$wm_pid" 2>/dev/null || { note_wm; wm_lost=$wm_said; }
    stop_x_session
}

# For a failure's message: whether the window manager still runs, and which
# window has the focus.
session_state() {
    note_wm
    session="$wm_said, active window $(xdotool getactivewindow 2>/dev/null || echo none)"
}

# The splash stays three seconds: the close is made while it is up.
splash() { wait_for $SPLASH >/dev/null && sleep 1; }
splash_wm() { splash_id=$(wait_for $SPLASH); }

#          moment                                  reach              then  close
run_moment "splash, SIGTERM"                       splash             ""    term
run_moment "splash, Alt+F4 ignored"                splash_wm          ""    wm '$splash_id' refused
run_moment "title, Alt+F4"                         reach_title        ""    wm '$title'
run_moment "title, SIGTERM"                        reach_title        ""    term
run_moment "deal's wait, Alt+F4"                   reach_table        ""    wm '$table'
run_moment "deal's wait, SIGTERM"                  reach_table        0.3   term
run_moment "deal announcement, Alt+F4 refused"     reach_message      ""    wm '$table' refused
run_moment "deal announcement, SIGTERM"            reach_message      ""    term
run_moment "first play +0.25 s, Alt+F4"            reach_play         0.25  wm '$table'
run_moment "first play +0.25 s, SIGTERM"           reach_play         0.25  term
run_moment "first play +1 s, Alt+F4"               reach_play         1     wm '$table'
run_moment "first play +1 s, SIGTERM"              reach_play         1     term
run_moment "first play +2.5 s, Alt+F4"             reach_play         2.5   wm '$table'
run_moment "first play +2.5 s, SIGTERM"            reach_play         2.5   term
run_moment "player's wait, Alt+F4"                 reach_players_turn ""    wm '$table'
run_moment "player's wait, SIGTERM"                reach_players_turn ""    term
run_moment "after the player's card, Alt+F4"       reach_players_card ""    wm '$table'
run_moment "a trick's flash, Alt+F4"               reach_flash        ""    wm '$table'
run_moment "a trick's flash, SIGTERM"              reach_flash        ""    term

echo "$cases moments, $failures failures"
[ "$failures" -eq 0 ]
