#!/usr/bin/env python3
"""Runs the asset generator into a fresh folder with the given number of jobs and checks that it holds
the same files with the same bytes as the build's own pack. CTest runs it with many jobs at once, and
with one job in slices (--slice K/N: every N-th file of the plan, each slice a test of its own, side by
side): every run equal to the pack is equal to every other."""

import argparse
import filecmp
import os
import subprocess
import sys
import tempfile
from pathlib import Path

# The file the generator leaves in every pack it made.
MARKER = ".salon-asset-pack"


def tree(root):
    return sorted(p.relative_to(root).as_posix() + ("/" if p.is_dir() else "") for p in root.rglob("*"))


def same(a, b):
    """A link is the same when it names the same file (a slice may make a link without its file)."""
    if a.is_symlink() or b.is_symlink():
        return a.is_symlink() and b.is_symlink() and os.readlink(a) == os.readlink(b)
    return filecmp.cmp(a, b, shallow=False)


def differences(a, b, expected=None):
    """What differs between the fresh folder a and the pack b; with expected (the files a slice makes),
    the files of a are compared with those of b only."""
    names_a, names_b = tree(a), tree(b)
    if expected is not None:
        names_a = [n for n in names_a if not n.endswith("/")]
        names_b = [n for n in names_b if n in expected or n == MARKER]
    found = [f"only in {a}: {n}" for n in sorted(set(names_a) - set(names_b))]
    found += [f"only in {b}: {n}" for n in sorted(set(names_b) - set(names_a))]
    for name in sorted(set(names_a) & set(names_b)):
        if not name.endswith("/") and not same(a / name, b / name):
            found.append(f"bytes differ: {name}")
    return found


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--generator", type=Path, required=True)
    parser.add_argument("--source", type=Path, required=True)
    parser.add_argument("--pack", type=Path, required=True, help="the pack the build made")
    parser.add_argument("--jobs", type=int, required=True)
    parser.add_argument("--slice", help="K/N: the generator makes every N-th file of its plan, from the K-th")
    args = parser.parse_args()
    expected = None
    command = [sys.executable, "-B", str(args.generator), "--source", str(args.source), "--jobs", str(args.jobs)]
    if args.slice:
        # The slice's files, from the generator's own plan.
        sys.path.insert(0, str(args.generator.resolve().parent))
        from assetgen.plan import make_plan
        k, n = (int(part) for part in args.slice.split("/"))
        expected = {job.to for job in make_plan(args.source.resolve())[k::n]}
        command += ["--slice", args.slice]
    with tempfile.TemporaryDirectory(prefix="salon-pack-check-") as tmp:
        out = Path(tmp) / "pack"
        subprocess.run(command + ["--out", str(out)], check=True)
        found = differences(out, args.pack, expected)
        made = [n for n in tree(out) if not n.endswith("/")]
        if len(made) < 10:
            found.append("the pack is nearly empty")
    for line in found:
        print(line, file=sys.stderr)
    print(f"{len(made)} files compared, {len(found)} differences")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
