#!/usr/bin/env python3
"""The include matrix of the game folders under src/ (the engine layer left out): how many
#include lines of each folder name a header of each other folder, and the groups of folders
that reach each other (include cycles).  Run from the repository root:

    scripts/include_matrix.py            the matrix as a Markdown table, then the cycles
"""
import glob
import os
import re
import sys


def measure(root="src"):
    folders = sorted(d for d in os.listdir(root) if os.path.isdir(os.path.join(root, d)) and d != "platform")
    m = {a: {b: 0 for b in folders} for a in folders}
    for a in folders:
        for f in glob.glob(os.path.join(root, a, "*")):
            with open(f, encoding="utf-8") as fh:
                for inc in re.finditer(r'#include "(\w+)/', fh.read()):
                    b = inc.group(1)
                    if b in m[a] and b != a:
                        m[a][b] += 1
    return folders, m


def cycles(folders, m):
    """Strongly connected groups of more than one folder (Tarjan)."""
    index, low, stack, on, out, counter = {}, {}, [], set(), [], [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on.add(v)
        for w in folders:
            if not m[v][w]:
                continue
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                out.append(sorted(group))

    sys.setrecursionlimit(10000)
    for v in folders:
        if v not in index:
            visit(v)
    return out


def main():
    folders, m = measure()
    print("| from \\ to | " + " | ".join(folders) + " |")
    print("|" + "---|" * (len(folders) + 1))
    for a in folders:
        print("| " + a + " | " + " | ".join(str(m[a][b]) if m[a][b] else "" for b in folders) + " |")
    print()
    groups = cycles(folders, m)
    if not groups:
        print("no cycles")
    for g in groups:
        print("cycle: " + ", ".join(g))


if __name__ == "__main__":
    main()
