#!/usr/bin/env python3
"""A small mutation run over the pure sources.

Each mutant changes one operator, constant or key-table byte in one file of
a copy of the tree (build/mutation/tree, so the working tree is never
touched), rebuilds the native tests there and runs them; a mutant that
makes a test fail (or hang) is killed. Prints every survivor and the share
killed.
  tools/mutate.py [--most N] [--report FILE]
"""
import argparse
import pathlib
import re
import subprocess
import sys

SOURCE_ROOT = pathlib.Path(__file__).resolve().parent.parent
ROOT = SOURCE_ROOT / "build" / "mutation" / "tree"
BUILD = SOURCE_ROOT / "build" / "mutation" / "build"
SOURCES = [
    "src/document/cipher.cpp",
    "src/document/cipher_keys.cpp",
    "src/document/password_digest.cpp",
    "src/document/document_format.cpp",
    "src/document/file_property_texts.cpp",
    "src/win/text_ops.cpp",
    "src/win/file_paths.cpp",
    "src/app/command_line.cpp",
    "src/app/menu_state.cpp",
    "src/print/header_macros.cpp",
    "src/print/margin_text.cpp",
    "src/print/print_layout.cpp",
    "src/settings/settings_rules.cpp",
]
SWAPS = [("==", "!="), ("!=", "=="), ("<=", "<"), (">=", ">"), ("&&", "||"), ("||", "&&")]
LONE = [(re.compile(r"(?<![<>=!-])<(?![<=])"), "<="), (re.compile(r"(?<![<>=-])>(?![>=])"), ">="),
        (re.compile(r"(?<![+])\+(?![+=])"), "-"), (re.compile(r"(?<![-])-(?![-=>])"), "+")]
NUMBER = re.compile(r"(?<![\w.])(\d+)(?![\w.])")
HEX_BYTE = re.compile(r"0x([0-9A-F]{2})(?=,)")


def code_part(line):
    """The line without its comment and string literals (blanked, same length)."""
    out, i, quote = [], 0, None
    while i < len(line):
        c = line[i]
        if quote:
            out.append(" ")
            if c == "\\":
                out.append(" ")
                i += 1
            elif c == quote:
                quote = None
        elif c in "\"'":
            quote = c
            out.append(" ")
        elif line.startswith("//", i):
            break
        else:
            out.append(c)
        i += 1
    return "".join(out).ljust(len(line))


def sites(path):
    lines = path.read_text().split("\n")
    found = []
    for n, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith(("#", "//", "static_assert")):
            continue
        if path.name == "cipher_keys.cpp":
            for m in HEX_BYTE.finditer(line):
                value = (int(m.group(1), 16) + 1) % 256
                found.append((n, m.start(), m.end(), "0x%02X" % value))
            if stripped.startswith('"') and len(stripped) > 4:
                col = line.index('"') + 2
                ch = line[col]
                repl = "a" if ch != "a" else "b"
                found.append((n, col, col + 1, repl))
            continue
        code = code_part(line)
        for old, new in SWAPS:
            for m in re.finditer(re.escape(old), code):
                found.append((n, m.start(), m.end(), new))
        for pattern, new in LONE:
            for m in pattern.finditer(code):
                found.append((n, m.start(), m.end(), new))
        for m in NUMBER.finditer(code):
            found.append((n, m.start(), m.end(), str(int(m.group(1)) + 1)))
    return lines, found


def run(cmd, timeout):
    try:
        return subprocess.run(cmd, cwd=ROOT, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                              timeout=timeout).returncode
    except subprocess.TimeoutExpired:
        return "timeout"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--most", type=int, default=160)
    parser.add_argument("--report", default=None)
    args = parser.parse_args()
    import shutil
    ROOT.mkdir(parents=True, exist_ok=True)
    for part in ["CMakeLists.txt", "CMakePresets.json", "cmake", "src", "tests", "bench", "tools"]:
        source, target = SOURCE_ROOT / part, ROOT / part
        if source.is_dir():
            shutil.copytree(source, target, dirs_exist_ok=True)
        else:
            shutil.copy2(source, target)
    subprocess.run(["cmake", "-S", ".", "-B", str(BUILD), "-DCMAKE_BUILD_TYPE=Debug"], cwd=ROOT,
                   check=True, stdout=subprocess.DEVNULL)
    tests = BUILD / "tests" / "native_tests"
    if run(["cmake", "--build", str(BUILD), "--target", "native_tests", "-j8"], 600) != 0 or \
            run([str(tests)], 300) != 0:
        sys.exit("mutate: the unmutated tests do not pass")
    every = []
    for name in SOURCES:
        path = ROOT / name
        lines, found = sites(path)
        every += [(path, lines, s) for s in found]
    step = max(1, len(every) // args.most)
    chosen = every[::step][: args.most]
    killed, survivors = 0, []
    for path, lines, (n, start, end, new) in chosen:
        original = path.read_text()
        mutated = list(lines)
        mutated[n] = lines[n][:start] + new + lines[n][end:]
        path.write_text("\n".join(mutated))
        try:
            built = run(["cmake", "--build", str(BUILD), "--target", "native_tests", "-j8"], 600)
            result = "build" if built != 0 else run([str(tests), "--gtest_brief=1"], 60)
        finally:
            path.write_text(original)
        where = f"{path.relative_to(ROOT)}:{n + 1}: {lines[n].strip()}  ->  {new!r}"
        if result == 0:
            survivors.append(where)
            print("SURVIVED", where, flush=True)
        else:
            killed += 1
    run(["cmake", "--build", str(BUILD), "--target", "native_tests", "-j8"], 600)
    total = len(chosen)
    summary = f"{killed} of {total} mutants killed ({100.0 * killed / max(total, 1):.1f} %)"
    print(summary)
    if args.report:
        pathlib.Path(args.report).write_text(summary + "\n" + "".join(s + "\n" for s in survivors))


if __name__ == "__main__":
    main()
