"""Pictures: an SVG drawing, filled in with its parameters, rendered to PNG by rsvg-convert (and, for the
pictures the game names ".jpg", encoded to JPEG by Pillow)."""

import io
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


# Backgrounds: stripes and soft shapes keep well at this quality, about the size of their PNG.
JPEG_QUALITY = 90


def render_jpeg(svg_text, size, out_path):
    """The drawing as JPEG bytes, for a picture the game asks for as ".jpg". JPEG keeps no transparency,
    so a drawing with clear pixels is an error rather than a picture on black."""
    try:
        from PIL import Image
    except ImportError:
        raise PackError("python3-pil is not installed (tools/setup.sh installs it)")
    png = render_png(svg_text, size, out_path)
    with Image.open(io.BytesIO(png)) as picture:
        if "A" in picture.getbands() and picture.getchannel("A").getextrema()[0] < 255:
            raise PackError(f"{out_path}: a .jpg picture must cover its whole canvas (JPEG has no transparency)")
        out = io.BytesIO()
        # Pillow writes no time stamp: the same drawing gives the same bytes.
        picture.convert("RGB").save(out, "JPEG", quality=JPEG_QUALITY, optimize=True)
    out_path.write_bytes(out.getvalue())
