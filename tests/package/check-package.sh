#!/bin/sh
# Builds the Debian package from a finished build tree and checks what a
# player would get: files and permissions, dependencies, the desktop entry and
# AppStream data, what Debian's own checker (lintian) says, and a relocated
# `cmake --install` that still reaches its data.
set -eu
build=$1
src=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/pkg" >"$work/cpack.log" 2>&1 \
    || { cat "$work/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$work"/pkg/trevanta_*.deb)

# Dependencies: what the binary links (computed) plus what it loads at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6widgets6 libsdl2-mixer-2.0-0 libc6 fonts-ipafont-mincho fonts-ipafont-gothic \
         fonts-liberation2 timgm6mb-soundfont qt6-qpa-plugins; do
    echo "$depends" | grep -q "$d" || fail "Depends lacks $d: $depends"
done

# A Wayland desktop without XWayland needs Qt's Wayland plugin.
dpkg-deb -f "$deb" Recommends | grep -q qt6-wayland || fail "Recommends lacks qt6-wayland"

# Contents and permissions.
dpkg-deb -c "$deb" >"$work/contents"
expect() { grep -E -q "$1" "$work/contents" || fail "package lacks $1"; }
expect '^-rwxr-xr-x root/root .* \./usr/lib/trevanta/trevanta$'
expect '^lrwxrwxrwx root/root .* \./usr/games/trevanta -> \.\./lib/trevanta/trevanta$'
expect '^-rw-r--r-- root/root .* \./usr/share/man/man6/trevanta\.6\.gz$'
expect '^-rw-r--r-- root/root .* \./usr/share/doc/trevanta/copyright$'
expect '^-rw-r--r-- root/root .* \./usr/share/doc/trevanta/changelog\.gz$'
for f in lisia.jpg zolta.jpg tokimaru.jpg player.jpg pi003.wav pi004.wav bgm.mid; do
    expect "^-rw-r--r-- root/root .* \./usr/lib/trevanta/data/$f\$"
done
# The portraits' larger drawings for screens scaled by 2 or 3.
for f in lisia zolta tokimaru player; do
    for scale in 2 3; do
        expect "^-rw-r--r-- root/root .* \./usr/lib/trevanta/data/$f@${scale}x\.jpg\$"
    done
done
expect '^-rw-r--r-- root/root .* \./usr/share/applications/jp\.kalverin\.trevanta\.desktop$'
expect '^-rw-r--r-- root/root .* \./usr/share/metainfo/jp\.kalverin\.trevanta\.metainfo\.xml$'
expect '\./usr/share/icons/hicolor/scalable/apps/jp\.kalverin\.trevanta\.svg$'
for s in 48 128 256; do
    expect "\./usr/share/icons/hicolor/${s}x${s}/apps/jp\.kalverin\.trevanta\.png\$"
done
if grep -E -q ' \./(usr/)?(etc|var|home|tmp)/' "$work/contents"; then fail "files outside /usr"; fi

dpkg-deb -x "$deb" "$work/root"
desktop-file-validate "$work/root/usr/share/applications/jp.kalverin.trevanta.desktop" || fail "desktop file"
appstreamcli validate --no-net "$work/root/usr/share/metainfo/jp.kalverin.trevanta.metainfo.xml" \
    >"$work/as.log" 2>&1 || { cat "$work/as.log" >&2; fail "metainfo"; }
[ -x "$(readlink -f "$work/root/usr/games/trevanta")" ] || fail "games/trevanta does not reach the program"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' \
    "$work/root/usr/share/doc/trevanta/copyright" || fail "copyright file is not machine-readable"

# Debian's checker: any error or warning fails. Justified informational and
# pedantic tags are overridden in packaging/lintian-overrides, each with its reason.
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian.log" 2>&1 \
    || { cat "$work/lintian.log" >&2; fail "lintian"; }

# Relocated install under DESTDIR with an awkward prefix.
prefix="/opt/トレ ヴァンタ"
DESTDIR="$work/dest" cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 \
    || { cat "$work/install.log" >&2; fail "cmake --install"; }
real=$(readlink -f "$work/dest$prefix/games/trevanta")
[ "$real" = "$work/dest$prefix/lib/trevanta/trevanta" ] || fail "symlink reaches $real"
for f in lisia.jpg pi003.wav bgm.mid; do
    [ -s "$(dirname "$real")/data/$f" ] || fail "data/$f missing beside the installed program"
done
# Keep the checked package where a player looks for it.
cp "$deb" "$build/"
echo "package ok: $(basename "$deb")"
