#!/usr/bin/env python3
"""Lists the longest functions in the C++ sources, longest first.

    tools/longest-functions.py [--top N] [--over LINES] [FOLDER...]   (default: src)

A function's length runs from the line its declaration starts on to its closing brace. Lambdas
and local classes count towards the function around them. Initialised tables (`T name[] = {...}`)
are data, not functions, and are left out. The scan reads braces, not C++: good enough to find
what wants splitting, not a parser.
"""
import argparse
import bisect
import pathlib
import re
import sys

SOURCES = {".h", ".hpp", ".cpp", ".cc"}
SCOPE = re.compile(r"^(?:template\s*<.*>\s*)?(?:(?:inline|export)\s+)?(namespace|class|struct|union|enum|extern)\b",
                   re.DOTALL)
QUALIFIERS = r"(?:\s|const|noexcept(?:\([^)]*\))?|override|final|mutable|&|->\s*[\w:<>,*&\s]+)*"
FUNCTION = re.compile(r"\)" + QUALIFIERS + r"$", re.DOTALL)
CTOR_INIT = re.compile(r"\)\s*(?:noexcept\s*)?:(?!:)", re.DOTALL)
CONTROL = re.compile(r"^(?:if|for|while|switch|catch|do|else)\b")


def strip(text):
    """The text with comments, strings and character literals blanked, newlines kept."""
    out = []
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            j = text.find("\n", i)
            j = n if j < 0 else j
            i = j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("".join(ch if ch == "\n" else " " for ch in text[i:j]))
            i = j
        elif c == "R" and text.startswith('R"', i) and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
            k = text.find("(", i)
            delim = ")" + text[i + 2:k] + '"'
            j = text.find(delim, k)
            j = n if j < 0 else j + len(delim)
            out.append('""' + "".join(ch for ch in text[i:j] if ch == "\n"))
            i = j
        elif c in "\"'":
            # A digit separator (1'000) is not a literal.
            if c == "'" and i > 0 and text[i - 1].isalnum() and i + 1 < n and text[i + 1].isalnum() \
                    and text[i - 1].isdigit():
                out.append(" ")
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    # Preprocessor lines (with their continuations) are not declarations.
    return re.sub(r"^[ \t]*#(?:[^\n]*\\\n)*[^\n]*", lambda m: "\n" * m.group(0).count("\n"), "".join(out),
                  flags=re.MULTILINE)


def name_of(head):
    """The function's name from its declaration head."""
    depth, cut = 0, None
    for k, ch in enumerate(head):
        if ch in "<":
            depth += 1
        elif ch == ">" and depth:
            depth -= 1
        elif ch == "(" and depth == 0:
            cut = k
            break
    before = head[:cut] if cut is not None else head
    if before.rstrip().endswith("]"):
        return "(lambda)"
    m = re.search(r"((?:[\w~]+::)*(?:operator\s*\S+|~?\w+))\s*(?:<[^()]*>)?\s*$", before)
    return m.group(1) if m else before.strip()[-40:]


def functions(path):
    """(length, first line, name) of each function in one file."""
    text = strip(path.read_text(encoding="utf-8", errors="replace"))
    found = []
    stack = []  # kinds of the open braces: scope, function, init, other
    head_start = 0
    starts = [0]
    for k, ch in enumerate(text):
        if ch == "\n":
            starts.append(k + 1)
    def line_of(offset):
        return bisect.bisect_right(starts, offset)

    for k, ch in enumerate(text):
        if ch == "{":
            head = text[head_start:k].strip()
            in_function = any(entry[0] in ("function", "other") for entry in stack)
            if in_function:
                stack.append(("other", k, head_start))
            elif CTOR_INIT.search(head) and re.search(r"[\w>]\s*$", head) and not FUNCTION.search(head):
                stack.append(("init", k, head_start))  # a member's braced initialiser
                continue
            elif FUNCTION.search(head) or (CTOR_INIT.search(head) and re.search(r"[)}]\s*$", head)):
                if CONTROL.match(head):
                    stack.append(("other", k, head_start))
                else:
                    stack.append(("function", k, head_start))
            elif SCOPE.match(head):
                stack.append(("scope", k, head_start))
            else:
                stack.append(("other", k, head_start))
            head_start = k + 1
        elif ch == "}":
            if not stack:
                head_start = k + 1
                continue
            kind, open_at, opened_head = stack.pop()
            if kind == "init":
                continue
            if kind == "function":
                head = text[opened_head:open_at]
                first = opened_head + (len(head) - len(head.lstrip()))
                start_line = line_of(first)
                found.append((line_of(k) - start_line + 1, start_line, name_of(head.strip())))
            head_start = k + 1
        elif ch == ";":
            if not stack or stack[-1][0] == "scope":
                head_start = k + 1
        elif ch in ":" and (not stack or stack[-1][0] == "scope"):
            # Access labels end a head too.
            if re.search(r"\b(public|private|protected)\s*$", text[head_start:k]):
                head_start = k + 1
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("folders", nargs="*", default=["src"])
    parser.add_argument("--top", type=int, default=20, help="how many to list (default 20)")
    parser.add_argument("--over", type=int, default=0, help="list only those longer than this")
    args = parser.parse_args()
    rows = []
    for folder in args.folders:
        for path in sorted(pathlib.Path(folder).rglob("*")):
            if path.suffix in SOURCES and path.is_file():
                rows += [(length, f"{path}:{line}", name) for length, line, name in functions(path)]
    rows.sort(key=lambda r: (-r[0], r[1]))
    rows = [r for r in rows if r[0] > args.over][: args.top]
    for length, where, name in rows:
        print(f"{length:5d}  {where}  {name}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
