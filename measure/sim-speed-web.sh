#!/bin/sh
# Rounds per second of the WebAssembly simulator under Node against the
# native one, on this machine in the same run. Each is run three times in
# turn; the best of each counts, both as the simulators report it (elapsed
# time of the matches) and per second of processor time of the whole process
# (Node's start-up included), which other work on a busy machine disturbs
# far less. Usage, after building the web preset:
#   sh measure/sim-speed-web.sh [MATCHES] [NATIVE_SIM]
set -eu
cd "$(dirname "$0")/.."
MATCHES="${1:-20000}"
NATIVE="${2:-build/web/host/bin/trevanta-sim}"
WASM=build/web/trevanta-sim.js
OUT=$(mktemp)
trap 'rm -f "$OUT"' EXIT

# Prints "<rounds per second as reported> <rounds per processor second>".
measure() {
    /usr/bin/time -f "cpu %U %S" -o "$OUT.time" "$@" --matches "$MATCHES" --seed 1 > "$OUT"
    awk -v timefile="$OUT.time" '
        /rounds per second/ { reported = $(NF - 3) }
        / rounds, / { for (i = 1; i <= NF; i++) if ($i == "rounds,") rounds = $(i - 1) }
        END {
            getline line < timefile; split(line, t, " ")
            printf "%d %d\n", reported, rounds / (t[2] + t[3])
        }' "$OUT"
    rm -f "$OUT.time"
}

best() { awk -v a="$1" -v b="$2" 'BEGIN { print (b > a ? b : a) }'; }

bn=0; bw=0; cn=0; cw=0
for run in 1 2 3; do
    set -- $(measure "$NATIVE"); n=$1; ncpu=$2
    set -- $(measure node "$WASM"); w=$1; wcpu=$2
    echo "run $run: native $n, WebAssembly $w rounds per second (per processor second: $ncpu, $wcpu)"
    bn=$(best "$bn" "$n"); bw=$(best "$bw" "$w"); cn=$(best "$cn" "$ncpu"); cw=$(best "$cw" "$wcpu")
done
echo "best: native $bn, WebAssembly $bw rounds per second, ratio $(awk "BEGIN { printf \"%.2f\", $bw / $bn }");" \
     "per processor second: native $cn, WebAssembly $cw, ratio $(awk "BEGIN { printf \"%.2f\", $cw / $cn }")"
