#!/usr/bin/env python3
"""Reads Google Benchmark JSON (with repetitions) and prints, per benchmark,
the median wall and CPU time of one iteration in microseconds."""
import json
import sys

data = json.load(sys.stdin)
scale = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}
for b in data["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name = b["run_name"]
    k = scale[b["time_unit"]]
    print(f"{name} {b['real_time'] * k:.4f} {b['cpu_time'] * k:.4f}")
