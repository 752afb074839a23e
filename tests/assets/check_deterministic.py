#!/usr/bin/env python3
"""Runs the asset generator into a fresh folder with the given number of jobs and checks that it holds
the same files with the same bytes as the build's own pack. CTest runs it with one job and with many at
once, side by side: both runs equal to the pack are equal to each other."""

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
    parser.add_argument("--jobs", type=int, required=True)
    args = parser.parse_args()
    with tempfile.TemporaryDirectory(prefix="salon-pack-check-") as tmp:
        out = Path(tmp) / "pack"
        subprocess.run([sys.executable, "-B", str(args.generator), "--source", str(args.source),
                        "--out", str(out), "--jobs", str(args.jobs)], check=True)
        found = differences(out, args.pack)
        if len(tree(out)) < 10:
            found.append("the pack is nearly empty")
    for line in found:
        print(line, file=sys.stderr)
    print(f"{len(tree(args.pack))} entries compared, {len(found)} differences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
