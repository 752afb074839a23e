"""Trimming: a rendered picture cut down to what it shows, for pictures the game always draws centred on
their place (armature skins), so that cutting the same width from both sides keeps every drawn pixel
where it was and only the dead pixels go.

Pixels are decoded by libpng (the engine's own PNG library) and written back unchanged, row for row."""

import ctypes
import ctypes.util
import struct
import zlib

from .errors import PackError

# How a picture may be trimmed: "centred" cuts the same amount from left and right, and from top and bottom.
TRIMS = ("centred",)
# Clear texels kept round what is drawn, so that linear filtering at the edge reads clear texels as before.
BORDER = 1

_PNG_IMAGE_VERSION = 1
_PNG_FORMAT_RGBA = 3


class _PngImage(ctypes.Structure):
    """libpng's simplified-API image (png.h, png_image)."""
    _fields_ = [("opaque", ctypes.c_void_p), ("version", ctypes.c_uint32), ("width", ctypes.c_uint32),
                ("height", ctypes.c_uint32), ("format", ctypes.c_uint32), ("flags", ctypes.c_uint32),
                ("colormap_entries", ctypes.c_uint32), ("warning_or_error", ctypes.c_uint32),
                ("message", ctypes.c_char * 64)]


_libpng = None


def _png_library():
    global _libpng
    if _libpng is None:
        name = ctypes.util.find_library("png16") or "libpng16.so.16"
        try:
            lib = ctypes.CDLL(name)
        except OSError:
            raise PackError(f"{name} is missing (tools/setup.sh installs libpng-dev)")
        lib.png_image_begin_read_from_memory.argtypes = [ctypes.POINTER(_PngImage), ctypes.c_char_p, ctypes.c_size_t]
        lib.png_image_finish_read.argtypes = [ctypes.POINTER(_PngImage), ctypes.c_void_p, ctypes.c_void_p,
                                              ctypes.c_int32, ctypes.c_void_p]
        lib.png_image_free.argtypes = [ctypes.POINTER(_PngImage)]
        _libpng = lib
    return _libpng


def decode_rgba(png, what):
    """(width, height, pixels): 8-bit RGBA rows, top row first, as the file holds them."""
    lib = _png_library()
    image = _PngImage(version=_PNG_IMAGE_VERSION)
    if not lib.png_image_begin_read_from_memory(ctypes.byref(image), png, len(png)):
        raise PackError(f"{what}: not a PNG libpng reads ({image.message.decode(errors='replace')})")
    image.format = _PNG_FORMAT_RGBA
    pixels = ctypes.create_string_buffer(image.width * image.height * 4)
    if not lib.png_image_finish_read(ctypes.byref(image), None, pixels, 0, None):
        lib.png_image_free(ctypes.byref(image))
        raise PackError(f"{what}: libpng could not decode it ({image.message.decode(errors='replace')})")
    return image.width, image.height, pixels.raw


def encode_rgba(width, height, pixels):
    """A plain 8-bit RGBA PNG (no filters, no other chunks): the same pixels always give the same bytes."""
    stride = width * 4
    rows = b"".join(b"\0" + pixels[y * stride:(y + 1) * stride] for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def drawn_box(width, height, pixels):
    """(left, top, right, bottom) of the texels with any alpha, right and bottom exclusive; None when clear."""
    alpha = pixels[3::4]
    clear_row = bytes(width)
    rows = [y for y in range(height) if alpha[y * width:(y + 1) * width] != clear_row]
    if not rows:
        return None
    left, right = width, 0
    for y in rows:
        row = alpha[y * width:(y + 1) * width]
        left = min(left, width - len(row.lstrip(b"\0")))
        right = max(right, len(row.rstrip(b"\0")))
    return left, rows[0], right, rows[-1] + 1


def centred_cut(width, height, box):
    """(x, y) texels to cut from each side: as much as both opposite margins have, less the border. A clear
    picture keeps its centre: 1 texel a side when its size is odd, 2 when even."""
    if box is None:
        return (width - (2 - width % 2)) // 2, (height - (2 - height % 2)) // 2
    left, top, right, bottom = box
    cut_x = max(0, min(left, width - right) - BORDER)
    cut_y = max(0, min(top, height - bottom) - BORDER)
    return cut_x, cut_y


def trim_centred(png, what):
    """The picture with its clear margins cut evenly from opposite sides; the PNG as it was when nothing goes."""
    width, height, pixels = decode_rgba(png, what)
    cut_x, cut_y = centred_cut(width, height, drawn_box(width, height, pixels))
    if cut_x == 0 and cut_y == 0:
        return png
    stride = width * 4
    kept_w, kept_h = width - 2 * cut_x, height - 2 * cut_y
    rows = [pixels[y * stride + cut_x * 4:y * stride + (cut_x + kept_w) * 4] for y in range(cut_y, cut_y + kept_h)]
    return encode_rgba(kept_w, kept_h, b"".join(rows))
