#!/usr/bin/env python3
"""Checks the include graph between the source folders: no two folders of engine/ and game/ may
include each other, however long the way round, engine/ includes nothing of game/, and the folders
that only the binary drives (the autopilot) are included by app/ alone.

Each `#include "engine/x/..."` or `#include "game/x/..."` in a file of folder F is an edge from F
to engine/x or game/x. A cycle is reported with one include line for each of its edges, so the
message says which file to change.

    include_layers_test.py [ROOT]   checks the tree at ROOT (the source tree by default)
    include_layers_test.py --self-test   checks that a planted cycle and a planted upward include
                                         are found
"""

import os
import re
import sys
import tempfile

INCLUDE = re.compile(r'^\s*#\s*include\s+"((?:engine|game)/[^/"]+)/[^"]+"')
TOPS = ("engine", "game", "app")
SOURCE_SUFFIXES = (".h", ".cpp")
# Folders that nothing of the engine or the game may include: only app/ (and the tests) use them.
APP_ONLY = ("game/autopilot",)


def folder_of(relative_path):
    parts = relative_path.split(os.sep)
    return parts[0] if parts[0] == "app" else "/".join(parts[:2])


def read_edges(root):
    """Maps each folder to {included folder: first "file:line: include" that makes the edge}."""
    edges = {}
    for top in TOPS:
        for directory, _, files in os.walk(os.path.join(root, top)):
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
    return edges


def find_cycles(edges):
    """The strongly connected components with more than one folder (Tarjan), each as one cycle
    through it: a list of folders, the first repeated at the end."""
    index, low, stack, on_stack, components = {}, {}, [], set(), []

    def visit(node):
        index[node] = low[node] = len(index)
        stack.append(node)
        on_stack.add(node)
        for target in edges.get(node, {}):
            if target not in index:
                visit(target)
                low[node] = min(low[node], low[target])
            elif target in on_stack:
                low[node] = min(low[node], index[target])
        if low[node] == index[node]:
            component = []
            while True:
                top = stack.pop()
                on_stack.discard(top)
                component.append(top)
                if top == node:
                    break
            if len(component) > 1:
                components.append(set(component))

    nodes = set(edges) | {t for targets in edges.values() for t in targets}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return [cycle_through(component, edges) for component in components]


def cycle_through(component, edges):
    """A shortest way from the component's first folder back to itself, inside the component."""
    start = min(component)
    previous = {start: None}
    queue = [start]
    while queue:
        node = queue.pop(0)
        for target in sorted(edges.get(node, {})):
            if target not in component:
                continue
            if target == start:
                path = [node]
                while previous[path[-1]] is not None:
                    path.append(previous[path[-1]])
                return list(reversed(path)) + [start]
            if target not in previous:
                previous[target] = node
                queue.append(target)
    return [start, start]


def problems(root):
    edges = read_edges(root)
    found = []
    for cycle in find_cycles(edges):
        lines = [f"include cycle: {' -> '.join(cycle)}"]
        for source, target in zip(cycle, cycle[1:]):
            lines.append(f"    {edges[source][target]}")
        found.append("\n".join(lines))
    for source, targets in sorted(edges.items()):
        if not source.startswith("engine/"):
            continue
        for target, where in sorted(targets.items()):
            if target.startswith("game/"):
                found.append(f"engine includes the game: {source} -> {target}\n    {where}")
    for source, targets in sorted(edges.items()):
        for target, where in sorted(targets.items()):
            if target in APP_ONLY and source != "app":
                found.append(f"only app/ includes {target}: {source} -> {target}\n    {where}")
    return found


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def self_test():
    with tempfile.TemporaryDirectory() as root:
        write(root, "engine/base/log.h", "#pragma once\n")
        write(root, "engine/core/world.h", '#include "engine/base/log.h"\n#include "engine/time/clock.h"\n')
        write(root, "engine/time/clock.cpp", '#include "engine/routine/routine.h"\n')
        write(root, "engine/routine/routine.cpp", '#include "engine/core/world.h"\n')
        write(root, "engine/ui/widgets.cpp", '#include "game/state/money.h"\n')
        write(root, "game/state/money.h", '#include "engine/base/log.h"\n')
        write(root, "game/autopilot/autopilot.h", '#include "game/state/money.h"\n')
        write(root, "game/world/player.cpp", '#include "game/autopilot/autopilot.h"\n')
        write(root, "app/main.cpp", '#include "game/autopilot/autopilot.h"\n')
        found = problems(root)
    expected_cycle = "include cycle: engine/core -> engine/time -> engine/routine -> engine/core"
    failures = []
    if not any(p.startswith(expected_cycle) for p in found):
        failures.append(f"the planted three-folder cycle was not named: {found}")
    if not any("engine/routine/routine.cpp:1:" in p for p in found):
        failures.append("the cycle's report does not name the include that closes it")
    if not any(p.startswith("engine includes the game: engine/ui -> game/state") for p in found):
        failures.append(f"the planted include of the game from the engine was not found: {found}")
    if not any(p.startswith("only app/ includes game/autopilot: game/world -> game/autopilot") for p in found):
        failures.append(f"the planted include of the autopilot from the game was not found: {found}")
    if len(found) != 3:
        failures.append(f"expected exactly three problems, got {len(found)}: {found}")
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
