#!/usr/bin/env python3
"""Runs the CTest tests of a build tree and prints what each costs in CPU time.

usage: scripts/test-costs.py BUILD_DIR [-j JOBS] [-R REGEX] [--top N] [--out FILE]

Each test runs as CTest would run it (its command, working folder and
environment); its user and system CPU seconds include the processes it waited
for (devserver, the client program). On a loaded machine compare CPU seconds,
not wall time: the total CPU over the cores is the least wall time a run needs,
and the costliest test bounds its tail.
"""
import argparse
import concurrent.futures
import json
import os
import re
import subprocess
import sys
import time


def tests_of(build, regex):
    out = subprocess.run(["ctest", "--show-only=json-v1"] + (["-R", regex] if regex else []),
                         cwd=build, check=True, capture_output=True, text=True).stdout
    tests = []
    for t in json.loads(out)["tests"]:
        if "command" not in t:
            print("not built: %s" % t["name"], file=sys.stderr)
            continue
        props = {p["name"]: p["value"] for p in t.get("properties", [])}
        env = dict(os.environ)
        for entry in props.get("ENVIRONMENT", []):
            key, _, value = entry.partition("=")
            env[key] = value
        tests.append({"name": t["name"], "command": t["command"],
                      "cwd": props.get("WORKING_DIRECTORY", build), "env": env,
                      "timeout": float(props.get("TIMEOUT", 1500))})
    return tests


def run(test, logs):
    start = time.monotonic()
    path = os.path.join(logs, test["name"].replace("/", "_") + ".log") if logs else os.devnull
    with open(path, "wb") as out:
        proc = subprocess.Popen(test["command"], cwd=test["cwd"], env=test["env"], stdout=out,
                                stderr=subprocess.STDOUT, start_new_session=True)
        _, status, usage = os.wait4(proc.pid, 0)
        proc.returncode = os.waitstatus_to_exitcode(status)
    return {"name": test["name"], "user": usage.ru_utime, "sys": usage.ru_stime,
            "wall": time.monotonic() - start, "rc": proc.returncode}


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("build")
    ap.add_argument("-j", type=int, default=2)
    ap.add_argument("-R", default="")
    ap.add_argument("--top", type=int, default=20)
    ap.add_argument("--out", default="")
    ap.add_argument("--logs", default="", help="folder for each test's output (else dropped)")
    args = ap.parse_args()
    tests = tests_of(os.path.abspath(args.build), args.R)
    if args.logs:
        os.makedirs(args.logs, exist_ok=True)
    results = []
    with concurrent.futures.ThreadPoolExecutor(args.j) as pool:
        for r in pool.map(lambda t: run(t, args.logs), tests):
            results.append(r)
            print("%8.1f %7.1f %s%s" % (r["user"] + r["sys"], r["wall"], r["name"],
                                        "" if r["rc"] == 0 else "  FAILED (%d)" % r["rc"]), flush=True)
    if args.out:
        with open(args.out, "w") as f:
            json.dump(results, f, indent=1)
    results.sort(key=lambda r: r["user"] + r["sys"], reverse=True)
    total = sum(r["user"] + r["sys"] for r in results)
    print("\n%d tests, %.0f CPU s (user %.0f, sys %.0f); failed: %s" % (
        len(results), total, sum(r["user"] for r in results), sum(r["sys"] for r in results),
        " ".join(r["name"] for r in results if r["rc"] != 0) or "none"))
    print("%8s %8s %8s  %s" % ("CPU s", "user", "wall", "test"))
    for r in results[:args.top]:
        print("%8.1f %8.1f %8.1f  %s" % (r["user"] + r["sys"], r["user"], r["wall"], r["name"]))
    return 1 if any(r["rc"] != 0 for r in results) else 0


if __name__ == "__main__":
    sys.exit(main())
