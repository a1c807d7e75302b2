#!/bin/sh
# Builds the game and its Debian package twice from one source tree, with the
# plain commands, in two folders of different names, at two different times
# and under two umasks: the first time without SOURCE_DATE_EPOCH, the second
# with it set to the last commit's time. The two packages must be the same
# byte for byte; where they are not, says what differs.
#
#   check-reproducible.sh path/to/source
set -u
src=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

build() { # folder
    cmake -S "$src" -B "$1" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTREVANTA_BUILD_TESTS=OFF >"$1.log" 2>&1 &&
        cmake --build "$1" >>"$1.log" 2>&1 &&
        (cd "$1" && cpack -G DEB >>"$1.log" 2>&1) ||
        { cat "$1.log" >&2; fail "building in $1"; }
}

(unset SOURCE_DATE_EPOCH; umask 022; build "$work/one")
epoch=$(git -C "$src" log -1 --format=%ct 2>/dev/null) || epoch=""
if [ -n "$epoch" ]; then
    (SOURCE_DATE_EPOCH=$epoch; export SOURCE_DATE_EPOCH; umask 002; build "$work/second-build")
else
    (unset SOURCE_DATE_EPOCH; umask 002; build "$work/second-build")
fi

a=$(ls "$work"/one/trevanta_*.deb) && b=$(ls "$work"/second-build/trevanta_*.deb) || fail "no package"
# Neither the build folder nor the source folder may show up in what is shipped.
dpkg-deb -x "$a" "$work/shipped"
for folder in "$work/one" "$(cd "$src" && pwd)"; do
    found=$(grep -rlF "$folder" "$work/shipped")
    [ -z "$found" ] || fail "the path $folder is inside: $found"
done

if cmp -s "$a" "$b"; then
    echo "the two packages are identical: $(basename "$a") $(sha256sum <"$a" | cut -c1-16)"
    exit 0
fi

echo "The two packages differ:" >&2
if command -v diffoscope >/dev/null 2>&1; then
    diffoscope "$a" "$b" >&2
    exit 1
fi
for side in a b; do
    eval deb=\$$side
    mkdir -p "$work/$side/control" "$work/$side/data"
    (cd "$work/$side" && ar x "$deb" && ar tv "$deb" >members &&
        tar -tvf control.tar.* >control.list && tar -tvf data.tar.* >data.list &&
        tar -xf control.tar.* -C control && tar -xf data.tar.* -C data)
done
for list in members control.list data.list; do
    diff "$work/a/$list" "$work/b/$list" >&2 || echo "^ $list (names, modes, owners, sizes, times, order)" >&2
done
for tree in control data; do
    (cd "$work/a/$tree" && find . -type f | sort) | while read -r f; do
        cmp "$work/a/$tree/$f" "$work/b/$tree/$f" >&2 || cmp -l "$work/a/$tree/$f" "$work/b/$tree/$f" 2>/dev/null | head -n 5 >&2
    done
done
exit 1
