"""Writes po/haulage.pot, the template of the interface's texts that the translations in po/ follow.

The texts are gathered where they are written: every Text widget of the two scenes, the scene fields
whose words a widget shows (the failed panel's reasons, the level caption's mode names), and the
texts the code composes through Translation::Of and Translation::Format. A text without a letter (a
number, an arrow) needs no translation. Run it after changing a scene or such a text in the code,
then bring each po/LANG.po up to date (msgmerge --update po/LANG.po po/haulage.pot) and translate
what is new.

    tools/make_pot.py          write the template
    tools/make_pot.py --check  fail if the committed template differs from what this writes"""

import json
import pathlib
import re
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
SCENES = ["scenes/MainMenu.json", "scenes/Playground.json"]
# The scene fields, besides a Text's Value, whose words a widget shows.
SHOWN_FIELDS = {
    "Text": ["Value"],
    "LevelCaption": ["OffroadName", "ParkingName"],
    "FailureReasonText": ["FailureZone", "Obstacle", "CargoDropped", "Fallen"],
    "FailureReason": ["Reason"],
}
CODE_FOLDERS = ["engine", "game", "app"]
CODE_TEXT = re.compile(r'Translation::(?:Of|Format)\(\s*"((?:[^"\\]|\\.)*)"')
HEADER = """# The interface texts of Haulage.
# This file is distributed under the same licence as the game.
msgid ""
msgstr ""
"Project-Id-Version: haulage\\n"
"PO-Revision-Date: YEAR-MO-DA HO:MI+ZONE\\n"
"Last-Translator: FULL NAME <EMAIL@ADDRESS>\\n"
"Language-Team: LANGUAGE <LL@li.org>\\n"
"Language: \\n"
"MIME-Version: 1.0\\n"
"Content-Type: text/plain; charset=UTF-8\\n"
"Content-Transfer-Encoding: 8bit\\n"
"""


def translatable(text):
    return any(c.isalpha() for c in text)


def scene_texts(path, found):
    def walk(node):
        if isinstance(node, dict):
            for field in SHOWN_FIELDS.get(node.get("type"), []):
                value = node.get(field)
                if isinstance(value, str) and translatable(value):
                    found.setdefault(value, set()).add(path)
            for value in node.values():
                walk(value)
        elif isinstance(node, list):
            for value in node:
                walk(value)
    walk(json.loads((ROOT / path).read_text(encoding="utf-8")))


def code_texts(found):
    for folder in CODE_FOLDERS:
        for source in sorted((ROOT / folder).rglob("*.cpp")):
            for match in CODE_TEXT.finditer(source.read_text(encoding="utf-8")):
                text = re.sub(r"\\(.)", lambda m: {"n": "\n", "t": "\t"}.get(m.group(1), m.group(1)),
                              match.group(1))
                found.setdefault(text, set()).add(source.relative_to(ROOT).as_posix())


def quoted(text):
    escaped = text.replace("\\", "\\\\").replace('"', '\\"')
    lines = escaped.split("\n")
    if len(lines) == 1:
        return f'"{escaped}"'
    parts = [line + "\\n" for line in lines[:-1]] + ([lines[-1]] if lines[-1] else [])
    return '""\n' + "\n".join(f'"{part}"' for part in parts)


def template():
    found = {}
    for path in SCENES:
        scene_texts(path, found)
    code_texts(found)
    entries = [HEADER]
    for text in sorted(found):
        entries.append(f"#: {' '.join(sorted(found[text]))}\nmsgid {quoted(text)}\nmsgstr \"\"\n")
    return "\n".join(entries)


def main(argv):
    target = ROOT / "po" / "haulage.pot"
    written = template()
    if "--check" in argv:
        if not target.exists() or target.read_text(encoding="utf-8") != written:
            print(f"{target.relative_to(ROOT)} differs from what tools/make_pot.py writes: run it and commit")
            return 1
        return 0
    target.write_text(written, encoding="utf-8")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
