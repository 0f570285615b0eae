#!/usr/bin/env python3
"""Checks the Python tools under tools/ stay in layers: no two modules import each other, however
long the way round, no module imports inside a function (an import put off to dodge a loop is the
loop still), and no file runs past MAX_LINES lines.

Each `import x` or `from x import ...` of a module that is itself a file of tools/ is an edge
between the two. A loop is reported with one import line for each of its edges, so the message says
which import to move.

    tool_modules_test.py [ROOT]      checks the tools under ROOT (the source tree by default)
    tool_modules_test.py --self-test checks that a loop, an import in a function and a long file,
                                     each planted in a copy of the tools, are found
"""

import ast
import os
import shutil
import sys
import tempfile

from dependency_cycles import cycle_reports

MAX_LINES = 700
NESTING = (ast.FunctionDef, ast.AsyncFunctionDef, ast.Lambda, ast.ClassDef)


def tool_files(root):
    folder = os.path.join(root, "tools")
    return {name[:-3]: os.path.join(folder, name) for name in sorted(os.listdir(folder)) if name.endswith(".py")}


def imported_names(statement):
    if isinstance(statement, ast.Import):
        return [alias.name.split(".")[0] for alias in statement.names]
    if statement.level == 0 and statement.module:
        return [statement.module.split(".")[0]]
    return []


def nested_imports(tree):
    """The import statements that sit inside a function or a class body, however deep."""
    found = []

    def visit(node, inside):
        for child in ast.iter_child_nodes(node):
            if isinstance(child, (ast.Import, ast.ImportFrom)) and inside:
                found.append(child)
            visit(child, inside or isinstance(child, NESTING))

    visit(tree, False)
    return found


def read_tools(root):
    """Maps each tool to {imported tool: "file:line: import"}, and lists the other faults found."""
    files = tool_files(root)
    edges, found = {}, []
    for module, path in files.items():
        relative = os.path.relpath(path, root)
        with open(path, encoding="utf-8") as f:
            source = f.read()
        lines = source.splitlines()
        if len(lines) > MAX_LINES:
            found.append(f"{relative} has {len(lines)} lines, more than {MAX_LINES}: split it along its sections")
        tree = ast.parse(source, relative)
        for statement in nested_imports(tree):
            where = f"{relative}:{statement.lineno}: {lines[statement.lineno - 1].strip()}"
            found.append(f"import inside a function or class: {where}")
        for statement in ast.walk(tree):
            if not isinstance(statement, (ast.Import, ast.ImportFrom)):
                continue
            for target in imported_names(statement):
                if target in files:
                    where = f"{relative}:{statement.lineno}: {lines[statement.lineno - 1].strip()}"
                    edges.setdefault(module, {}).setdefault(target, where)
    return edges, found


def problems(root):
    edges, found = read_tools(root)
    return found + cycle_reports(edges, "import loop")


def append(root, name, text):
    with open(os.path.join(root, "tools", name), "a", encoding="utf-8") as f:
        f.write(text)


def self_test():
    source = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools")
    failures = []
    with tempfile.TemporaryDirectory() as root:
        shutil.copytree(source, os.path.join(root, "tools"), ignore=shutil.ignore_patterns("__pycache__"))
        clean = problems(root)
        if clean:
            failures.append(f"the copy of the tools has problems before any is planted: {clean}")
        # The content reaching back up to the driving scene's generator, which reads it.
        append(root, "content.py", "\nimport make_playground_scene\n")
        append(root, "scene_nodes.py", "\n\ndef late():\n    import json\n    return json\n")
        with open(os.path.join(root, "tools", "plane_geometry.py"), encoding="utf-8") as f:
            short = len(f.read().splitlines())
        append(root, "plane_geometry.py", "\n" * (MAX_LINES + 1 - short))
        found = problems(root)
    expected_loop = "import loop: content -> make_playground_scene -> content"
    if not any(p.startswith(expected_loop) for p in found):
        failures.append(f"the planted loop was not named: {found}")
    if not any(os.path.join("tools", "content.py") + ":" in p and "import make_playground_scene" in p for p in found):
        failures.append("the loop's report does not name the import that closes it")
    if not any(p.startswith("import inside a function or class: " + os.path.join("tools", "scene_nodes.py"))
               for p in found):
        failures.append(f"the planted import inside a function was not found: {found}")
    if not any(p.startswith(os.path.join("tools", "plane_geometry.py") + f" has {MAX_LINES + 1} lines") for p in found):
        failures.append(f"the planted long file was not found: {found}")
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
