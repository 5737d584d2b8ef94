#!/usr/bin/env python3
"""The build's files that a page names are the ones the README's commands make:
each "build/FOLDER/..." path of the page is a file of this build folder and
FOLDER is one a `./dev` command builds ("release" for `./dev run` and `./dev
package`, "debug" for `./dev test`; every build lays its files out alike), or the
path is one that `./dev` or a script it runs writes itself (the player's picture
without a display, the Debian package, the web runtime's own build).

Usage: build_paths_test.py BUILD_DIR DEV_SCRIPT PAGE...
"""

import fnmatch
import glob
import os
import re
import sys
import unittest

BUILD_DIR = ""
DEV = ""
PAGES = []

PATH = re.compile(r"build/(\w+)/([\w./-]*[\w-])")
NAMED = re.compile(r"build/[\w./*-]*[\w*-]")
# A word in capitals stands for any name ("bin/PROGRAM", "tavlo_VERSION_amd64.deb").
PLACEHOLDER = re.compile(r"(?<![A-Za-z])[A-Z]{3,}(?![a-z])")
# The scripts `./dev` runs that write into build folders of their own.
SCRIPTS = ["shells/web/build_runtime.sh", "shells/desktop/build_windows_runtime.sh"]
# The build folder each command builds in.
BUILDS = {"run": "release", "package": "release", "test": "debug"}


def section(dev, command):
    start = dev.index("\n  %s)" % command)
    return dev[start:dev.index("\n    ;;", start)]


class BuildPaths(unittest.TestCase):
    def test_every_named_path_is_made(self):
        with open(DEV) as f:
            dev = f.read()
        built = set()
        for command, folder in BUILDS.items():
            self.assertIn("build/" + folder, section(dev, command), "./dev %s builds in build/%s" % (command, folder))
            built.add(folder)
        written = set(NAMED.findall(dev))
        for script in SCRIPTS:
            with open(os.path.join(os.path.dirname(DEV), script)) as f:
                written |= set(NAMED.findall(f.read()))
        for page in PAGES:
            with open(page) as f:
                named = sorted(set(PATH.findall(f.read())))
            self.assertTrue(named, page + " names no path of the build")
            for folder, rel in named:
                rel = PLACEHOLDER.sub("*", rel)
                path = "build/%s/%s" % (folder, rel)
                with self.subTest(page=os.path.basename(page), path=path):
                    made = (folder in built and glob.glob(os.path.join(BUILD_DIR, rel))) or any(
                        fnmatch.fnmatchcase(path, pattern) for pattern in written)
                    self.assertTrue(made, "%s is made by neither a build of ./dev nor a script it runs" % path)


if __name__ == "__main__":
    BUILD_DIR, DEV, PAGES = sys.argv[1], sys.argv[2], sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
