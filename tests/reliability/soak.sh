#!/bin/sh
# Soak: a debug build of the engine (every invariant check on) plays a
# million rounds through the simulator, and its memory must not grow with
# the number of matches played.
# Usage: soak.sh <source folder> <scratch build folder>
# The debug build is optimised for debugging (-Og): every check stays on and
# it plays the million rounds about three times as fast as an unoptimised
# one, which keeps the soak well inside its time on a busy machine.
set -eu
src=$1
build=$2
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -Og" -DTREVANTA_BUILD_GAME=OFF \
      -DTREVANTA_BUILD_TESTS=OFF -DTREVANTA_WERROR=ON >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" --target trevanta-sim >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
sim="$build/bin/trevanta-sim"

# Max resident size in KiB, and the summary's last line, of one run.
run() {
    /usr/bin/time -f '%M' -o "$build.rss" "$sim" --matches "$1" --seed "$2" >"$build.out" 2>&1 \
        || { echo "trevanta-sim failed:"; tail -n 5 "$build.out"; exit 1; }
}

run 2000 7
small=$(cat "$build.rss")
run 262000 11
large=$(cat "$build.rss")
summary=$(tail -n 1 "$build.out")
rounds=$(echo "$summary" | sed -n 's/.*"rounds":\([0-9]*\).*/\1/p')
echo "rounds played: $rounds; max RSS: ${small} KiB after 2000 matches, ${large} KiB after 262000"
[ "$rounds" -ge 1000000 ] || { echo "FAIL: only $rounds rounds"; exit 1; }
[ "$large" -le $((small + 512)) ] || { echo "FAIL: memory grew from $small to $large KiB"; exit 1; }
