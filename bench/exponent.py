#!/usr/bin/python3
"""The exponent k of time ~ actors^k, fitted by least squares on log-log, from Google
Benchmark's JSON (--benchmark_format=json) of BM_ActorPassScaling: one line per benchmark
name prefix, medians where repetitions were run."""
import json
import math
import sys
from collections import defaultdict


def main():
    data = json.load(open(sys.argv[1]) if len(sys.argv) > 1 else sys.stdin)
    points = defaultdict(dict)
    for run in data["benchmarks"]:
        name = run["run_name"] if "run_name" in run else run["name"]
        base, _, size = name.partition("/")
        if run.get("run_type") == "aggregate" and run.get("aggregate_name") != "median":
            continue
        points[base][int(size.split("/")[0])] = run["real_time"]
    for base, times in points.items():
        xs = [math.log(n) for n in sorted(times)]
        ys = [math.log(times[n]) for n in sorted(times)]
        mx, my = sum(xs) / len(xs), sum(ys) / len(ys)
        slope = sum((x - mx) * (y - my) for x, y in zip(xs, ys)) / sum((x - mx) ** 2 for x in xs)
        listing = ", ".join("%d: %.1f us" % (n, times[n]) for n in sorted(times))
        print("%s exponent %.2f (%s)" % (base, slope, listing))


if __name__ == "__main__":
    main()
