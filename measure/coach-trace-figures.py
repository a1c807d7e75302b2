#!/usr/bin/env python3
# Red's figures from a trevanta-sim trace, as the simulator's summary line
# gives them at the end of a run: Red's tricks a round, Red's points a round
# (none when Black took the round) and Red's matches won, each with half the
# width of its normal 95 % interval. Reads a trace still being written, too,
# counting the finished matches only: the figures so far of a long run.
#   python3 measure/coach-trace-figures.py TRACE.jsonl
import json
import math
import sys


def mean_and_half_width(values):
    n = len(values)
    mean = sum(values) / n
    variance = sum((v - mean) ** 2 for v in values) / (n - 1) if n > 1 else 0.0
    return mean, 1.96 * math.sqrt(variance / n)


def main(path):
    tricks, points, matches = [], [], []
    match_tricks, match_points, before = [], [], 0
    # A trace being written may end inside a line, even inside a character.
    with open(path, encoding="utf-8", errors="replace") as trace:
        for line in trace:
            if not line.endswith("\n"):
                break
            if '"ev":"round"' in line:
                event = json.loads(line)
                match_tricks.append(event["wins"][0])
                match_points.append(event["points"][0] - before)
                before = event["points"][0]
            elif '"ev":"match"' in line:
                event = json.loads(line)
                tricks += match_tricks
                points += match_points
                matches.append(1 if event["points"][0] > event["points"][1] else 0)
                match_tricks, match_points, before = [], [], 0
    if len(matches) < 2:
        sys.exit("fewer than two finished matches in " + path)
    t, p, m = (mean_and_half_width(v) for v in (tricks, points, matches))
    print(f"{len(matches)} matches, {len(tricks)} rounds: Red a round {t[0]:.3f} +- {t[1]:.3f} tricks, "
          f"{p[0]:.3f} +- {p[1]:.3f} points; Red's matches {100 * m[0]:.2f} % +- {100 * m[1]:.2f}")


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit("usage: coach-trace-figures.py TRACE.jsonl")
    main(sys.argv[1])
