#!/usr/bin/env python3
"""Runs the asset generator twice into fresh folders (one job, then many at once) and checks that
both runs and the build's own pack hold the same files with the same bytes."""

import argparse
import filecmp
import subprocess
import sys
import tempfile
from pathlib import Path


def tree(root):
    return sorted(p.relative_to(root).as_posix() + ("/" if p.is_dir() else "") for p in root.rglob("*"))


def differences(a, b):
    names_a, names_b = tree(a), tree(b)
    found = [f"only in {a}: {n}" for n in sorted(set(names_a) - set(names_b))]
    found += [f"only in {b}: {n}" for n in sorted(set(names_b) - set(names_a))]
    for name in sorted(set(names_a) & set(names_b)):
        if not name.endswith("/") and not filecmp.cmp(a / name, b / name, shallow=False):
            found.append(f"bytes differ: {name}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generator", type=Path, required=True)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--pack", type=Path, required=True, help="the pack the build made")
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="salon-pack-check-") as tmp:
        runs = []
        for name, jobs in (("one", 1), ("many", 8)):
            out = Path(tmp) / name
            subprocess.run([sys.executable, "-B", str(args.generator), "--source", str(args.source),
                            "--out", str(out), "--jobs", str(jobs)], check=True)
            runs.append(out)
        found = differences(runs[0], runs[1]) + differences(runs[0], args.pack)
        if len(tree(runs[0])) < 10:
            found.append("the pack is nearly empty")
    for line in found:
        print(line, file=sys.stderr)
    print(f"{len(tree(args.pack))} entries compared, {len(found)} differences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
