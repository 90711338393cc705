#!/usr/bin/env python3
"""Rewrites the project's own #include "name.h" lines to name their folder from the source root
("picture/quantize.h"), so that every include says where its header lives. A bare name is looked up first
beside the including file, then in the including file's parent folder (a tests/ folder including its
library), then anywhere in the tree where the name is unique. Run from anywhere; prints what it changed."""
import os
import re
import sys

root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
skip = {'.git', 'out'}
headers = {}
sources = []
for folder, dirs, files in os.walk(root):
    dirs[:] = [d for d in dirs if d not in skip and not d.startswith('build')]
    for name in files:
        path = os.path.relpath(os.path.join(folder, name), root)
        if name.endswith('.h'):
            headers.setdefault(name, []).append(path)
        if name.endswith(('.h', '.cpp', '.c')):
            sources.append(path)

include = re.compile(r'^(\s*#\s*include\s+")([^"/]+\.h)(")', re.M)
changed = 0
for source in sources:
    here = os.path.dirname(source)
    text = open(os.path.join(root, source), encoding='utf-8').read()

    def resolve(match):
        name = match.group(2)
        for folder in (here, os.path.dirname(here)):
            candidate = os.path.join(folder, name)
            if candidate in headers.get(name, []):
                return match.group(1) + candidate + match.group(3)
        found = headers.get(name, [])
        if len(found) == 1:
            return match.group(1) + found[0] + match.group(3)
        return match.group(0)  # a system or generated header, or one that two folders share

    new = include.sub(resolve, text)
    if new != text:
        open(os.path.join(root, source), 'w', encoding='utf-8').write(new)
        changed += 1
print(f'{changed} files changed', file=sys.stderr)
