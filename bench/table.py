#!/usr/bin/env python3
"""Prints the performance table from the measurements bench/run gathered.

Usage: table.py AFTER [BEFORE]; each file holds lines `name wall cpu` (one
iteration in microseconds for benchmarks, milliseconds for whole runs).
"""
import sys


def load(path):
    figures = {}
    if path:
        with open(path) as f:
            for line in f:
                name, *values = line.split()
                figures[name] = [float(v) for v in values]
    return figures


after = load(sys.argv[1])
before = load(sys.argv[2] if len(sys.argv) > 2 else None)


def rate(us):
    return f"{1e6 / us:,.0f}" if us else "-"


def cell(figures, name, form):
    if name not in figures:
        return "-"
    return form(figures[name])


rows = []
for n in (0, 10, 20, 100, 1000):
    name = f"BM_Frame/{n}"
    label = f"frames per second, {n} shots in flight (wall / CPU)"
    form = lambda v: f"{rate(v[0])} / {rate(v[1])}"
    rows.append((label, cell(before, name, form), cell(after, name, form)))


def per_shot(figures):
    if "BM_Frame/0" in figures and "BM_Frame/100" in figures:
        cost = lambda n: (figures[f"BM_Frame/{n}"][1] - figures["BM_Frame/0"][1]) / n * 1000
        text = f"{cost(100):.1f}"
        if "BM_Frame/1000" in figures:
            text += f" / {cost(1000):.1f}"
        return text
    return "-"


rows.append(("CPU ns per shot in flight per frame (100 / 1000 shots)", per_shot(before), per_shot(after)))


def save_restore(figures):
    if "BM_SaveFrameRestore" not in figures or "BM_Frame/20" not in figures:
        return "-"
    return f"{figures['BM_SaveFrameRestore'][1] - figures['BM_Frame/20'][1]:.2f} us"


rows.append(("save + restore the whole state around one frame, 20 shots (CPU, the frame subtracted)",
             save_restore(before), save_restore(after)))
us = lambda v: f"{v[1]:.2f} us"
rows.append(("save + restore with every screen tile copied (CPU)", cell(before, "BM_SaveRestoreWhole", us),
             cell(after, "BM_SaveRestoreWhole", us)))
rows.append(("rollback: restore + 8 frames with 20 shots (CPU)", cell(before, "BM_Rollback8", us),
             cell(after, "BM_Rollback8", us)))
rows.append(("state checksum (CPU)", cell(before, "BM_Checksum", us), cell(after, "BM_Checksum", us)))
run = lambda v: f"{v[0]:.2f} ms wall ({v[0] - v[2]:.2f} beyond starting /bin/true), {v[1]:.2f} ms CPU"
rows.append(("headless start-up to the title, then quit", cell(before, "startup", run), cell(after, "startup", run)))
rows.append(("a full default match headless (start-up, 2,520 frames, final screen, quit)",
             cell(before, "match", run), cell(after, "match", run)))

print("| what | before | after |")
print("|---|---|---|")
for label, b, a in rows:
    print(f"| {label} | {b} | {a} |")
