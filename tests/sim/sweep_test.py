#!/usr/bin/python3
"""scripts/sweep on a 2-worker LocalCluster: a grid of 3 settings x 4 seeds stored in SQLite, each row
the same as a single simulator run of its cell, the same rows with 1 worker, a resumed sweep that runs
only what is missing, and a failing cell stored with its exit code and the end of its standard error.

    tests/sim/sweep_test.py --parkour build/asan/parkour
"""
import argparse
import importlib.machinery
import importlib.util
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SWEEP = os.path.join(ROOT, "scripts", "sweep")

loader = importlib.machinery.SourceFileLoader("sweep", SWEEP)
loader_spec = importlib.util.spec_from_loader("sweep", loader)
sweep = importlib.util.module_from_spec(loader_spec)
loader.exec_module(sweep)

failures = []


def check(ok, what):
    if not ok:
        failures.append(what)
        print("FAIL:", what, file=sys.stderr)


def run_sweep(grid_path, db, workers, parkour):
    done = subprocess.run([SWEEP, grid_path, "--db", db, "--workers", str(workers), "--parkour", parkour],
                          capture_output=True, text=True)
    return done


def rows(db):
    con = sqlite3.connect(db)
    out = con.execute("SELECT * FROM sessions ORDER BY setting, seed").fetchall()
    con.close()
    # Everything but the CPU time, the one figure that varies from run to run.
    return [r[:-1] for r in out]


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--parkour", required=True)
    args = ap.parse_args()
    parkour = os.path.abspath(args.parkour)
    with tempfile.TemporaryDirectory(prefix="parkour-sweep-test-") as tmp:
        grid = {
            "session": "40s", "days": 2, "seeds": "1-4",
            "ads_profile": os.path.join(ROOT, "docs", "ads-profiles", "economics.json"),
            "args": ["--scene", "ads-lab", "--reaction", "return_base=0.9"],
            "sweep": {"NextInterstitialDelay": [3, 10, 30]},
        }
        grid_path = os.path.join(tmp, "grid.json")
        with open(grid_path, "w") as f:
            json.dump(grid, f)
        two, one = os.path.join(tmp, "two.sqlite"), os.path.join(tmp, "one.sqlite")
        done = run_sweep(grid_path, two, 2, parkour)
        check(done.returncode == 0, f"the 2-worker sweep exits 0 ({done.stderr[-2000:]})")
        stored = rows(two)
        check(len(stored) == 12, f"12 rows stored, not {len(stored)}")

        # Each row is what a single simulator run of its cell says.
        loaded = sweep.load_grid(grid_path)
        by_name = {s["name"]: s for s in loaded["settings"]}
        for row in stored:
            setting, seed = row[0], row[1]
            result = sweep.run_cell(parkour, loaded, by_name[setting], seed)
            check(result["exit_code"] == 0, f"{setting} seed {seed} runs alone")
            lines = result["lines"]
            for line in lines:
                line.get("figures", {}).pop("cpu_seconds", None)
            user = next(line for line in lines if line["type"] == "user")
            check(row[4] == 2 and row[5] == user["days_played"], f"{setting} seed {seed}: days")
            check(abs(row[8] - user["revenue"]) < 1e-12, f"{setting} seed {seed}: revenue {row[8]} vs {user['revenue']}")
            check(row[3] == int(setting.split("=")[1]), f"{setting} seed {seed}: the delay in effect is {row[3]}")
            check(row[13] == "\n".join(json.dumps(line, sort_keys=True) for line in lines),
                  f"{setting} seed {seed}: the stored JSON lines are the single run's")
        revenues = {r[8] for r in stored}
        check(len(revenues) > 3, "the cells differ from one another")

        done = run_sweep(grid_path, one, 1, parkour)
        check(done.returncode == 0, "the 1-worker sweep exits 0")
        check(rows(one) == stored, "1 and 2 workers store identical rows")

        # A resumed sweep skips what is stored and runs what is missing.
        con = sqlite3.connect(two)
        con.execute("DELETE FROM sessions WHERE seed = 3 AND setting = 'NextInterstitialDelay=10'")
        con.commit()
        con.close()
        done = run_sweep(grid_path, two, 2, parkour)
        check("11 stored already, 1 to run" in done.stderr, f"the resumed sweep runs one cell ({done.stderr})")
        check(rows(two) == stored, "the resumed sweep restores the same row")

        # A cell the simulator refuses is stored as a failure with its exit code and its stderr.
        bad = dict(grid, seeds=[1], sweep={"NextInterstitalDelay": [8]})
        bad_path = os.path.join(tmp, "bad.json")
        with open(bad_path, "w") as f:
            json.dump(bad, f)
        bad_db = os.path.join(tmp, "bad.sqlite")
        done = run_sweep(bad_path, bad_db, 1, parkour)
        check(done.returncode == 1, "a sweep with a failed cell exits 1")
        con = sqlite3.connect(bad_db)
        failed = con.execute("SELECT exit_code, stderr_tail FROM failures").fetchall()
        check(len(failed) == 1 and failed[0][0] == 2 and "did you mean NextInterstitialDelay?" in failed[0][1],
              f"the failure is stored with exit code 2 and the simulator's words: {failed}")
        check(con.execute("SELECT COUNT(*) FROM sessions").fetchone()[0] == 0, "no session row for it")
        con.close()
    if failures:
        print(f"sweep test: {len(failures)} checks failed", file=sys.stderr)
        return 1
    print("sweep test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
