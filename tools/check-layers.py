#!/usr/bin/env python3
"""Fails when the folders of src/ stop forming one-way layers.

Reads every #include "folder/..." line under src/ and checks that the
folder graph has no cycle, that nothing includes app/ (the top), that
ui/ uses only the base and the resources, and that the base (win/) uses
no subsystem at all.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.M)
BASE = "win"
TOP = "app"
UI_MAY_USE = {BASE, "ui", "resources"}


def folder_graph(src):
    graph = {}
    for path in src.rglob("*"):
        if path.suffix not in (".h", ".cpp", ".rc") or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        uses = graph.setdefault(folder, {})
        for used in INCLUDE.findall(path.read_text(errors="replace")):
            if used != folder:
                uses.setdefault(used, str(path.relative_to(src.parent)))
    return graph


def find_cycle(graph):
    state = {}

    def visit(node, trail):
        state[node] = "open"
        for nxt in graph.get(node, {}):
            if state.get(nxt) == "open":
                return trail + [node, nxt]
            if nxt not in state:
                found = visit(nxt, trail + [node])
                if found:
                    return found
        state[node] = "done"
        return None

    for node in sorted(graph):
        if node not in state:
            found = visit(node, [])
            if found:
                return found[found.index(found[-1]):]
    return None


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    graph = folder_graph(src)
    faults = []
    for folder, uses in sorted(graph.items()):
        for used, where in sorted(uses.items()):
            if used == TOP and folder != TOP:
                faults.append(f"{where}: {folder}/ includes {TOP}/, the top layer")
            if folder == "ui" and used not in UI_MAY_USE:
                faults.append(f"{where}: ui/ includes {used}/")
            if folder == BASE:
                faults.append(f"{where}: the base {BASE}/ includes {used}/")
    cycle = find_cycle(graph)
    if cycle:
        steps = [f"{a}/ -> {b}/ ({graph[a][b]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("include cycle: " + "; ".join(steps))
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
