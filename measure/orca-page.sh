#!/bin/sh
# What Orca itself says while the web edition plays in Firefox ESR: on a
# virtual X screen with a window manager, an AT-SPI bus and Orca running
# headless (its debug file has each utterance as a "SPEECH OUTPUT:" line),
# a headful Firefox on the same session bus plays TRICKS tricks by the
# keyboard (measure/orca-page.mjs), and Orca's debug file is kept in OUT.
# A measurement, not a test: Orca and Firefox ESR (Debian: orca with
# --no-install-recommends, firefox-esr) are not among the game's
# dependencies. measure/speech-pace.py OUT reads the result trick by trick.
#
#   sh scripts/hermetic-run.sh sh measure/orca-page.sh build/web/site OUT [TRICKS] [PACE-MS]
set -u

site=$(cd "$1" && pwd)
out=$2
tricks=${3:-13}
pace=${4:-1500}
root=$(cd "$(dirname "$0")/.." && pwd)
. "$root/scripts/x11-session.sh"
require_x_tools Xvfb openbox xset xdotool dbus-send orca gsettings firefox-esr node
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "run this under dbus-run-session (scripts/hermetic-run.sh)"; exit 1; }

x_scratch

start_x_session
start_accessibility_bus

# Firefox's home is Orca's fresh one: its settings are its defaults.
start_orca "$work/orca.txt"

node "$root/measure/orca-page.mjs" "$site" "$tricks" "$pace"
status=$?
sleep 2
cp "$work/orca.txt" "$out"
exit $status
