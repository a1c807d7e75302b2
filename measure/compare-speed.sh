#!/bin/sh
# The speed of two builds of the engine side by side, in one run on this
# machine: BM_Round of the engine benchmark (processor time per round) and
# the simulator's rounds per second, the two builds taking turns, RUNS times,
# with the load average before each turn. Speed is measured and reported,
# never asserted. Usage:
#   sh measure/compare-speed.sh OLD_BUILD NEW_BUILD [RUNS] [MATCHES]
# Each build folder holds bin/trevanta-sim and bin/trevanta_engine_bench (a
# release build; another commit's can be made in a git worktree of its own).
set -eu
old=$1
new=$2
runs=${3:-5}
matches=${4:-20000}
for build in "$old" "$new"; do
    for program in trevanta-sim trevanta_engine_bench; do
        [ -x "$build/bin/$program" ] || { echo "compare-speed.sh: no $build/bin/$program" >&2; exit 2; }
    done
done
out=$(mktemp)
trap 'rm -f "$out" "$out.time" "$out.runs"' EXIT

bench() {
    "$1/bin/trevanta_engine_bench" --benchmark_filter=BM_Round --benchmark_min_time=0.5 2>/dev/null |
        awk '/^BM_Round/ { print $4 }'
}

# The rounds per second the simulator reports (time of the matches alone),
# then per second of processor time of the whole process, which other work
# on a busy machine disturbs less.
sim() {
    /usr/bin/time -f "%U %S" -o "$out.time" "$1/bin/trevanta-sim" --matches "$matches" --seed 1 >"$out"
    awk -v timefile="$out.time" '
        /rounds per second/ { reported = $(NF - 3) }
        / rounds, / { for (i = 1; i <= NF; i++) if ($i == "rounds,") rounds = $(i - 1) }
        END { getline line < timefile; split(line, t, " "); printf "%d %d\n", reported, rounds / (t[1] + t[2]) }' "$out"
}

echo "BM_Round in ns of processor time per round; the simulator in rounds per second, reported and per processor second"
echo "run  load   BM_Round old new   simulator old   simulator new"
for run in $(seq 1 "$runs"); do
    load=$(cut -d ' ' -f 1 /proc/loadavg)
    bench_old=$(bench "$old")
    bench_new=$(bench "$new")
    sim_old=$(sim "$old")
    sim_new=$(sim "$new")
    echo "$run $load $bench_old $bench_new $sim_old $sim_new" | tee -a "$out.runs" |
        awk '{ printf "%3d  %5s  %8d %8d   %7d %7d   %7d %7d\n", $1, $2, $3, $4, $5, $6, $7, $8 }'
done

# The median of each column.
median() { cut -d ' ' -f "$1" "$out.runs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
printf "median       %8d %8d   %7d %7d   %7d %7d\n" "$(median 3)" "$(median 4)" "$(median 5)" "$(median 6)" \
    "$(median 7)" "$(median 8)"
