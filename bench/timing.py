#!/usr/bin/env python3
"""Wall and CPU time of whole runs of a program, medians over repetitions.

Usage: timing.py REPEAT DIR -- COMMAND...
Prints: wall_ms cpu_ms baseline_wall_ms, where the baseline is the same
measurement of /bin/true (what starting any program costs from here).
"""
import os
import resource
import statistics
import subprocess
import sys
import time


def measure(command, cwd, repeat):
    walls, cpus = [], []
    for _ in range(repeat):
        before = resource.getrusage(resource.RUSAGE_CHILDREN)
        start = time.perf_counter()
        subprocess.run(command, cwd=cwd, stdout=subprocess.DEVNULL, stdin=subprocess.DEVNULL, check=True)
        wall = time.perf_counter() - start
        after = resource.getrusage(resource.RUSAGE_CHILDREN)
        walls.append(wall * 1000)
        cpus.append((after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000)
    return statistics.median(walls), statistics.median(cpus)


def main():
    repeat = int(sys.argv[1])
    cwd = sys.argv[2]
    command = sys.argv[sys.argv.index("--") + 1:]
    measure(command, cwd, 2)  # warm the page cache
    wall, cpu = measure(command, cwd, repeat)
    base, _ = measure(["/bin/true"], cwd, repeat)
    print(f"{wall:.2f} {cpu:.2f} {base:.2f}")


if __name__ == "__main__":
    main()
