#!/usr/bin/env python3
"""Fails when an #include in src/ or tools/ runs against the layer order.

    platform < kit < features < scenes < app; tools/ may use platform and kit.

Between feature folders only the edges listed in FEATURE_EDGES are allowed. They are the ones
the code has; adding one is a design decision, so it goes here, and the list must stay free of
cycles. Tests and benchmarks may include anything.

usage: check-layers.py [ROOT]   (ROOT defaults to the repository holding this script)
"""
import pathlib
import re
import sys

FEATURES = {"editor", "colorpicker", "gallery", "rewards", "ads", "shell", "effects"}
RANKS = {"platform": 0, "kit": 1, **{f: 2 for f in FEATURES}, "scenes": 3, "app": 4}

# Which feature folder may include which. Keep it acyclic.
FEATURE_EDGES = {
    "ads": {"editor"},
    "gallery": {"editor"},
    "rewards": {"ads", "editor", "effects"},
    "shell": {"editor"},
}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"', re.MULTILINE)
SOURCES = {".h", ".hpp", ".cpp", ".cc", ".inc"}


def find_cycle(edges):
    """A list of folders forming a cycle in `edges`, or None."""
    state = {}

    def visit(node, path):
        state[node] = "open"
        for nxt in sorted(edges.get(node, ())):
            if state.get(nxt) == "open":
                return path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt]
            if nxt not in state:
                found = visit(nxt, path + [nxt])
                if found:
                    return found
        state[node] = "done"
        return None

    for start in sorted(edges):
        if start not in state:
            found = visit(start, [start])
            if found:
                return found
    return None


def layer_of(root, path):
    """(kind, folder) of a source file: ("src", "editor"), ("tools", "artgen"), or None."""
    rel = path.relative_to(root).parts
    if len(rel) < 3:
        return None
    if rel[0] == "src" and rel[1] in RANKS:
        return "src", rel[1]
    if rel[0] == "tools":
        return "tools", rel[1]
    return None


def allowed(kind, folder, target):
    """Whether a file of `folder` may include a header under the top folder `target`."""
    if target == folder:
        return True
    if kind == "tools":
        return target in ("platform", "kit")
    if folder in FEATURES and target in FEATURES:
        return target in FEATURE_EDGES.get(folder, set())
    return RANKS[target] < RANKS[folder]


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parents[2])
    problems = []
    cycle = find_cycle(FEATURE_EDGES)
    if cycle:
        problems.append("the allowed feature edges form a cycle: " + " -> ".join(cycle))
    for top in ("src", "tools"):
        for path in sorted((root / top).rglob("*")):
            if path.suffix not in SOURCES or not path.is_file():
                continue
            layer = layer_of(root, path)
            if not layer:
                continue
            kind, folder = layer
            text = path.read_text(encoding="utf-8", errors="replace")
            for match in INCLUDE.finditer(text):
                target = match.group(1).split("/")[0]
                # A bare name is a neighbour in the same folder; other tops are not ours.
                if "/" not in match.group(1) or (target not in RANKS and kind == "src"):
                    continue
                if kind == "tools" and target not in RANKS:
                    # A tool's own headers are named after its folder.
                    if target == folder:
                        continue
                    problems.append(f"{path.relative_to(root)}: includes {match.group(1)}, outside the tool")
                    continue
                if not allowed(kind, folder, target):
                    line = text.count("\n", 0, match.start()) + 1
                    problems.append(f"{path.relative_to(root)}:{line}: {folder} may not include {match.group(1)}")
    for p in problems:
        print(p)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer order")
        return 1
    print("check-layers: every include follows the layer order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
