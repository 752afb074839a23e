"""Pictures: an SVG drawing, filled in with its parameters, rendered to PNG by rsvg-convert."""

import string
from xml.sax.saxutils import escape

from .errors import PackError
from .run import run_tool
from .trim import trim_centred


def fill_drawing(svg_text, params, where):
    """The drawing with every $name replaced by its parameter (XML-escaped); a missing one is an error."""
    try:
        return string.Template(svg_text).substitute({k: escape(str(v)) for k, v in params.items()})
    except (KeyError, ValueError) as e:
        raise PackError(f"{where}: drawing parameter {e} is not given")


def render_png(svg_text, size, what):
    """The drawing as PNG bytes of exactly size (width, height) pixels; its viewBox scales to fit."""
    width, height = size
    png = run_tool(["rsvg-convert", "--format", "png", "--width", str(width), "--height", str(height)],
                   stdin_bytes=svg_text.encode("utf-8"))
    if not png.startswith(b"\x89PNG"):
        raise PackError(f"rsvg-convert gave no PNG for {what}")
    return png


def render_picture(svg_text, size, out_path, trim=None):
    """Writes the drawing at size; trim "centred" cuts its clear margins evenly from opposite sides."""
    png = render_png(svg_text, size, out_path)
    if trim == "centred":
        png = trim_centred(png, out_path.name)
    out_path.write_bytes(png)
