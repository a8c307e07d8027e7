#!/usr/bin/env python3
"""Fails when two source files of the program define a type of the same name in the same
namespace outside an anonymous namespace. The program links all its parts into one binary, so
two such definitions break the one-definition rule: the linker keeps one copy of each inline
member function (a std::vector<T> resize, say), and the part whose T has another layout then
runs code made for the other T. That crashed the program once; nothing in the compiler says it.

Usage: check_type_names.py <source root>"""
import os
import re
import sys

SKIPPED = {"build", "build-sanitize", "tests", "bench", ".git", ".ci"}
TYPE = re.compile(r"^(?:struct|class)\s+(?:\[\[[^\]]*\]\]\s*)?([A-Za-z_]\w*)\s*(?:final\s*)?(?:\{|:(?!:))")
NAMESPACE = re.compile(r"^\s*(?:inline\s+)?namespace\s*([A-Za-z_][\w:]*)?\s*\{")


def strip(line, in_comment):
    """The line without comments, string and character literals; whether a block comment
    stays open after it."""
    out = []
    i = 0
    while i < len(line):
        if in_comment:
            end = line.find("*/", i)
            if end < 0:
                return "".join(out), True
            i = end + 2
            in_comment = False
        elif line.startswith("//", i):
            break
        elif line.startswith("/*", i):
            in_comment = True
            i += 2
        elif line[i] in "\"'":
            quote = line[i]
            i += 1
            while i < len(line) and line[i] != quote:
                i += 2 if line[i] == "\\" else 1
            i += 1
        else:
            out.append(line[i])
            i += 1
    return "".join(out), in_comment


def definitions(path):
    found = []
    depth = 0
    scopes = []  # (name, depth inside it)
    in_comment = False
    with open(path, encoding="utf-8", errors="replace") as source:
        for line in source:
            code, in_comment = strip(line.rstrip("\n"), in_comment)
            if code.lstrip().startswith("#"):
                continue
            namespace = NAMESPACE.match(code)
            at_namespace_scope = depth == len(scopes)
            if at_namespace_scope:
                kind = TYPE.match(code)
                if kind and "<anonymous>" not in [name for name, _ in scopes]:
                    found.append("::".join([name for name, _ in scopes] + [kind.group(1)]))
            for char in code:
                if char == "{":
                    depth += 1
                    if namespace and len(scopes) < depth and at_namespace_scope:
                        scopes.append((namespace.group(1) or "<anonymous>", depth))
                        namespace = None
                elif char == "}":
                    if scopes and scopes[-1][1] == depth:
                        scopes.pop()
                    depth -= 1
    return found


def main():
    root = sys.argv[1]
    owners = {}
    for folder, folders, files in os.walk(root):
        folders[:] = [f for f in folders if f not in SKIPPED and not f.startswith(".")]
        for name in files:
            if name.endswith((".h", ".cpp")):
                path = os.path.join(folder, name)
                for type_name in definitions(path):
                    owners.setdefault(type_name, set()).add(os.path.relpath(path, root))
    clashes = {name: paths for name, paths in owners.items() if len(paths) > 1}
    for name, paths in sorted(clashes.items()):
        print(f"{name} is defined in " + ", ".join(sorted(paths)))
    return 1 if clashes else 0


if __name__ == "__main__":
    sys.exit(main())
