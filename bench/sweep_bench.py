#!/usr/bin/python3
"""Benchmarks of the pacing lab.

    bench/sweep_bench.py [--parkour build/release/parkour] [--workers 1,4,8] [--cells 48]

1. Sessions per second per core: simulator processes of 10- and 30-minute sessions (the player plays
   to the planned end), CPU time of each child process.
2. The sweep's overhead over bare processes: the same cells run by scripts/sweep on a LocalCluster
   and by a plain pool of the same number of processes, wall time, at each worker count.
"""
import argparse
import concurrent.futures
import importlib.machinery
import importlib.util
import json
import os
import re
import resource
import shutil
import subprocess
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SWEEP = os.path.join(ROOT, "scripts", "sweep")
loader = importlib.machinery.SourceFileLoader("sweep", SWEEP)
loader_spec = importlib.util.spec_from_loader("sweep", loader)
sweep = importlib.util.module_from_spec(loader_spec)
loader.exec_module(sweep)


def child_cpu():
    r = resource.getrusage(resource.RUSAGE_CHILDREN)
    return r.ru_utime + r.ru_stime


def sessions_per_core_second(parkour, length, runs):
    before = child_cpu()
    for seed in range(1, runs + 1):
        data = tempfile.mkdtemp(prefix="parkour-bench-")
        subprocess.run([parkour, "--simulate-session", length, "--summary-json", "-", "--seed", str(seed),
                        "--data-dir", data, "--ads-profile", os.path.join(ROOT, "docs/ads-profiles/economics.json")],
                       check=True, capture_output=True)
        shutil.rmtree(data, ignore_errors=True)
    return runs / (child_cpu() - before)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--parkour", default=os.path.join(ROOT, "build", "release", "parkour"))
    ap.add_argument("--workers", default="1,4")
    ap.add_argument("--cells", type=int, default=48)
    ap.add_argument("--runs", type=int, default=6)
    args = ap.parse_args()
    parkour = os.path.abspath(args.parkour)
    for length in ("10m", "30m"):
        rate = sessions_per_core_second(parkour, length, args.runs)
        print(f"{length} sessions: {rate:.2f} sessions per CPU second ({1 / rate:.2f} s of CPU each)", flush=True)

    with tempfile.TemporaryDirectory(prefix="parkour-sweep-bench-") as tmp:
        grid = {"session": "5m", "days": 1, "seeds": f"1-{args.cells // 4}",
                "ads_profile": os.path.join(ROOT, "docs/ads-profiles/economics.json"),
                "sweep": {"NextInterstitialDelay": [3, 10, 30, 60]}}
        grid_path = os.path.join(tmp, "grid.json")
        with open(grid_path, "w") as f:
            json.dump(grid, f)
        loaded = sweep.load_grid(grid_path)
        cells = [(s, seed) for s in loaded["settings"] for seed in loaded["seeds"]]
        for workers in (int(w) for w in args.workers.split(",")):
            started = time.monotonic()
            with concurrent.futures.ThreadPoolExecutor(workers) as pool:
                list(pool.map(lambda c: sweep.run_cell(parkour, loaded, c[0], c[1]), cells))
            bare = time.monotonic() - started
            db = os.path.join(tmp, f"w{workers}.sqlite")
            started = time.monotonic()
            done = subprocess.run([SWEEP, grid_path, "--db", db, "--workers", str(workers), "--parkour", parkour],
                                  check=True, capture_output=True, text=True)
            swept = time.monotonic() - started
            # The sweep's own clock starts once the cluster is up: the running cost without the start.
            running = float(re.findall(r"done in ([0-9.]+) s", done.stderr)[-1])
            print(f"{workers} workers, {len(cells)} cells: bare processes {bare:.1f} s, sweep {swept:.1f} s "
                  f"({100 * (swept / bare - 1):+.0f} %), of which {swept - running:.1f} s starting the cluster; "
                  f"running {running:.1f} s ({100 * (running / bare - 1):+.0f} %)", flush=True)


if __name__ == "__main__":
    main()
