#!/usr/bin/env python3
"""Builds the game's asset pack from the committed sources under assets/.

    tools/make_assets.py --out build/app/assets [--source assets] [--jobs N] [--slice K/N]

The pack is made in a staging folder beside --out and then put in its place, so a failed run leaves
the previous pack untouched. The same sources always give the same bytes.
"""

import argparse
import os
import shutil
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))

from assetgen.errors import PackError  # noqa: E402
from assetgen.plan import ROOTS, SUBFOLDERS, make_plan  # noqa: E402

# Marks a folder as a pack this tool made, so replacing it never deletes anything else.
MARKER = ".salon-asset-pack"


def parse_slice(text):
    """"K/N": every N-th file of the plan from the K-th (from 0)."""
    try:
        k, n = (int(part) for part in text.split("/"))
    except ValueError:
        raise argparse.ArgumentTypeError(f"{text!r} is not K/N")
    if n < 1 or not 0 <= k < n:
        raise argparse.ArgumentTypeError(f"{text!r}: K/N needs 0 <= K < N")
    return k, n


def build(source_dir, out_dir, jobs_count, part=(0, 1)):
    if out_dir.exists() and not (out_dir / MARKER).exists() and any(out_dir.iterdir()):
        raise PackError(f"{out_dir} holds files this tool did not make; not replacing it")
    jobs = make_plan(source_dir)[part[0]::part[1]]
    staging = out_dir.with_name(out_dir.name + ".staging")
    if staging.exists():
        shutil.rmtree(staging)
    staging.mkdir(parents=True)
    for root in ROOTS:
        for sub in SUBFOLDERS:
            (staging / root / sub).mkdir(parents=True, exist_ok=True)

    def make(job):
        out = staging / job.to
        out.parent.mkdir(parents=True, exist_ok=True)
        with tempfile.TemporaryDirectory(prefix="salon-asset-") as tmp:
            try:
                job.make(out, Path(tmp))
            except (KeyError, TypeError, ValueError) as e:
                raise PackError(f"{job.to} ({job.where}): bad recipe value {e}")

    try:
        with ThreadPoolExecutor(max_workers=jobs_count) as pool:
            # list() re-raises the first job's error here.
            list(pool.map(make, jobs))
    except BaseException:
        shutil.rmtree(staging, ignore_errors=True)
        raise
    (staging / MARKER).write_text("made by tools/make_assets.py from assets/\n")

    if out_dir.exists():
        shutil.rmtree(out_dir)
    staging.rename(out_dir)
    return len(jobs)


def main():
    here = Path(__file__).resolve().parent
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--source", type=Path, default=here.parent / "assets")
    parser.add_argument("--out", type=Path, required=True)
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 2)
    parser.add_argument("--stamp", type=Path, help="file touched after a successful run (for the build)")
    parser.add_argument("--slice", type=parse_slice, default=(0, 1), metavar="K/N",
                        help="make only every N-th file of the plan, from the K-th (from 0): a part of the pack, "
                             "so that a check of a whole run can be split")
    args = parser.parse_args()
    started = time.monotonic()
    try:
        count = build(args.source.resolve(), args.out.resolve(), max(1, args.jobs), args.slice)
    except (PackError, OSError) as e:
        print(f"make_assets: {e}", file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.write_text(f"{count} files\n")
    print(f"make_assets: {count} files in {args.out} ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
