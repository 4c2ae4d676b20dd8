#!/usr/bin/env python3
"""Runs tick_probe of the Linux build and tick_probe.exe of the Windows build (under wine, in the
Windows build's prefix), pinned to the same CPU, alternately, and prints the tick's table: the
milliseconds of a tick in each weather on each build (the least of the runs' medians), the memory
baseline, and the ratios the tick is judged by.
Usage: bench/tick_both_builds.py [--cpu N] [--runs N] [--rounds N] [--linux DIR] [--windows DIR]
                                 [SIZE ...]        (SIZE as 1920x1080; default 1024x768 1920x1080)"""
import argparse
import os
import subprocess
import tempfile

here = os.path.dirname(os.path.abspath(__file__))
parser = argparse.ArgumentParser()
parser.add_argument("--cpu", default="7")
parser.add_argument("--runs", type=int, default=3)
parser.add_argument("--rounds", type=int, default=5)
parser.add_argument("--linux", default=os.path.join(here, "..", "build"))
parser.add_argument("--windows", default=os.path.join(here, "..", "build-windows"))
parser.add_argument("sizes", nargs="*", default=["1024x768", "1920x1080"])
args = parser.parse_args()

env = dict(os.environ, WINEPREFIX=os.path.abspath(os.path.join(args.windows, "wineprefix")),
           WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY="")
if not os.path.isdir(env["WINEPREFIX"]):
    subprocess.run(["wineboot", "-i"], env=env, check=True, capture_output=True)
# A wine server of its own, started unpinned before the timed runs and ended after them.
subprocess.run(["wineserver", "-p"], env=env, check=True)

builds = {
    "Linux": ["taskset", "-c", args.cpu, os.path.join(args.linux, "bin", "tick_probe")],
    "Windows": ["taskset", "-c", args.cpu, "wine", os.path.join(args.windows, "bin", "tick_probe.exe")],
}
best = {}  # (build, size, case) -> ms
try:
    for _ in range(args.runs):
        for build, command in builds.items():
            # A file, not a pipe: the processes wine starts beside the program keep its output open.
            with tempfile.TemporaryFile("w+") as output:
                subprocess.run(command + [str(args.rounds)] + args.sizes, env=env, check=True,
                               stdout=output, stderr=subprocess.DEVNULL)
                output.seek(0)
                lines = output.read().splitlines()
            for line in lines:
                size, case, ms = line.split()
                key = (build, size, case)
                best[key] = min(best.get(key, float("inf")), float(ms))
finally:
    subprocess.run(["wineserver", "-k"], env=env)

print("| picture | weather | Linux, ms | Ondavel.exe under wine, ms | Windows / Linux "
      "| Linux / baseline | Windows / baseline |")
print("|---|---|---|---|---|---|---|")
for size in args.sizes:
    baseline = best.get(("Linux", size, "baseline"))
    for case in ["program", "stormy", "at_rest", "baseline"]:
        linux, windows = best[("Linux", size, case)], best[("Windows", size, case)]
        cells = [size.replace("x", " × "), case.replace("_", " "), f"{linux:.6f}", f"{windows:.6f}",
                 f"{windows / linux:.2f}"]
        cells += [f"{linux / baseline:.5f}", f"{windows / baseline:.5f}"] if baseline else ["", ""]
        print("| " + " | ".join(cells) + " |")
