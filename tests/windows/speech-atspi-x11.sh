#!/bin/sh
# What a screen reader hears of the real program: on a virtual X screen with
# a window manager and an AT-SPI bus of the test's own, speech-atspi.py
# listens as a screen reader does while it plays tricks of a round with the
# keyboard alone, and checks every play with its seat, every line with its
# speaker, every trick's winner and the focus in 手札 at each of the
# player's turns (see there).
#
#   speech-atspi-x11.sh path/to/trevanta [TRICKS]
# With TREVANTA_SPEECH_LOG set, what was heard is kept in that file.
# Exit status 77 (skipped) when the X tools, the AT-SPI bus or pyatspi
# (Debian: at-spi2-core, python3-pyatspi) are missing.
set -u

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tricks=${2:-3}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset dbus-send
launcher=/usr/libexec/at-spi-bus-launcher
[ -x "$launcher" ] || { echo "skipped: $launcher is not installed (at-spi2-core)"; exit 77; }
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || { echo "skipped: pyatspi is not installed (python3-pyatspi)"; exit 77; }
# The accessibility bus is found through the session bus
# (scripts/hermetic-run.sh gives the test one of its own).
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "FAIL: no session bus: run this under dbus-run-session"; exit 1; }

x_scratch

start_x_session
start_accessibility_bus

# Keys go to the window in front; nothing else is on this screen. A trick
# takes some 13 s of the game's own pauses; the time-out is a safety net.
if ! /usr/bin/python3 "$here/speech-atspi.py" --game "$game" --tricks "$tricks" --timeout $((60 + 30 * tricks)) \
        --log "$work/heard.txt"; then
    replay_if_wm_ended "$game" "$tricks"
    note_wm
    echo "$wm_said"
    echo "--- what was heard:"
    tail -n 80 "$work/heard.txt"
    status=1
else
    status=0
fi
[ -n "${TREVANTA_SPEECH_LOG:-}" ] && cp "$work/heard.txt" "$TREVANTA_SPEECH_LOG"
exit $status
