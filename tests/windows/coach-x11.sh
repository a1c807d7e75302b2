#!/bin/sh
# The coach's test once more on a virtual X screen with a window manager,
# where a window shown can take the activation as it does on a desktop (Qt's
# offscreen platform gives it to every window): the coach's window must
# leave the table active.
#
#   coach-x11.sh path/to/windows_tests
# Exit status 77 (skipped) when the X tools are not installed.
set -u

tests=$1
. "$(dirname "$0")/../../scripts/x11-session.sh"
require_x_tools Xvfb openbox xprop

x_scratch
start_x_session

QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$tests" --gtest_filter='Coach.*'
