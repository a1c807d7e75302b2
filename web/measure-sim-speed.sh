#!/bin/sh
# Rounds per second of the WebAssembly simulator under Node against the
# native one, on this machine in the same run: each is run three times in
# turn and the best of each counts, which keeps other work on the machine
# from deciding the figure. Usage (after building the web preset):
#   sh web/measure-sim-speed.sh [MATCHES] [NATIVE_SIM]
set -eu
cd "$(dirname "$0")/.."
MATCHES="${1:-20000}"
NATIVE="${2:-build/web/host/bin/trevanta-sim}"
WASM=build/web/trevanta-sim.js

rate() { sed -n 's/.*seconds, \([0-9]*\) rounds per second/\1/p'; }

best_native=0
best_wasm=0
for run in 1 2 3; do
    n=$("$NATIVE" --matches "$MATCHES" --seed "$run" | rate)
    w=$(node "$WASM" --matches "$MATCHES" --seed "$run" | rate)
    echo "run $run: native $n, WebAssembly $w rounds per second"
    [ "$n" -gt "$best_native" ] && best_native=$n
    [ "$w" -gt "$best_wasm" ] && best_wasm=$w
done
echo "best: native $best_native, WebAssembly $best_wasm rounds per second;" \
     "ratio $(awk "BEGIN { printf \"%.2f\", $best_wasm / $best_native }")"
