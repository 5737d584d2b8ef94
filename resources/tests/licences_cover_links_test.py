#!/usr/bin/env python3
"""The licences an export carries name everything its player is linked from.

Reads what each runtime's link took in (the Windows player's link map, the web
runtime's linker trace, which the runtimes' build scripts keep beside them),
finds the Debian source package of every archive member and object (dpkg for
the machine's toolchains, emscripten's cache for what emscripten compiled, the
library's name for those built from Debian's source packages), and fails when
one of those sources has no line in export-licenses.list. Tavlo's own objects
and libraries, which the link names relative to the runtime's build folder, are
covered by its own licence.

Usage: licences_cover_links_test.py LICENCE_LIST RUNTIMES_DIR
Exits 77 (skipped) when neither runtime was built.
"""

import os
import re
import subprocess
import sys
import unittest

SKIPPED = 77
LIST = RUNTIMES = ""
# The runtimes, each with the record of its link kept beside it.
RUNTIMES_LINKED = (("Windows/TavloPlayer.exe", "TavloPlayer.exe.map"), ("WebFull/tavlo.wasm", "tavlo.wasm.trace"))
# Archives that are not the machine's own files, by the start of their name: the
# Debian source package their code comes from. Libraries built from Debian's
# source packages lie in a prefix of their own; stb's readers are compiled by
# the runtimes' builds from Debian's headers.
ARCHIVE_SOURCES = (("libz.", "zlib"), ("libogg", "libogg"), ("libvorbis", "libvorbis"),
                   ("libsamplerate", "libsamplerate"), ("libxmp", "libxmp"), ("libSDL2", "libsdl2"),
                   ("libtavlo_stb_", "libstb"))
# An archive member ("lib.a(member.o)") or an object, at the start of a line of a
# GNU ld map's member list or of a wasm-ld trace; and a GNU ld map's loaded object.
MEMBER = re.compile(r"^(\S+?\.a)\(")
OBJECT = re.compile(r"^(?:LOAD )?(\S+\.(?:o|obj))$")


def linked_files(record):
    """The archives and objects a link record names, each once."""
    found = set()
    with open(record, errors="replace") as lines:
        for line in lines:
            line = line.rstrip("\n")
            match = MEMBER.match(line) or OBJECT.match(line)
            if match:
                found.add(os.path.normpath(match.group(1)))
    return found


def source_of_package(package):
    shown = subprocess.run(["dpkg-query", "-W", "-f=${source:Package}", package], capture_output=True, text=True)
    return shown.stdout.strip() if shown.returncode == 0 and shown.stdout.strip() else None


def owning_package(path):
    for candidate in (os.path.realpath(path), path):
        owner = subprocess.run(["dpkg", "-S", candidate], capture_output=True, text=True)
        if owner.returncode == 0:
            return owner.stdout.split(":")[0].strip()
    return None


def emscripten_cache():
    shown = subprocess.run(["em-config", "CACHE"], capture_output=True, text=True)
    return os.path.realpath(shown.stdout.strip()) if shown.returncode == 0 and shown.stdout.strip() else None


class Linked:
    """Decides the Debian source package of one linked file, or that it is Tavlo's own."""

    OWN = "Tavlo"

    def __init__(self):
        self.cache = emscripten_cache()

    def source(self, path):
        name = os.path.basename(path)
        real = os.path.realpath(path)
        by_name = next((source for start, source in ARCHIVE_SOURCES if name.startswith(start)), None)
        # A prefix of Debian source libraries keeps their copyright files in share/licences.
        if os.path.isabs(path) and os.path.isdir(os.path.join(os.path.dirname(real), "..", "share", "licences")):
            return by_name or "an unknown Debian source library (%s)" % name
        if not os.path.isabs(path):
            return by_name or self.OWN
        if self.cache and real.startswith(self.cache + os.sep):
            return "emscripten"
        package = owning_package(path)
        return source_of_package(package) if package else "no Debian package (%s)" % path


def listed_sources(list_path):
    sources = {}
    with open(list_path, encoding="utf-8") as lines:
        for line in lines:
            if line.startswith("#") or not line.strip():
                continue
            package = line.split("|")[0]
            sources[source_of_package(package) or package] = package
    return sources


class LicencesCoverLinks(unittest.TestCase):
    def test_every_linked_source_has_a_licence_line(self):
        listed = listed_sources(LIST)
        checked = 0
        for runtime, record in RUNTIMES_LINKED:
            if not os.path.exists(os.path.join(RUNTIMES, runtime)):
                continue
            record = os.path.join(RUNTIMES, record)
            checked += 1
            with self.subTest(runtime=runtime):
                self.assertTrue(os.path.exists(record), "%s was built without its link record %s" % (runtime, record))
                files = linked_files(record)
                # Far more than a handful: a record that lost its format would pass every check.
                self.assertGreater(len(files), 20, record)
                linked = Linked()
                sources = {}
                for path in sorted(files):
                    sources.setdefault(linked.source(path), path)
                sources.pop(Linked.OWN, None)
                missing = ["%s (for example %s)" % (source, path) for source, path in sorted(sources.items())
                           if source not in listed]
                self.assertEqual(missing, [], "%s links code whose licence export-licenses.list lacks" % runtime)
        if not checked:
            self.skipTest("no runtime was built")


if __name__ == "__main__":
    LIST, RUNTIMES = sys.argv[1:3]
    if not any(os.path.exists(os.path.join(RUNTIMES, runtime)) for runtime, _record in RUNTIMES_LINKED):
        print("skipped: neither runtime was built into %s" % RUNTIMES)
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
