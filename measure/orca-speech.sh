#!/bin/sh
# What Orca itself says while the real game plays: on a virtual X screen
# with a window manager, an AT-SPI bus and Orca running headless (no
# synthesizer needed: Orca's debug file has each utterance as a
# "SPEECH OUTPUT:" line), the game is played by keys for TRICKS tricks
# (tests/windows/speech-atspi.py drives it), and Orca's utterances are
# printed in order, then trick by trick how long they take at a
# synthesizer's pace against the trick's own time (measure/speech-pace.py). A
# measurement, not a test: Orca (Debian: orca, with --no-install-recommends)
# is not among the game's dependencies. The player asks nothing of the table
# (the reading keys), so what is heard is the game's own talk; with
# TREVANTA_ORCA_ASK=1 it does, as the test does (the reading keys in a
# message, in 遊び方 and in 手札, a refused card, Tab out of 手札 and back),
# to hear what Orca makes of those. With TREVANTA_ORCA_HINT=1 the player asks
# the coach (F7) at every turn and plays its card, and asks for the look back
# (F10) after the round; with TREVANTA_ORCA_SHOTS=DIR pictures of the screen
# at the second and third hints and at the look back are kept in DIR.
#
#   sh scripts/hermetic-run.sh sh measure/orca-speech.sh build/release/bin/trevanta [TRICKS]
# Keys come at a person's pace (Orca speaks a focus only while it is still
# there): a play 3 s after the player's turn, the time the game's pace
# allows the player. With TREVANTA_ORCA_DEBUG=FILE, Orca's whole debug output
# is kept in FILE, and what the AT-SPI listener heard in FILE.heard.
set -u

game=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
tricks=${2:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/x11-session.sh"
require_x_tools Xvfb openbox xdotool xset dbus-send orca gsettings
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "run this under dbus-run-session (scripts/hermetic-run.sh)"; exit 1; }

x_scratch

start_x_session
start_accessibility_bus

start_orca "$work/orca.txt"

/usr/bin/python3 "$root/tests/windows/speech-atspi.py" --game "$game" --tricks "$tricks" --log "$work/heard.txt" \
    --timeout $((60 + 40 * tricks)) \
    --pace 3 --linger 4 --ask "${TREVANTA_ORCA_ASK:-0}" --hint "${TREVANTA_ORCA_HINT:-0}" \
    ${TREVANTA_ORCA_SHOTS:+--shots "$TREVANTA_ORCA_SHOTS"} >&2
status=$?
sleep 2
[ -n "${TREVANTA_ORCA_DEBUG:-}" ] && cp "$work/orca.txt" "$TREVANTA_ORCA_DEBUG" && cp "$work/heard.txt" "$TREVANTA_ORCA_DEBUG.heard"
# One utterance a line (a message's line breaks shown as " / ").
/usr/bin/python3 - "$work/orca.txt" <<'PY'
import re, sys
text = open(sys.argv[1], encoding='utf-8', errors='replace').read()
for said in re.findall(r"SPEECH OUTPUT: '(.*?)'(?: voice=\w+)? ?\{", text, re.S):
    print(said.replace('\n', ' / '))
PY
echo
/usr/bin/python3 "$root/measure/speech-pace.py" "$work/orca.txt" --quote 2
exit $status
