"""The plan: every file of the pack with the step that makes it, read from the committed tree
(assets/<root>/...) and the recipes (assets/recipes/*.json)."""

import json
from pathlib import Path, PurePosixPath

from . import files, pictures, sheets, sounds
from .errors import PackError
from .trim import TRIMS

# The asset root's folders, in the order the search paths try them (language copies first).
ROOTS = ("res-normal-en", "res-normal-zh", "res-normal", "fonts")
LANGUAGES = ("en", "zh")
# Where the game looks below each root; made even when empty so the layout reads as the game sees it.
SUBFOLDERS = ("csbFile", "content", "miniGame")


class Job:
    def __init__(self, to, where, make):
        self.to = to          # path inside the pack, "/" separated
        self.where = where    # the source that asked for it, for messages
        self.make = make      # make(out_path, tmp_dir)


def pack_path(text, where):
    """A checked path inside the pack: relative, no "..", under one of the roots."""
    path = PurePosixPath(text)
    if path.is_absolute() or ".." in path.parts or len(path.parts) < 2 or path.parts[0] not in ROOTS:
        raise PackError(f"{where}: {text!r} is not a path below one of {', '.join(ROOTS)}")
    return str(path)


def _committed_jobs(source_dir):
    jobs = []
    for root in ROOTS:
        base = source_dir / root
        if not base.is_dir():
            continue
        for f in sorted(p for p in base.rglob("*") if p.is_file()):
            rel = f.relative_to(source_dir).as_posix()
            jobs.append(Job(rel, rel, lambda out, tmp, f=f, rel=rel: files.copy_committed(f, out, rel)))
    return jobs


def _picture_jobs(recipe, where, source_dir):
    drawing = source_dir / "drawings" / recipe["drawing"]
    if not drawing.is_file():
        raise PackError(f"{where}: drawing {recipe['drawing']} is missing")
    size = recipe["size"]
    trim = recipe.get("trim")
    if trim is not None and trim not in TRIMS:
        raise PackError(f"{where}: {recipe['drawing']}: trim {trim!r} is not one of {', '.join(TRIMS)}")
    text = drawing.read_text(encoding="utf-8")
    jobs = []
    for to, params in sorted(recipe["to"].items()):
        svg = pictures.fill_drawing(text, params, f"{where} -> {to}")
        # The game asks for some pictures as ".jpg": those hold JPEG data (never trimmed: they cover
        # their whole canvas).
        if to.endswith(".jpg"):
            render = lambda out, tmp, svg=svg, size=size: pictures.render_jpeg(svg, size, out)
        else:
            render = lambda out, tmp, svg=svg, size=size: pictures.render_picture(svg, size, out, trim)
        jobs.append(Job(pack_path(to, where), where, render))
    return jobs


def _voice_jobs(recipe, where, voices):
    """A voice line is language-specific: one copy in each language folder, none in the common one."""
    jobs = []
    for lang in LANGUAGES:
        if lang not in recipe or lang not in voices:
            raise PackError(f"{where}: voice line {recipe['to']} has no {lang} text or voice")
        to = pack_path(f"res-normal-{lang}/{recipe['to']}", where)
        jobs.append(Job(to, where, lambda out, tmp, text=recipe[lang], voice=voices[lang]:
                        sounds.make_voice(text, voice, recipe, out, tmp)))
    return jobs


def _layout_jobs(recipe, where, source_dir):
    """A layout that carries words: one copy in each language folder, its texts in that language (the
    common copy stays for screens read without a language)."""
    source = source_dir / pack_path(recipe["from"], where)
    if not source.is_file():
        raise PackError(f"{where}: layout {recipe['from']} is missing")
    inside = PurePosixPath(recipe["from"]).relative_to("res-normal")
    jobs = []
    for lang in LANGUAGES:
        text = files.worded_layout(source, recipe[lang], where)
        to = pack_path(f"res-normal-{lang}/{inside}", where)
        jobs.append(Job(to, where, lambda out, tmp, text=text: out.write_text(text, encoding="utf-8")))
    return jobs


def _recipe_jobs(recipe_file, source_dir, fonts):
    where = recipe_file.name
    try:
        book = json.loads(recipe_file.read_text(encoding="utf-8"))
    except ValueError as e:
        raise PackError(f"{where}: {e}")
    jobs = []
    try:
        for recipe in book.get("pictures", []):
            jobs += _picture_jobs(recipe, where, source_dir)
        for recipe in book.get("sheets", []):
            jobs += sheets.plan_sheet(recipe, where, source_dir / "drawings", pack_path,
                                      lambda to, make: Job(to, where, make))
        for recipe in book.get("effects", []):
            jobs.append(Job(pack_path(recipe["to"], where), where,
                            lambda out, tmp, r=recipe: sounds.make_effect(r, out, tmp)))
        for recipe in book.get("music", []):
            jobs.append(Job(pack_path(recipe["to"], where), where,
                            lambda out, tmp, r=recipe: sounds.make_music(r, out, tmp)))
        for recipe in book.get("worded_layouts", []):
            jobs += _layout_jobs(recipe, where, source_dir)
        voices = book.get("voices", {})
        for recipe in book.get("voice_lines", []):
            jobs += _voice_jobs(recipe, where, voices)
        for recipe in book.get("fonts", []):
            font = recipe["from"]
            for to in recipe["to"]:
                to = pack_path(to, where)
                # One copy of each font file; its other names are links to that copy.
                if font in fonts:
                    jobs.append(Job(to, where, lambda out, tmp, first=fonts[font], to=to: files.link_font(first, to, out)))
                else:
                    fonts[font] = to
                    jobs.append(Job(to, where, lambda out, tmp, font=font: files.copy_font(Path(font), out)))
    except KeyError as e:
        raise PackError(f"{where}: a recipe lacks {e}")
    return jobs


def make_plan(source_dir):
    jobs = _committed_jobs(source_dir)
    recipe_dir = source_dir / "recipes"
    fonts = {}
    for recipe_file in sorted(recipe_dir.glob("*.json")) if recipe_dir.is_dir() else []:
        jobs += _recipe_jobs(recipe_file, source_dir, fonts)
    seen = {}
    for job in jobs:
        if job.to in seen:
            raise PackError(f"{job.to} is made twice: by {seen[job.to]} and by {job.where}")
        seen[job.to] = job.where
    return jobs
