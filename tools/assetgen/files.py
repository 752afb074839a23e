"""Files taken as they are: the committed part of the pack tree (tables, later layouts) and fonts."""

import json
import os
import shutil

from .errors import PackError


def check_table(data, where):
    """A table the game's CSV reader reads as written: UTF-8, no byte-order mark, every line ending
    in CR LF (the reader ends rows at CR only), and no row wider than its header."""
    if data.startswith(b"\xef\xbb\xbf"):
        raise PackError(f"{where}: starts with a byte-order mark")
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError as e:
        raise PackError(f"{where}: not UTF-8 ({e})")
    if not text.endswith("\r\n"):
        raise PackError(f"{where}: the last line does not end in CR LF")
    lines = text[:-2].split("\r\n")
    for number, line in enumerate(lines, 1):
        if "\r" in line or "\n" in line:
            raise PackError(f"{where}:{number}: a line end other than CR LF")
    width = len(split_row(lines[0]))
    for number, line in enumerate(lines[1:], 2):
        if line and len(split_row(line)) > width:
            raise PackError(f"{where}:{number}: more fields than the header has")


def split_row(line):
    """Fields as the game reads them: a field that opens with a double quote runs to the next one."""
    fields, i = [], 0
    while True:
        if line.startswith('"', i):
            end = line.find('"', i + 1)
            if end < 0:
                end = len(line)
            fields.append(line[i + 1:end])
            i = end + 1
            comma = line.find(",", i)
        else:
            comma = line.find(",", i)
            fields.append(line[i:] if comma < 0 else line[i:comma])
        if comma < 0:
            return fields
        i = comma + 1


def copy_committed(source, out_path, where):
    data = source.read_bytes()
    if source.suffix == ".csv":
        check_table(data, where)
    out_path.write_bytes(data)


def copy_font(source, out_path):
    if not source.is_file():
        raise PackError(f"font {source} is missing (tools/setup.sh installs fonts-wqy-microhei)")
    shutil.copyfile(source, out_path)


def link_font(first, to, out_path):
    """Another name of a font already in the pack: a relative link to its copy (first and to are pack paths)."""
    os.symlink(os.path.relpath(first, os.path.dirname(to)), out_path)


def worded_layout(source, words, where):
    """A layout with its "text" fields in one language: every text that holds a letter is looked up in
    words (the common copy's text -> this language's); one not listed is an error, so a new word cannot
    slip into the other language's game untranslated."""
    try:
        layout = json.loads(source.read_text(encoding="utf-8"))
    except ValueError as e:
        raise PackError(f"{where}: {source.name}: {e}")

    def walk(node):
        if isinstance(node, dict):
            for key, value in node.items():
                if key == "text" and isinstance(value, str) and any(c.isalpha() for c in value):
                    if value not in words:
                        raise PackError(f"{where}: {source.name} has the text {value!r} with no word for it")
                    node[key] = words[value]
                else:
                    walk(value)
        elif isinstance(node, list):
            for item in node:
                walk(item)

    walk(layout)
    return json.dumps(layout, indent=1, ensure_ascii=False) + "\n"
