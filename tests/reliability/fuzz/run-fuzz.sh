#!/bin/sh
# Builds the fuzz targets with clang and runs each one briefly over the
# committed seeds. New inputs go to a scratch folder; the seeds stay as they are.
# Usage: run-fuzz.sh <build folder> <seconds per target>
set -eu
here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo >"$build.log" 2>&1 \
    || { cat "$build.log"; exit 1; }
cmake --build "$build" >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for target in picture wave tune; do
    mkdir -p "$scratch/$target"
    echo "fuzz_$target: ${seconds}s"
    (cd "$scratch" && "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=1024 \
        -print_final_stats=1 "$scratch/$target" "$here/corpus/$target" 2>&1 | grep -E '^(Done|stat::number_of_executed_units)|ERROR|SUMMARY|==[0-9]+==' ) || true
    if ls "$scratch"/crash-* "$scratch"/oom-* "$scratch"/timeout-* "$scratch"/leak-* >/dev/null 2>&1; then
        echo "fuzz_$target found a failing input:"; ls "$scratch"
        exit 1
    fi
done
