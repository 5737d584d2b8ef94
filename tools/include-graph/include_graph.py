#!/usr/bin/env python3
"""The include graph of our libraries, read from the tree itself.

Each library is a folder with a tavlo_library (or an INTERFACE add_library) in
its CMakeLists.txt, owning the sources and headers directly in that folder; its
links are the DEPS named there. A library may include only headers of itself
and of the libraries it links, directly or through them: anything else reaches
sideways or upward.

  include_graph.py ROOT            the graph in DOT, one edge per include link
  include_graph.py ROOT --floors   each library with its floor (0: links none of ours)
  include_graph.py ROOT --check    exit 1, naming each offence, when a library
                                   includes a header of one it does not link, or
                                   when a file below the window root (anything
                                   but editor/chrome/ itself, the composition in
                                   editor/compose/, the news service in
                                   editor/home/news/ that registers the window's
                                   release notes and the home view in
                                   editor/home/view/ that shows them, the host
                                   session's tests in shells/linux/host/tests/,
                                   which queue the window root's host actions, and
                                   the programs in tools/
                                   and bench/) includes a header under editor/chrome/
"""
import os
import re
import sys

SOURCE_TOPS = ['script', 'engine', 'formats', 'editor', 'platform', 'shells', 'webclient', 'tools', 'test-support']
WINDOW_ROOT = 'editor/chrome/'
ABOVE_THE_WINDOW = ('editor/chrome/', 'editor/compose/', 'editor/home/news/', 'editor/home/view/',
                    'shells/linux/host/tests/', 'shells/linux/app/mcp/tests/',
                    'shells/linux/app/program/tests/', 'tools/', 'bench/')
LIBRARY = re.compile(r'tavlo_library\(\s*(\w+)\b(.*?)\)\s*$', re.S | re.M)
INTERFACE = re.compile(r'add_library\(\s*(\w+)\s+INTERFACE\s*\)')
LINKS = re.compile(r'target_link_libraries\(\s*(\w+)\b(.*?)\)\s*$', re.S | re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)


def libraries(root):
    """name -> (folder, deps)"""
    found = {}
    for top in SOURCE_TOPS:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d not in ('tests', 'build')]
            if 'CMakeLists.txt' not in files:
                continue
            text = open(os.path.join(folder, 'CMakeLists.txt')).read()
            text = re.sub(r'#[^\n]*', '', text)
            rel = os.path.relpath(folder, root)
            for m in LIBRARY.finditer(text):
                deps = re.search(r'\bDEPS\b(.*)', m.group(2), re.S)
                names = re.findall(r'[\w:]+', deps.group(1)) if deps else []
                found[m.group(1)] = (rel, [n for n in names if '::' not in n])
            for m in INTERFACE.finditer(text):
                found[m.group(1)] = (rel, [])
            for m in LINKS.finditer(text):
                if m.group(1) in found:
                    found[m.group(1)][1].extend(n for n in re.findall(r'[\w:]+', m.group(2))
                                                if '::' not in n and n not in ('PUBLIC', 'PRIVATE', 'INTERFACE'))
    return found


def closure(libs):
    memo = {}

    def reach(name, path=()):
        if name in memo:
            return memo[name]
        out = set()
        for dep in libs.get(name, ('', []))[1]:
            if dep in libs and dep not in path:
                out.add(dep)
                out |= reach(dep, path + (name,))
        memo[name] = out
        return out

    return {name: reach(name) for name in libs}


def owner_of(libs):
    """folder -> the libraries built from it (a folder may hold a second library)"""
    by_folder = {}
    for name, (folder, _) in libs.items():
        by_folder.setdefault(folder, set()).add(name)
    return by_folder


def includes(root, folder):
    for entry in sorted(os.listdir(os.path.join(root, folder))):
        # A folder's main.cpp is its program's, which links more than the library.
        if entry.endswith(('.h', '.cpp', '.c')) and entry != 'main.cpp':
            path = os.path.join(folder, entry)
            for header in INCLUDE.findall(open(os.path.join(root, path), errors='replace').read()):
                yield path, header


def floors(libs):
    memo = {}

    def floor(name, path=()):
        if name not in memo:
            deps = [d for d in libs[name][1] if d in libs and d not in path]
            memo[name] = 1 + max((floor(d, path + (name,)) for d in deps), default=-1)
        return memo[name]

    return {name: floor(name) for name in libs}


def check(root, libs):
    offences = []
    reach = closure(libs)
    owners = owner_of(libs)
    for folder, names in sorted(owners.items()):
        mine = set(names).union(*(reach[n] for n in names))
        for path, header in includes(root, folder):
            others = owners.get(os.path.dirname(header))
            if others and not (others & mine):
                offences.append(f'{path}: includes {header} of {" or ".join(sorted(others))}, '
                                f'which {" or ".join(sorted(names))} does not link')
    for top in SOURCE_TOPS + ['bench', 'fuzz', 'tests', 'samples']:
        for folder, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d != 'build']
            rel = os.path.relpath(folder, root) + '/'
            if rel.startswith(ABOVE_THE_WINDOW):
                continue
            for entry in files:
                if entry.endswith(('.h', '.cpp', '.c')):
                    text = open(os.path.join(folder, entry), errors='replace').read()
                    for header in INCLUDE.findall(text):
                        if header.startswith(WINDOW_ROOT):
                            offences.append(f'{rel}{entry}: includes {header} of the window root, which stands above it')
    return offences


USAGE = 'usage: include_graph.py ROOT [--floors | --check]'


def main(argv):
    if len(argv) == 2 and argv[1] == '--help':
        print(f'{USAGE}\n\n{__doc__}')
        return 0
    if len(argv) < 2 or not os.path.isdir(argv[1]):
        wrong = 'no ROOT given' if len(argv) < 2 else f'{argv[1]} is no folder'
        print(f'include_graph.py: {wrong}\n{USAGE}', file=sys.stderr)
        return 2
    root = argv[1]
    libs = libraries(root)
    if '--check' in argv:
        offences = check(root, libs)
        for line in offences:
            print(line)
        return 1 if offences else 0
    if '--floors' in argv:
        for name, floor in sorted(floors(libs).items(), key=lambda item: (item[1], item[0])):
            print(f'{floor:3}  {name:28} {libs[name][0]}')
        return 0
    owners = owner_of(libs)
    edges = set()
    for folder, names in owners.items():
        for _, header in includes(root, folder):
            for other in owners.get(os.path.dirname(header), ()):
                if other not in names:
                    edges.add((min(names), other))
    print('digraph includes {\n  rankdir=BT;')
    for a, b in sorted(edges):
        print(f'  "{a}" -> "{b}";')
    print('}')
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
