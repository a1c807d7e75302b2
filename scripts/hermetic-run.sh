#!/bin/sh
# Runs a test that starts the real program, a compositor or a browser in a
# world of its own, so that its result depends neither on what else is
# installed on the machine nor on what else runs on it:
#  - network, PID and mount namespaces of its own (as root, or as a user
#    where user namespaces are allowed): the game's one-copy check and the
#    abstract sockets of the X server and the bus are the test's alone, so a
#    copy of the game running elsewhere does not matter; X servers keep
#    their sockets in a folder of the test's own; and whatever the test
#    started ends with it;
#  - a session bus of its own (dbus-run-session): nothing of a desktop's bus
#    is used, and libdbus never autolaunches one (as it does when dbus-x11
#    is installed and no bus is set);
#  - a runtime folder of its own, removed afterwards.
# Where namespaces cannot be had, the test runs without them and says so;
# the bus and the runtime folder are still its own.
#
#   hermetic-run.sh COMMAND [ARG...]
set -eu

if [ -z "${TREVANTA_HERMETIC:-}" ]; then
    namespaces="--net --pid --mount --fork --kill-child --mount-proc"
    [ "$(id -u)" -eq 0 ] || namespaces="--user --map-root-user $namespaces"
    # shellcheck disable=SC2086
    if unshare $namespaces true >/dev/null 2>&1; then
        TREVANTA_HERMETIC=namespaces
        export TREVANTA_HERMETIC
        exec unshare $namespaces sh "$(readlink -f "$0")" "$@"
    fi
    echo "note: no namespaces can be made here; the test runs beside the rest of the machine" >&2
    TREVANTA_HERMETIC=shared
    export TREVANTA_HERMETIC
fi

if [ "$TREVANTA_HERMETIC" = namespaces ]; then
    # The browser tests serve the page on 127.0.0.1.
    ip link set lo up
    # X servers started here may then run without lock files (see
    # scripts/x11-session.sh): their sockets are in this folder alone.
    mkdir -p /tmp/.X11-unix
    mount -t tmpfs -o mode=1777 trevanta-x11 /tmp/.X11-unix
fi

runtime=$(mktemp -d "${TMPDIR:-/tmp}/trevanta-runtime.XXXXXX")
trap 'rm -rf "$runtime"' EXIT
XDG_RUNTIME_DIR=$runtime
export XDG_RUNTIME_DIR

status=0
dbus-run-session -- "$@" || status=$?
exit "$status"
