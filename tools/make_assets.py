#!/usr/bin/env python3
"""Builds the game's asset pack from the committed sources under assets/.

    tools/make_assets.py --out build/app/assets [--source assets] [--jobs N]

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


def build(source_dir, out_dir, jobs_count):
    if out_dir.exists() and not (out_dir / MARKER).exists() and any(out_dir.iterdir()):
        raise PackError(f"{out_dir} holds files this tool did not make; not replacing it")
    jobs = make_plan(source_dir)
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
    args = parser.parse_args()
    started = time.monotonic()
    try:
        count = build(args.source.resolve(), args.out.resolve(), max(1, args.jobs))
    except (PackError, OSError) as e:
        print(f"make_assets: {e}", file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.write_text(f"{count} files\n")
    print(f"make_assets: {count} files in {args.out} ({time.monotonic() - started:.1f} s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
