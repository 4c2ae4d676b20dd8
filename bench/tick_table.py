#!/usr/bin/env python3
"""Runs ondavel_bench once and prints the tick table: median time of each tick per picture size, the
memory baseline both ways, and the ratios the tick is judged by.
Usage: bench/tick_table.py [BENCH_BINARY] [REPETITIONS]"""
import json
import subprocess
import sys

binary = sys.argv[1] if len(sys.argv) > 1 else "build/bin/ondavel_bench"
repetitions = sys.argv[2] if len(sys.argv) > 2 else "5"
run = subprocess.run([binary, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
                      "--benchmark_report_aggregates_only=true", "--benchmark_min_time=0.2",
                      "--benchmark_enable_random_interleaving=true"],
                     check=True, capture_output=True, text=True)
medians = {}
for b in json.loads(run.stdout)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        name, width, height = b["run_name"].split("/")[:3]
        medians[(name[3:], (int(width), int(height)))] = b["real_time"] / 1000  # ms

columns = ["MemoryBaseline", "MemoryBaselineStreamed", "MemoryBaselineAtRest", "Advance", "AdvanceStormy",
           "AdvanceCold", "FusedStreamed", "TwoPasses", "AdvancePortable", "Straightforward"]
sizes = sorted(set(size for _, size in medians), key=lambda size: size[0] * size[1])
print("| picture | " + " | ".join(columns) + " | Advance / best baseline | AdvanceStormy / best baseline "
      "| Straightforward / AdvancePortable |")
print("|---" * (len(columns) + 4) + "|")
for size in sizes:
    t = {c: medians[(c, size)] for c in columns}
    floor = min(t["MemoryBaseline"], t["MemoryBaselineStreamed"])
    cells = [f"{t[c]:.3f}" for c in columns]
    print(f"| {size[0]} × {size[1]} | " + " | ".join(cells) + f" | {t['Advance'] / floor:.2f} "
          f"| {t['AdvanceStormy'] / floor:.2f} | {t['Straightforward'] / t['AdvancePortable']:.1f} |")
