"""Cycles in a dependency graph, for the checks that keep the sources in layers (include_layers_test,
tool_modules_test). A graph maps each node to {node it depends on: the "file:line: text" that makes
the edge}, so a report can name the line to change."""


def find_cycles(edges):
    """The strongly connected components of more than one node, or of one that depends on itself
    (Tarjan), each as one cycle through it: a list of nodes, the first repeated at the end."""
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
            if len(component) > 1 or node in edges.get(node, {}):
                components.append(set(component))

    nodes = set(edges) | {t for targets in edges.values() for t in targets}
    for node in sorted(nodes):
        if node not in index:
            visit(node)
    return [cycle_through(component, edges) for component in components]


def cycle_through(component, edges):
    """A shortest way from the component's first node back to itself, inside the component."""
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


def cycle_reports(edges, kind):
    """One report per cycle: `kind` and the way round, then the line of each of its edges."""
    found = []
    for cycle in find_cycles(edges):
        lines = [f"{kind}: {' -> '.join(cycle)}"]
        for source, target in zip(cycle, cycle[1:]):
            lines.append(f"    {edges[source][target]}")
        found.append("\n".join(lines))
    return found
