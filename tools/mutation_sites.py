"""Where the mutants of one source file are, and what each makes of it.

A mutant replaces one span of the file's text. Spans are found on the code
with its comments and literals blanked, so that nothing inside a string or a
comment is changed; lines in an `#if` branch the native build never compiles
(`_WIN32` and the like) are left alone. The operators are the usual set of
mutation tools (mull, dextool, Stryker):

  relational       == != < <= > >= swapped for a neighbour
  logical          && and || swapped
  arithmetic       + - * / % swapped, unary minus dropped
  bitwise          & | ^ swapped
  shift            << and >> swapped
  compound         += -= *= /= %= <<= >>= &= |= ^= swapped
  increment        ++ and -- swapped
  literal          an integer literal (decimal, hex, suffixed) to n+1, n-1, 0
  boolean          true and false swapped
  negation-removal a ! dropped
  negation-insert  an if or while condition negated
  condition-true   an if condition made true
  condition-false  an if or while condition made false
  return-default   a returned value made {} (0, false, empty, nullptr)
  statement-delete an expression statement (a call, an assignment) deleted
  wipe-delete      the same for a call that wipes memory
  key-table        a byte of the cipher's key tables
"""
import re
from dataclasses import dataclass


@dataclass(frozen=True)
class Mutant:
    line: int  # index of the line the span starts on
    start: int  # offsets into the file's text
    end: int
    new: str
    operator: str


SWAPS = [("==", "!=", "relational"), ("!=", "==", "relational"), ("<=", "<", "relational"),
         (">=", ">", "relational"), ("&&", "||", "logical"), ("||", "&&", "logical")]
# A binary operator has a blank on each side (clang-format); a template
# bracket, a pointer or a reference does not.
SPACED = [(re.compile(r"(?<= )<(?= )"), "<=", "relational"),
          (re.compile(r"(?<= )>(?= )"), ">=", "relational"),
          (re.compile(r"(?<![+])\+(?![+=])"), "-", "arithmetic"),
          (re.compile(r"(?<![-])-(?![-=>])"), "+", "arithmetic"),
          (re.compile(r"(?<= )\*(?= )"), "/", "arithmetic"),
          (re.compile(r"(?<= )/(?= )"), "*", "arithmetic"),
          (re.compile(r"(?<= )%(?= )"), "*", "arithmetic"),
          (re.compile(r"(?<= )&(?= )"), "|", "bitwise"),
          (re.compile(r"(?<= )\|(?= )"), "&", "bitwise"),
          (re.compile(r"(?<= )\^(?= )"), "|", "bitwise"),
          (re.compile(r"(?<= )<<(?= )"), ">>", "shift"),
          (re.compile(r"(?<= )>>(?= )"), "<<", "shift"),
          (re.compile(r"\+="), "-=", "compound"), (re.compile(r"-="), "+=", "compound"),
          (re.compile(r"\*="), "/=", "compound"), (re.compile(r"(?<![/])/="), "*=", "compound"),
          (re.compile(r"%="), "*=", "compound"), (re.compile(r"<<="), ">>=", "compound"),
          (re.compile(r">>="), "<<=", "compound"), (re.compile(r"(?<![&])&="), "|=", "compound"),
          (re.compile(r"(?<![|])\|="), "&=", "compound"), (re.compile(r"\^="), "|=", "compound"),
          (re.compile(r"\+\+"), "--", "increment"), (re.compile(r"--"), "++", "increment"),
          (re.compile(r"\btrue\b"), "false", "boolean"),
          (re.compile(r"\bfalse\b"), "true", "boolean")]
INTEGER = re.compile(r"(?<![\w.'])(0[xX][0-9A-Fa-f]+|\d+)([uUlLzZ]*)(?![\w.'])")
HEX_BYTE = re.compile(r"0x([0-9A-F]{2})(?=,)")
NOT = re.compile(r"!(?!=)")
CONDITION = re.compile(r"\b(if|while)\s*\(")
WIPE = re.compile(r"\b(WipeMemory|WipeSecret|Clear|explicit_bzero|SecureZeroMemory)\s*\("
                  r"|\bmemset\s*\([^,]+,\s*0\s*,")
# An expression statement: a call (names joined by :: . -> or an index, the
# bracket right after the name), an assignment to such a name, or ++ / --.
LVALUE = r"\**[A-Za-z_][\w:]*(?:(?:\.|->)[A-Za-z_]\w*|\[[^\]]*\]|\(\))*"
CALL = re.compile(r"(?:\(void\)\s*)?" + LVALUE + r"(?:<[^;]*>)?\(")
ASSIGN = re.compile(LVALUE + r" (?:[-+*/%&|^]|<<|>>)?= ")
STEP = re.compile(r"(?:\+\+|--)" + LVALUE + r"$|" + LVALUE + r"(?:\+\+|--)$")
KEYWORDS = re.compile(r"(return|break|continue|goto|using|typedef|throw|delete|co_\w+)\b")
# Branches the native build never compiles.
WINDOWS_ONLY = re.compile(r"#\s*(ifdef\s+(_WIN32|_MSC_VER|COFFERLY_CLI_NO_IMPORT)\b"
                          r"|if\s+defined\s*\(?\s*_WIN32\b)")
NATIVE_ONLY = re.compile(r"#\s*(ifndef\s+(_WIN32|_MSC_VER|COFFERLY_CLI_NO_IMPORT)\b"
                         r"|if\s+!\s*defined\s*\(?\s*_WIN32\b)")


def blank_code(text):
    """The text with comments and literals blanked, newlines and length kept."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            out.append(" " * (j - i))
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c == 'R' and text.startswith('R"', i) and (i == 0 or not text[i - 1].isalnum()):
            open_end = text.find("(", i)
            delimiter = ")" + text[i + 2:open_end] + '"'
            j = text.find(delimiter, open_end)
            j = n if j < 0 else j + len(delimiter)
            out.append(re.sub(r"[^\n]", " ", text[i:j]))
            i = j
        elif c in "\"'" and not (c == "'" and i > 0 and text[i - 1].isalnum()):
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            j = min(j + 1, n)
            out.append(" " * (j - i))
            i = j
        else:
            out.append(c)
            i += 1
    return "".join(out)


def skipped_lines(lines):
    """Lines that are no code of the native build: directives, static
    asserts and the branches only another platform compiles."""
    skipped, stack = set(), []  # stack of "dead" flags per open #if
    for n, line in enumerate(lines):
        stripped = line.strip()
        if stripped.startswith("#"):
            skipped.add(n)
            if re.match(r"#\s*if", stripped):
                stack.append(bool(WINDOWS_ONLY.match(stripped)) or (
                    "other" if NATIVE_ONLY.match(stripped) else False))
            elif re.match(r"#\s*(else|elif)", stripped) and stack:
                top = stack[-1]
                stack[-1] = "other" if top is True else (True if top == "other" else False)
            elif re.match(r"#\s*endif", stripped) and stack:
                stack.pop()
            continue
        if any(flag is True for flag in stack) or stripped.startswith("static_assert"):
            skipped.add(n)
    return skipped


def closing(code, open_at):
    """Index of the bracket closing the one at open_at, or -1."""
    depth = 0
    for i in range(open_at, len(code)):
        if code[i] == "(":
            depth += 1
        elif code[i] == ")":
            depth -= 1
            if depth == 0:
                return i
    return -1


def statements(code):
    """(start, end) of each statement, end just past its ';', found after
    each ';', '{' or '}' and after the head of an if, while, for, else,
    case or default (so that a body without braces is one too)."""
    found, starts = [], [0]
    depth = 0
    for i, c in enumerate(code):
        if c == "(":
            depth += 1
        elif c == ")":
            depth -= 1
        elif c in ";{}":
            starts.append(i + 1)
    seen = set()
    while starts:
        s = starts.pop()
        while s < len(code) and code[s].isspace():
            s += 1
        if s in seen or s >= len(code):
            continue
        seen.add(s)
        head = re.match(r"(if|while|for|switch)\s*(?:constexpr\s*)?\(", code[s:])
        if head:
            close = closing(code, s + head.end() - 1)
            if close > 0:
                starts.append(close + 1)
            continue
        head = re.match(r"else\b|do\b|case\b[^;{}?]*?(?<!:):(?!:)|default\s*:", code[s:])
        if head:
            starts.append(s + head.end())
            continue
        depth, j = 0, s
        while j < len(code):
            c = code[j]
            if c in "([":
                depth += 1
            elif c in ")]":
                depth -= 1
                if depth < 0:
                    break
            elif depth == 0 and c in "{}":
                break
            elif depth == 0 and c == ";":
                found.append((s, j + 1))
                break
            j += 1
    return sorted(found)


def line_of(text, offset, starts):
    lo, hi = 0, len(starts) - 1
    while lo < hi:
        mid = (lo + hi + 1) // 2
        if starts[mid] <= offset:
            lo = mid
        else:
            hi = mid - 1
    return lo


def streamed(line):
    """A line of stream output, where >> for << only fails to build."""
    return '"' in line or "'" in line or line.strip().startswith("<<") or "std::" in line


def keep_lines(original, new):
    """new, with as many line breaks as the text it replaces."""
    return new + "\n" * original.count("\n")


def literal_mutants(text, m):
    digits, suffix = m.group(1), m.group(2)
    value = int(digits, 16) if digits[:2].lower() == "0x" else int(digits, 10)
    if digits[:2].lower() != "0x" and len(digits) > 1 and digits[0] == "0":
        return []  # octal: none in the sources
    out = []
    for v in sorted({value + 1, value - 1, 0} - {value}):
        if v < 0:
            continue
        if digits[:2].lower() == "0x":
            width = len(digits) - 2
            spelled = digits[:2] + (f"{v:0{width}X}" if digits[2:].upper() == digits[2:]
                                    else f"{v:0{width}x}")
        else:
            spelled = str(v)
        out.append(spelled + suffix)
    return out


def sites(text, name):
    """Every Mutant of one file's text, each distinct file text once."""
    lines = text.split("\n")
    starts, offset = [], 0
    for line in lines:
        starts.append(offset)
        offset += len(line) + 1
    skipped = skipped_lines(lines)
    code = blank_code(text)
    found = []

    def add(start, end, new, operator):
        n = line_of(text, start, starts)
        if n not in skipped:
            found.append(Mutant(n, start, end, new, operator))

    if name == "cipher_keys.cpp":
        for n, line in enumerate(lines):
            if n in skipped:
                continue
            for m in HEX_BYTE.finditer(line):
                value = (int(m.group(1), 16) + 1) % 256
                add(starts[n] + m.start(), starts[n] + m.end(), "0x%02X" % value, "key-table")
            stripped = line.strip()
            if stripped.startswith('"') and len(stripped) > 4:
                col = line.index('"') + 2
                add(starts[n] + col, starts[n] + col + 1, "a" if line[col] != "a" else "b",
                    "key-table")
        return lines, found

    for old, new, operator in SWAPS:
        for m in re.finditer(re.escape(old), code):
            add(m.start(), m.end(), new, operator)
    for pattern, new, operator in SPACED:
        for m in pattern.finditer(code):
            if operator == "shift" and streamed(lines[line_of(text, m.start(), starts)]):
                continue
            add(m.start(), m.end(), new, operator)
    for m in INTEGER.finditer(code):
        for spelled in literal_mutants(text, m):
            add(m.start(), m.end(), spelled, "literal")
    for m in NOT.finditer(code):
        add(m.start(), m.end(), "", "negation-removal")
    for m in CONDITION.finditer(code):
        open_at = m.end() - 1
        close = closing(code, open_at)
        inner = code[open_at + 1:close]
        if close < 0 or ";" in inner or inner.strip() in ("true", "false") or \
                re.match(r"\s*constexpr\b", code[m.end(1):open_at]):
            continue
        original = text[open_at + 1:close]
        add(open_at + 1, close, "!(" + original + ")", "negation-insert")
        add(open_at + 1, close, keep_lines(original, "false"), "condition-false")
        if m.group(1) == "if":  # a loop made endless only hangs
            add(open_at + 1, close, keep_lines(original, "true"), "condition-true")
    for s, e in statements(code):
        body = " ".join(code[s:e - 1].split())
        original = text[s:e]
        ret = re.match(r"return\s+", code[s:e])
        if ret:
            value = body[len("return"):].strip()
            if value not in ("{}", "0", "false", "nullptr", "true", "0u"):
                add(s + ret.end(), e - 1, keep_lines(text[s + ret.end():e - 1], "{}"),
                    "return-default")
            continue
        if KEYWORDS.match(body):
            continue
        if CALL.match(body) and closing(body, CALL.match(body).end() - 1) == len(body) - 1 or \
                ASSIGN.match(body) or STEP.match(body):
            operator = "wipe-delete" if WIPE.search(body) else "statement-delete"
            add(s, e, keep_lines(original, ";"), operator)

    unique, seen = [], set()
    for m in found:
        key = (m.start, m.end, m.new)
        if key not in seen and text[m.start:m.end] != m.new:
            seen.add(key)
            unique.append(m)
    unique.sort(key=lambda m: (m.line, m.start, m.new))
    return lines, unique


def apply(text, mutant):
    return text[:mutant.start] + mutant.new + text[mutant.end:]


def after_line(text, mutant):
    """The mutant's first line as the mutant makes it, without indentation."""
    mutated = apply(text, mutant)
    return mutated.split("\n")[mutant.line].strip()
