#!/bin/sh
# Installs the Debian packages the game needs to build, run and be tested.
# Idempotent: packages already present are left alone, and nothing is fetched
# when everything is there.
set -eu

PACKAGES="
cmake ninja-build g++ pkg-config git
qt6-base-dev qt6-base-private-dev qt6-qpa-plugins libqt6svg6 qt6-svg-dev libxcb1-dev
libsdl2-dev libsdl2-mixer-dev libfluidsynth-dev timgm6mb-soundfont
fonts-ipafont-mincho fonts-ipafont-gothic fonts-liberation2
libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev
xvfb xauth xdotool openbox x11-xserver-utils x11-utils time imagemagick
dbus-daemon iproute2 at-spi2-core python3-pyatspi mecab mecab-ipadic-utf8
desktop-file-utils appstream dpkg-dev
lintian weston qt6-wayland
emscripten
chromium firefox-esr webkit2gtk-driver nodejs npm python3-fonttools python3-brotli
"

missing=""
for p in $PACKAGES; do
    # A Node.js installed some other way (with its own npm) serves as well.
    if [ "$p" = nodejs ] && command -v node >/dev/null 2>&1; then continue; fi
    if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -z "$missing" ]; then
    exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
    SUDO=""
else
    SUDO="sudo"
fi

echo "Installing:$missing" >&2
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing >/dev/null
