#!/usr/bin/env python3
"""Runs ondavel_bench (the Linux build) once and prints the tick table: the median time of each tick
per picture size, the memory baseline, and the ratios the tick is judged by.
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

columns = ["MemoryBaseline", "AdvanceProgram", "AdvanceStormy", "AdvanceAtRest", "AdvanceCold", "StormyPlain",
           "StormySse2", "StormyAvx2", "Straightforward"]
ratios = ["AdvanceProgram", "AdvanceStormy", "AdvanceAtRest"]
sizes = sorted(set(size for _, size in medians), key=lambda size: size[0] * size[1])
print("| picture | " + " | ".join(columns) + " | " + " | ".join(f"{r} / baseline" for r in ratios) + " |")
print("|---" * (len(columns) + len(ratios) + 1) + "|")
for size in sizes:
    t = {c: medians.get((c, size), float("nan")) for c in columns}
    cells = [f"{t[c]:.4f}" for c in columns] + [f"{t[r] / t['MemoryBaseline']:.3f}" for r in ratios]
    print(f"| {size[0]} × {size[1]} | " + " | ".join(cells) + " |")
