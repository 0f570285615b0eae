#!/usr/bin/env python3
"""Checks the include graph between the source folders against the folders table of
ARCHITECTURE.md, so that the picture a newcomer reads is the one the build keeps.

Each `#include "engine/x/..."` or `#include "game/x/..."` in a file of folder F is an edge from F
to engine/x or game/x. The table says, for each folder, which folders it may include; through
them it may include what they may include. The check fails on:

- an include that the table does not allow (named with its file and line);
- a cycle between folders, reported with one include line for each of its edges;
- any include of game/ from engine/;
- the rules the table's prose adds: inside the engine only engine/scenario includes engine/app,
  and the game only the headers of it named in `GAME_APP_HEADERS`; engine/scenario and
  game/autopilot are included by app/ alone (the tests and benchmarks are not checked).

    include_layers_test.py [ROOT]   checks the tree at ROOT (the source tree by default)
    include_layers_test.py --self-test   checks that one planted fault of each kind is found, and
                                         nothing on a tree that keeps the rules
"""

import os
import re
import sys
import tempfile

from dependency_cycles import cycle_reports

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game)/[^/"]+)/([^"]+)"')
TOPS = ("engine", "game", "app")
SOURCE_SUFFIXES = (".h", ".cpp")
# Folders that only the binary drives: nothing of the engine or the game includes them.
APP_ONLY = ("engine/scenario", "game/autopilot")
# What the game may use of the top of the engine: opening a link, the platform's services, the
# application's quit request.
GAME_APP_HEADERS = ("link_opener.h", "platform.h", "application.h")
ROW = re.compile(r"^\|\s*`([a-z]+(?:/[a-z]+)?)/?`\s*\|.*\|\s*([^|]+?)\s*\|\s*$")


def read_table(root):
    """The folders table: [(folder, its Includes cell)] in the table's order (bottom up)."""
    with open(os.path.join(root, "ARCHITECTURE.md"), encoding="utf-8") as f:
        text = f.read()
    start = text.index("## Folders")
    end = text.index("\n## ", start + 1)
    rows = []
    for line in text[start:end].splitlines():
        match = ROW.match(line)
        if match:
            rows.append((match.group(1), match.group(2)))
    return rows


def allowed_folders(rows):
    """Each folder's directly allowed folders, read from its Includes cell. A cell names folders
    of its own top (`base`, `state`) or of another by its whole name (`engine/core`), or says `nothing`, `engine` (every folder of the engine the
    game may use), `every service above` (the engine's folders above it), `everything of the
    engine` or `everything`."""
    folders = [folder for folder, _ in rows]
    engine = [f for f in folders if f.startswith("engine/")]
    direct, problems = {}, []
    for position, (folder, cell) in enumerate(rows):
        top = folder.split("/")[0]
        allowed = set()
        for item in (part.strip() for part in cell.split(",")):
            if item in ("nothing", "nothing of the engine"):
                continue
            if item == "everything":
                allowed |= set(folders)
            elif item == "everything of the engine":
                allowed |= set(engine)
            elif item == "every service above":
                allowed |= {f for f in folders[:position] if f.startswith("engine/")}
            elif item == "engine" and top != "engine":
                allowed |= {f for f in engine if f not in APP_ONLY}
            elif "/" in item and item in folders:
                allowed.add(item)
            elif f"{top}/{item}" in folders:
                allowed.add(f"{top}/{item}")
            else:
                problems.append(f"ARCHITECTURE.md: the row of {folder} names `{item}`, which is no folder of {top}/")
        allowed.discard(folder)
        direct[folder] = allowed
    return direct, problems


def closure(direct):
    """What each folder may include, through the folders it may include."""
    reach = {}
    for folder in direct:
        seen, todo = set(), list(direct[folder])
        while todo:
            target = todo.pop()
            if target in seen:
                continue
            seen.add(target)
            todo.extend(direct.get(target, ()))
        reach[folder] = seen
    return reach


def folder_of(relative_path):
    parts = relative_path.split(os.sep)
    return parts[0] if parts[0] == "app" else "/".join(parts[:2])


def read_edges(root):
    """Maps each folder to {included folder: first "file:line: include" that makes the edge}, and
    lists every include of engine/app from the game as (header, where)."""
    edges, game_app = {}, []
    for top in TOPS:
        for directory, _, files in sorted(os.walk(os.path.join(root, top))):
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(directory, name)
                relative = os.path.relpath(path, root)
                source = folder_of(relative)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        match = INCLUDE.match(line)
                        if not match or match.group(1) == source:
                            continue
                        where = f"{relative}:{number}: {line.strip()}"
                        edges.setdefault(source, {}).setdefault(match.group(1), where)
                        if source.startswith("game/") and match.group(1) == "engine/app":
                            game_app.append((match.group(2), where))
    return edges, game_app


def rule_problems(edges, game_app):
    found = []
    for source, targets in sorted(edges.items()):
        for target, where in sorted(targets.items()):
            if source.startswith("engine/") and target.startswith("game/"):
                found.append(f"engine includes the game: {source} -> {target}\n    {where}")
            elif target in APP_ONLY and source != "app":
                found.append(f"only app/ includes {target}: {source} -> {target}\n    {where}")
            elif source.startswith("engine/") and target == "engine/app" and source != "engine/scenario":
                found.append(f"only engine/scenario includes engine/app inside the engine: {source}\n    {where}")
    for header, where in game_app:
        if header not in GAME_APP_HEADERS:
            found.append(f"the game uses only {', '.join(GAME_APP_HEADERS)} of engine/app: {header}\n    {where}")
    return found


def table_problems(edges, rows):
    direct, found = allowed_folders(rows)
    reach = closure(direct)
    for source, targets in sorted(edges.items()):
        if source not in reach:
            found.append(f"ARCHITECTURE.md's folders table has no row for {source}")
            continue
        for target, where in sorted(targets.items()):
            if target not in reach[source]:
                found.append(f"ARCHITECTURE.md does not let {source} include {target}\n    {where}")
    return found


def problems(root):
    edges, game_app = read_edges(root)
    found = cycle_reports(edges, "include cycle") + rule_problems(edges, game_app)
    # A rule above already names the edges the table would also refuse; each fault is told once.
    named = {line.split("\n    ")[-1] for line in found}
    found += [p for p in table_problems(edges, read_table(root)) if p.split("\n    ")[-1] not in named]
    return found


TABLE = """# Architecture

## Folders

| Folder | Owns | Includes |
| --- | --- | --- |
| `engine/base/` | the log | nothing of the engine |
| `engine/time/` | clocks | base |
| `engine/routine/` | routines | time, base |
| `engine/core/` | objects | base, time, routine |
| `engine/physics/` | bodies | core |
| `engine/audio/` | sound | core |
| `engine/ui/` | widgets | core |
| `engine/app/` | the top | every service above |
| `engine/scenario/` | scripts | everything of the engine |
| `game/state/` | money | engine/core, engine/app |
| `game/promo/` | house ads | engine |
| `game/ads/` | the ad manager | engine, state |
| `game/world/` | the world rules | engine, state |
| `game/autopilot/` | the autopilot | engine, world, state |
| `app/` | main | everything |

## Libraries
"""

# A tree that keeps every rule, then one planted fault of each kind with the words its report
# must hold.
GOOD = {
    "ARCHITECTURE.md": TABLE,
    "engine/base/log.h": "#pragma once\n",
    "engine/time/clock.h": '#include "engine/base/log.h"\n',
    "engine/routine/routine.h": '#include "engine/time/clock.h"\n',
    "engine/core/world.h": '#include "engine/routine/routine.h"\n',
    "engine/physics/body.h": '#include "engine/core/world.h"\n',
    "engine/audio/source.h": '#include "engine/base/log.h"\n',
    "engine/app/platform.h": '#include "engine/physics/body.h"\n#include "engine/ui/ui.h"\n',
    "engine/app/window.h": "#pragma once\n",
    "engine/ui/ui.h": '#include "engine/core/world.h"\n',
    "engine/scenario/runner.h": '#include "engine/app/window.h"\n',
    "game/state/money.h": '#include "engine/base/log.h"\n#include "engine/app/platform.h"\n',
    "game/ads/ads.h": '#include "game/state/money.h"\n',
    "game/world/player.h": '#include "game/state/money.h"\n',
    "game/autopilot/autopilot.h": '#include "game/world/player.h"\n',
    "app/main.cpp": '#include "game/autopilot/autopilot.h"\n#include "engine/scenario/runner.h"\n',
}
PLANTED = [
    ("engine/core/cycle.h", '#include "engine/physics/body.h"\n',
     "include cycle: engine/core -> engine/physics -> engine/core"),
    ("engine/ui/money.cpp", '#include "game/state/money.h"\n', "engine includes the game: engine/ui -> game/state"),
    ("engine/audio/bodies.cpp", '#include "engine/physics/body.h"\n',
     "ARCHITECTURE.md does not let engine/audio include engine/physics"),
    ("game/promo/offer.cpp", '#include "game/ads/ads.h"\n', "ARCHITECTURE.md does not let game/promo include game/ads"),
    ("game/world/scripted.cpp", '#include "engine/scenario/runner.h"\n',
     "only app/ includes engine/scenario: game/world -> engine/scenario"),
    ("game/world/drive.cpp", '#include "game/autopilot/autopilot.h"\n',
     "only app/ includes game/autopilot: game/world -> game/autopilot"),
    ("game/ads/window.cpp", '#include "engine/app/window.h"\n', "the game uses only"),
    ("engine/audio/top.cpp", '#include "engine/app/platform.h"\n',
     "only engine/scenario includes engine/app inside the engine: engine/audio"),
    ("engine/physics/rows.cpp", '#include "engine/store/store.h"\n',
     "ARCHITECTURE.md's folders table has no row for engine/store"),
]


def write_tree(root, files):
    for relative, text in files.items():
        path = os.path.join(root, relative)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)


def self_test():
    failures = []
    with tempfile.TemporaryDirectory() as root:
        write_tree(root, GOOD)
        found = problems(root)
        if found:
            failures.append(f"a tree that keeps the rules was refused: {found}")
    for relative, text, expected in PLANTED:
        with tempfile.TemporaryDirectory() as root:
            files = dict(GOOD)
            files[relative] = text
            if relative.startswith("engine/physics/rows"):
                files["engine/store/store.h"] = '#include "engine/base/log.h"\n'
            write_tree(root, files)
            found = problems(root)
        if not any(p.startswith(expected) for p in found):
            failures.append(f"the planted {relative} was not reported as '{expected}': {found}")
        elif relative not in "\n".join(found):
            failures.append(f"the report on the planted {relative} does not name its include: {found}")
    return failures


def main(argv):
    if argv[1:] == ["--self-test"]:
        failures = self_test()
    else:
        root = argv[1] if len(argv) > 1 else os.path.join(os.path.dirname(__file__), "..")
        failures = problems(root)
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
