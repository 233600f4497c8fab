#!/usr/bin/env python3
"""Plants small faults in the sources one at a time and runs the tests on each.

Each line of a fault list names one fault, three fields apart by tabs: the source file (from the
top of the tree), the exact text to change (it must occur once in that file), and what it
becomes. A line starting with # is a comment, a blank line is skipped; a line "@ REGEX" sets the
ctest -R filter for the faults after it (none: the whole suite).

For each fault the file is changed, the build brought up to date, and ctest run; the fault is
"caught" when the build or a test fails, and "survives" when everything passes. The file is put
back as it was after each fault, and on any way out. Nothing is committed.

Usage: tools/mutants/plant_faults.py [--build DIR] [--jobs N] FAULTS...
"""
import argparse
import os
import subprocess
import sys
import time

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def read_faults(path):
    faults, tests = [], None
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.rstrip("\n")
            if not line.strip() or line.startswith("#"):
                continue
            if line.startswith("@"):
                tests = line[1:].strip() or None
                continue
            fields = line.split("\t")
            if len(fields) != 3:
                sys.exit(f"{path}:{number}: want file, old text and new text apart by tabs")
            faults.append((f"{os.path.basename(path)}:{number}", *fields, tests))
    return faults


def run(cmd, cwd):
    return subprocess.run(cmd, cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(ROOT, "build"))
    parser.add_argument("--jobs", default=str(os.cpu_count() or 2))
    parser.add_argument("lists", nargs="+")
    args = parser.parse_args()

    faults = [f for path in args.lists for f in read_faults(path)]
    caught, survived = {}, []
    for where, source, old, new, tests in faults:
        path = os.path.join(ROOT, source)
        with open(path, encoding="utf-8") as f:
            original = f.read()
        if original.count(old) != 1:
            print(f"{where}: {source}: the text occurs {original.count(old)} times, not once: skipped")
            continue
        folder = source.split("/")[1] if source.startswith("src/") else source.split("/")[0]
        started = time.time()
        try:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original.replace(old, new))
            failed = run(["cmake", "--build", args.build, "-j", args.jobs], ROOT) != 0
            how = "the build" if failed else "a test"
            if not failed:
                cmd = ["ctest", "-j", args.jobs, "--timeout", "120"]
                if tests:
                    cmd += ["-R", tests]
                failed = run(cmd, args.build) != 0
        finally:
            with open(path, "w", encoding="utf-8") as f:
                f.write(original)
        total = caught.setdefault(folder, [0, 0])
        total[1] += 1
        if failed:
            total[0] += 1
        else:
            survived.append(f"{where}: {source}: {old.strip()!r} -> {new.strip()!r}")
        print(f"{where}: {'caught by ' + how if failed else 'SURVIVES'} ({time.time() - started:.0f} s)",
              flush=True)
    # The tree as it was, built again.
    run(["cmake", "--build", args.build, "-j", args.jobs], ROOT)
    print("\nsurvivors:")
    for s in survived:
        print("  " + s)
    print("\ncaught by folder:")
    for folder, (c, n) in sorted(caught.items()):
        print(f"  {folder}: {c} of {n} ({100.0 * c / n:.0f} %)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
