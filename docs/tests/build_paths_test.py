#!/usr/bin/env python3
"""The build's files that a page names are the ones `./dev run` makes: each
"build/..." path of the page lies in the folder `./dev run` builds,
"build/release", and is a file of this build folder (every build lays its files
out alike) or one that `./dev run` itself writes there (the player's picture
without a display).

Usage: build_paths_test.py BUILD_DIR DEV_SCRIPT PAGE...
"""

import os
import re
import sys
import unittest

BUILD_DIR = ""
DEV = ""
PAGES = []

PATH = re.compile(r"build/(\w+)/([\w./-]*[\w-])")


class BuildPaths(unittest.TestCase):
    def test_every_named_path_is_made(self):
        with open(DEV) as f:
            dev = f.read()
        run = dev[dev.index("\n  run)"):]
        run = run[:run.index("\n    ;;")]
        self.assertIn("build/release", run)
        for page in PAGES:
            with open(page) as f:
                named = sorted(set(PATH.findall(f.read())))
            self.assertTrue(named, page + " names no path of the build")
            for folder, rel in named:
                with self.subTest(page=os.path.basename(page), path=folder + "/" + rel):
                    self.assertEqual(folder, "release", "./dev run builds in build/release")
                    made = os.path.exists(os.path.join(BUILD_DIR, rel)) or ("build/release/" + rel) in run
                    self.assertTrue(made, "build/release/%s is made by neither the build nor ./dev run" % rel)


if __name__ == "__main__":
    BUILD_DIR, DEV, PAGES = sys.argv[1], sys.argv[2], sys.argv[3:]
    unittest.main(argv=sys.argv[:1], verbosity=2)
