#!/usr/bin/env python3
"""Fails when the folders of src/ stop forming one-way layers.

Reads every #include "folder/..." line under src/ and checks that each
folder uses only the folders below it in the documented order

    win < ui < settings < document < accounts < print < options < app

(a subfolder such as document/store/ counts as its top folder), that the
resources, which sit alongside, use nothing but themselves, that cli/ is a
program of its own over the pure code (headers of the layers up to print
that include no <windows.h>) which no other folder uses, and that the
folder graph has no cycle.

The document store (document/store/) is held to itself: it includes its
own headers and the few of document/ it is built on, nothing of ui/,
resources/ or win/, so that its faults are its own and the window and the
companion each put them in their words. Only its platform/ folder, the
file operations of each platform, may include <windows.h>.
"""
import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/([^"]+)"', re.M)
WINDOWS_H = re.compile(r'^\s*#\s*include\s+<windows\.h>', re.M)
LAYERS = ["win", "ui", "settings", "document", "accounts", "print", "options", "app"]
RESOURCES = "resources"
CLI = "cli"
CLI_MAY_USE = set(LAYERS[: LAYERS.index("print") + 1])
SOURCE_SUFFIXES = (".h", ".cpp", ".rc")
STORE = "document/store/"
STORE_PLATFORM = STORE + "platform/"
STORE_MAY_USE = {"document/account_document.h"}


def folder_graph(src):
    """folder -> {used folder -> (first including file, included path)}"""
    graph = {}
    for path in sorted(src.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        folder = path.relative_to(src).parts[0]
        uses = graph.setdefault(folder, {})
        for used, rest in INCLUDE.findall(path.read_text(errors="replace")):
            if used != folder:
                uses.setdefault(used, []).append((str(path.relative_to(src.parent)), f"{used}/{rest}"))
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
                return found[found.index(found[-1]) :]
    return None


def layer_faults(folder, used, where, included, src):
    if used == CLI:
        return [f"{where}: {folder}/ includes {CLI}/, a program of its own"]
    if folder == RESOURCES or used == RESOURCES:
        return [] if folder != RESOURCES else [f"{where}: {RESOURCES}/ includes {used}/"]
    if folder == CLI:
        if used not in CLI_MAY_USE:
            return [f"{where}: {CLI}/ includes {used}/, which is above the pure code it may use"]
        header = src / included
        if header.is_file() and WINDOWS_H.search(header.read_text(errors="replace")):
            return [f"{where}: {CLI}/ includes {included}, which includes <windows.h>"]
        return []
    if folder not in LAYERS:
        return [f"{where}: {folder}/ is in no layer of the documented order"]
    if used not in LAYERS:
        return [f"{where}: {folder}/ includes {used}/, which is in no layer"]
    if LAYERS.index(used) > LAYERS.index(folder):
        return [f"{where}: {folder}/ includes {used}/, a layer above it"]
    return []


def store_faults(src):
    """Each include of document/store/ that leaves the store."""
    faults = []
    store = src / STORE
    if not store.is_dir():
        return faults
    for path in sorted(store.rglob("*")):
        if path.suffix not in SOURCE_SUFFIXES or not path.is_file():
            continue
        where = str(path.relative_to(src.parent))
        text = path.read_text(errors="replace")
        for used, rest in INCLUDE.findall(text):
            included = f"{used}/{rest}"
            above = used in LAYERS and LAYERS.index(used) > LAYERS.index("document")
            if above:
                continue  # the layer order reports it
            if not included.startswith(STORE) and included not in STORE_MAY_USE:
                faults.append(f"{where}: the store includes {included}; it is held to "
                              f"{STORE} and {', '.join(sorted(STORE_MAY_USE))}, and says its "
                              f"faults as kinds for the window and the companion to word")
        inside = path.relative_to(src).as_posix()
        if WINDOWS_H.search(text) and not inside.startswith(STORE_PLATFORM):
            faults.append(f"{where}: the store includes <windows.h>; only {STORE_PLATFORM} "
                          f"touches the platform")
    return faults


def check(src):
    graph = folder_graph(src)
    faults = store_faults(src)
    for folder, uses in sorted(graph.items()):
        for used, sites in sorted(uses.items()):
            for where, included in sites:
                found = layer_faults(folder, used, where, included, src)
                faults.extend(found)
                if found and folder != CLI:
                    break  # one line per pair of folders is enough
    cycle = find_cycle(graph)
    if cycle:
        steps = [f"{a}/ -> {b}/ ({graph[a][b][0][0]})" for a, b in zip(cycle, cycle[1:])]
        faults.append("include cycle: " + "; ".join(steps))
    return faults


def main():
    src = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else "src")
    faults = check(src)
    for fault in faults:
        print(fault, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
