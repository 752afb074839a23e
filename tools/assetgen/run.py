"""Runs the external tools (rsvg-convert, sox, espeak-ng, lame) with their output kept for errors."""

import subprocess

from .errors import PackError


def run_tool(args, stdin_bytes=None):
    """Runs one command; a non-zero exit becomes a PackError carrying the tool's own words."""
    try:
        done = subprocess.run(args, input=stdin_bytes, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    except FileNotFoundError:
        raise PackError(f"{args[0]} is not installed (tools/setup.sh installs it)")
    if done.returncode != 0:
        words = done.stderr.decode("utf-8", "replace").strip()
        raise PackError(f"{' '.join(str(a) for a in args)} failed ({done.returncode}): {words}")
    return done.stdout
