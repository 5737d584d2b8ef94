#!/usr/bin/env python3
"""A game with a mechanic plays the same wherever it is taken.

A small project folder uses the shipped countdown mechanic, whose late update
counts down and draws the time left. It leaves the editor in each of the ways a
game goes to its players: the web export played in headless Chromium, the
Windows export's game package, `tavlo-project export` of the project archive,
and the desktop player's package (tavlo-package). Each tick's draw-list hash of
the game must equal the one tavlo-run gives for the folder. A target whose
runtime this build lacks is skipped. The web export's last picture is kept in
the scratch folder as countdown-web.png.
"""

import argparse
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

# The serving, playing and hashing every test of web exports shares (test-support/export_players).
from web_play import Site, canvas_picture, native_hashes, play, run, write_png

# Long enough for the count to pass a whole second, so the drawn time changes.
TICKS = 45
SETTINGS = """{
  "title": "Countdown",
  "experimental": {"runtime": "tavlo-script"},
  "mechanics": [{"id": "countdown", "module": "countdown", "hooks": {"update": "late", "pauses": true}}]
}
"""
MAIN_PY = """def start():
    countdown.begin(2)


def update():
    pass
"""

ARGS = None


class ExportedMechanics(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="exported-mechanics-", dir=ARGS.scratch)
        cls.project = os.path.join(cls.scratch, "countdown")
        os.makedirs(cls.project)
        with open(os.path.join(cls.project, "settings.tavloproj"), "w") as out:
            out.write(SETTINGS)
        with open(os.path.join(cls.project, "main.py"), "w") as out:
            out.write(MAIN_PY)
        shutil.copy(ARGS.countdown, cls.project)
        cls.expected = native_hashes(ARGS.tavlo_run, cls.project, TICKS, cls.scratch, "folder")

    def export(self, kind, project, name):
        """The export's ZIP unpacked into a folder of its own; that folder."""
        zip_path = os.path.join(self.scratch, name + ".zip")
        run([ARGS.tavlo_project, "export", kind, project, zip_path])
        folder = os.path.join(self.scratch, "site", name)
        with zipfile.ZipFile(zip_path) as zipped:
            zipped.extractall(folder)
        return folder

    def package_hashes(self, package, name):
        return native_hashes(ARGS.tavlo_run, package, TICKS, self.scratch, name)

    def web(self):
        if not ARGS.chromium or not os.path.isfile(os.path.join(ARGS.runtimes, "WebFull", "tavlo.wasm")):
            self.skipTest("no web runtime or no chromium")
        self.export("web", self.project, "web")
        site = Site(os.path.join(self.scratch, "site"))
        try:
            summary, hashes, picture, dom = play(ARGS.chromium, site, "web", TICKS, self.scratch)
        finally:
            site.close()
        self.assertTrue(summary, "the page did not finish its ticks:\n" + dom[-2000:])
        self.assertFalse(summary["gameError"])
        write_png(os.path.join(self.scratch, "countdown-web.png"), *canvas_picture(picture))
        return hashes

    def windows(self):
        if not os.path.isfile(os.path.join(ARGS.runtimes, "Windows", "TavloPlayer.exe")):
            self.skipTest("no Windows runtime")
        return self.package_hashes(os.path.join(self.export("windows", self.project, "windows"), "game.tavlo"),
                                   "windows")

    def project_archive(self):
        # The window exports the open project's archive, so the command line is given one too.
        archive = os.path.join(self.scratch, "countdown.tavlo")
        run([ARGS.tavlo_project, "archive", self.project, archive])
        if not os.path.isfile(os.path.join(ARGS.runtimes, "WebFull", "tavlo.wasm")):
            self.skipTest("no web runtime")
        return self.package_hashes(os.path.join(self.export("web", archive, "archive"), "game.tavlo"), "archive")

    def desktop_package(self):
        package = os.path.join(self.scratch, "desktop.tavlo")
        run([ARGS.tavlo_package, package, self.project])
        return self.package_hashes(package, "desktop")

    def test_each_tick_draws_as_the_folder_does(self):
        for name, hashes_of in (("web", self.web), ("Windows", self.windows),
                                ("tavlo-project export", self.project_archive),
                                ("desktop package", self.desktop_package)):
            with self.subTest(target=name):
                hashes = hashes_of()
                first = next((i + 1 for i, pair in enumerate(zip(hashes, self.expected)) if pair[0] != pair[1]), None)
                self.assertEqual(len(hashes), TICKS)
                self.assertIsNone(first, "%s draws otherwise than the folder from tick %s" % (name, first))

    def test_the_mechanic_is_what_changes_the_picture(self):
        # Without the mechanic's hook nothing is drawn, so equal hashes above say it ran.
        bare = os.path.join(self.scratch, "bare")
        shutil.copytree(self.project, bare)
        with open(os.path.join(bare, "settings.tavloproj"), "w") as out:
            out.write('{"experimental": {"runtime": "tavlo-script"}}')
        self.assertNotEqual(native_hashes(ARGS.tavlo_run, bare, TICKS, self.scratch, "bare"), self.expected)
        self.assertGreater(len(set(self.expected)), 1, "the countdown never changed what is drawn")


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("tavlo-project", "tavlo-run", "tavlo-package", "runtimes", "countdown", "scratch"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    ARGS, rest = parser.parse_known_args()
    os.makedirs(ARGS.scratch, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
