"""Sheets: many small drawings packed into shared page pictures, with a skeleton atlas (".atlas") and/or
a sprite-frame property list (".plist") saying where each one lies.

Packing happens when the plan is made (only the sizes are needed), so every page and text file is its
own job and the layout never depends on the order the jobs run in."""

import base64
from pathlib import PurePosixPath
from xml.sax.saxutils import escape

from . import pictures
from .errors import PackError

MAX_PAGE = 2048
# Transparent pixels between regions, so linear filtering at a region's edge never reads its neighbour.
GAP = 2


class Region:
    def __init__(self, name, svg, width, height):
        self.name = name
        self.svg = svg
        self.width = width
        self.height = height
        self.x = self.y = 0


class Page:
    def __init__(self, file_name):
        self.file_name = file_name
        self.regions = []
        self.width = self.height = 0


def _size(value, where):
    if (not isinstance(value, list) or len(value) != 2
            or not all(isinstance(n, int) and not isinstance(n, bool) and n > 0 for n in value)):
        raise PackError(f"{where}: size must be [width, height] in whole pixels, not {value!r}")
    if value[0] > MAX_PAGE - GAP or value[1] > MAX_PAGE - GAP:
        raise PackError(f"{where}: {value[0]}x{value[1]} does not fit on a {MAX_PAGE}x{MAX_PAGE} page")
    return value


def read_regions(recipe, where, drawings_dir):
    """The sheet's regions with their drawings filled in; names are unique within a sheet."""
    shared = recipe.get("params", {})
    drawings = {}
    regions, names = [], set()
    for entry in recipe["regions"]:
        name = entry["name"]
        if not isinstance(name, str) or not name or any(c in name for c in "\"\t\r\n"):
            raise PackError(f"{where}: region name {name!r} cannot be written")
        if name in names:
            raise PackError(f"{where}: region {name} is listed twice")
        names.add(name)
        file_name = entry["drawing"]
        if file_name not in drawings:
            drawing = drawings_dir / file_name
            if "/" in file_name or not drawing.is_file():
                raise PackError(f"{where}: drawing {file_name} is missing")
            drawings[file_name] = drawing.read_text(encoding="utf-8")
        width, height = _size(entry["size"], f"{where} -> {name}")
        params = dict(shared)
        params.update(entry.get("params", {}))
        regions.append(Region(name, pictures.fill_drawing(drawings[file_name], params, f"{where} -> {name}"),
                              width, height))
    if not regions:
        raise PackError(f"{where}: a sheet needs regions")
    return regions


def page_name(stem, index):
    return f"{stem}.png" if index == 0 else f"{stem}{index + 1}.png"


def folder_of(region):
    """The part of a region's name before its first "/" ("" without one)."""
    return region.name.split("/", 1)[0] if "/" in region.name else ""


def pack_by_folder(regions, stem):
    """The regions of each folder on pages of their own (folders in name order); each folder's shelves
    are as wide as packs them on the least page area. The pages are numbered on from folder to folder."""
    pages = []
    for folder in sorted({folder_of(r) for r in regions}):
        group = [r for r in regions if folder_of(r) == folder]
        widest = max(r.width for r in group) + 2 * GAP

        def area(width):
            return sum(p.width * p.height for p in pack(group, stem, len(pages), width))

        # Ties go to the wider shelves, so the choice does not depend on the order tried.
        best = min(range(widest, MAX_PAGE + 1), key=lambda w: (area(w), -w))
        pages += pack(group, stem, len(pages), best)
    return pages


def pack(regions, stem, first_page=0, shelf_width=MAX_PAGE):
    """Shelf packing: tallest first (then by name), left to right along shelves of at most shelf_width, a
    new shelf when the row is full and a new page when the page is. Page sizes are what the regions use,
    gaps included."""
    order = sorted(regions, key=lambda r: (-r.height, -r.width, r.name))
    pages = []
    page = None
    x = y = shelf = 0
    for region in order:
        if page is not None and x + region.width + GAP > shelf_width:
            x, y, shelf = 0, y + shelf, 0
        if page is None or y + region.height + GAP > MAX_PAGE:
            page = Page(page_name(stem, first_page + len(pages)))
            pages.append(page)
            x = y = shelf = 0
        region.x, region.y = x + GAP, y + GAP
        page.regions.append(region)
        x += region.width + GAP
        shelf = max(shelf, region.height + GAP)
        page.width = max(page.width, x + GAP)
        page.height = max(page.height, y + shelf + GAP)
    return pages


def render_page(page, out_path):
    """Renders every region at its size, then places the pictures on one transparent page at whole pixels
    (rsvg-convert copies them unchanged there)."""
    images = []
    for region in page.regions:
        png = pictures.render_png(region.svg, (region.width, region.height), f"{region.name} of {out_path.name}")
        data = base64.b64encode(png).decode("ascii")
        images.append(f'<image x="{region.x}" y="{region.y}" width="{region.width}" height="{region.height}" '
                      f'xlink:href="data:image/png;base64,{data}"/>')
    svg = ('<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
           f'width="{page.width}" height="{page.height}" viewBox="0 0 {page.width} {page.height}">\n'
           + "\n".join(images) + "\n</svg>\n")
    pictures.render_picture(svg, (page.width, page.height), out_path)


def _quoted(name):
    return f'"{name}"' if " " in name or not name else name


def atlas_text(pages, on_use=False):
    """The atlas of the pages; on_use has each page's picture loaded when a region of it is first drawn."""
    lines = ["salon-atlas 1", "# Made by tools/make_assets.py."]
    load = " load=onuse" if on_use else ""
    for page in pages:
        lines.append(f"page {_quoted(page.file_name)} size={page.width}x{page.height} filter=linear wrap=clamp{load}")
        for r in sorted(page.regions, key=lambda r: r.name):
            lines.append(f"region {_quoted(r.name)} at={r.x},{r.y} size={r.width}x{r.height}")
    return "\n".join(lines) + "\n"


def plist_text(page):
    """A format 2 property list: one texture, frames untrimmed and upright."""
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
           '<plist version="1.0">', "<dict>", "  <key>frames</key>", "  <dict>"]
    for r in sorted(page.regions, key=lambda r: r.name):
        out += [f"    <key>{escape(r.name)}</key>", "    <dict>",
                f"      <key>frame</key><string>{{{{{r.x},{r.y}}},{{{r.width},{r.height}}}}}</string>",
                "      <key>offset</key><string>{0,0}</string>",
                "      <key>rotated</key><false/>",
                f"      <key>sourceColorRect</key><string>{{{{0,0}},{{{r.width},{r.height}}}}}</string>",
                f"      <key>sourceSize</key><string>{{{r.width},{r.height}}}</string>",
                "    </dict>"]
    out += ["  </dict>", "  <key>metadata</key>", "  <dict>",
            "    <key>format</key><integer>2</integer>",
            f"    <key>size</key><string>{{{page.width},{page.height}}}</string>",
            f"    <key>textureFileName</key><string>{escape(page.file_name)}</string>",
            "  </dict>", "</dict>", "</plist>"]
    return "\n".join(out) + "\n"


def plan_sheet(recipe, where, drawings_dir, pack_path, make_job):
    """The jobs of one sheet: its page pictures beside the text files, then the atlas and/or plist."""
    outputs = [(kind, pack_path(recipe[kind], where)) for kind in ("atlas", "plist") if kind in recipe]
    if not outputs:
        raise PackError(f"{where}: a sheet names an \"atlas\" and/or a \"plist\" to write")
    for kind, to in outputs:
        if PurePosixPath(to).suffix != "." + kind:
            raise PackError(f"{where}: {to} should end in .{kind}")
    folders = {str(PurePosixPath(to).parent) for _, to in outputs}
    if len(folders) != 1:
        raise PackError(f"{where}: the atlas and the plist share their pages, so they sit in one folder")
    folder = folders.pop()
    stem = recipe.get("page", PurePosixPath(outputs[0][1]).stem)
    if not isinstance(stem, str) or not stem or "/" in stem or stem.startswith("."):
        raise PackError(f"{where}: page {stem!r} is not a file name")
    split = recipe.get("split")
    if split not in (None, "folders"):
        raise PackError(f"{where}: split {split!r} is not \"folders\"")
    if split and any(kind == "plist" for kind, _ in outputs):
        raise PackError(f"{where}: a plist has one texture, so its sheet cannot be split into folders")
    regions = read_regions(recipe, where, drawings_dir)
    pages = pack_by_folder(regions, stem) if split else pack(regions, stem)
    jobs = [make_job(f"{folder}/{page.file_name}", lambda out, tmp, page=page: render_page(page, out))
            for page in pages]
    for kind, to in outputs:
        if kind == "atlas":
            text = atlas_text(pages, on_use=bool(split))
        else:
            if len(pages) > 1:
                raise PackError(f"{where}: {to} has one texture, but its regions need {len(pages)} pages")
            text = plist_text(pages[0])
        jobs.append(make_job(to, lambda out, tmp, text=text: out.write_text(text, encoding="utf-8")))
    return jobs
