#!/usr/bin/env python3
"""Exported games play in a browser as they play on the desktop.

Exports sample games for the web with the application's exporter, serves each
export's folder on 127.0.0.1, plays index.html?ticks=90 in headless Chromium and
checks: each tick's draw-list hash equals the one tavlo-run's frames give, the
last picture matches the desktop player's within a small per-pixel tolerance,
the mixer made sound, a General MIDI song is heard through the instruments the
export carries, a held key reaches the game; a damaged and a missing
game.tavlo each show their sentence. Pictures are kept in the scratch folder.
"""

import argparse
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

# The serving, playing and hashing every test of web exports shares (test-support/export_players).
from web_play import Site, canvas_picture, native_hashes, page_dom, play, read_png, run, write_png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "test-support"))
import midi_game  # noqa: E402  the General MIDI game written for the test

TICKS = 90
# A key held from tick 10 to tick 40 (the showcase's gem moves right): the browser's
# code and the scripts' name.
PRESS_CODE, PRESS_NAME, PRESS_FIRST, PRESS_LAST = "ArrowRight", "right", 10, 40
# Channel difference a pixel may have (rounding in two GL stacks), and the share
# of pixels that may differ by more: edges of sprites drawn at half-pixel places,
# where each GL stack rounds its own way (about 0.1% of the arena's picture). A
# bloom that reads the scene where the stacks round apart differs on 1% of the
# showcase's.
PIXEL_TOLERANCE = 12
OUTLIER_SHARE = 0.005

ARGS = None


class WebExport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="web-export-", dir=ARGS.scratch)
        cls.site_root = os.path.join(cls.scratch, "site")
        os.makedirs(cls.site_root)
        cls.games = {}
        for name, source, extra in (("arena", ARGS.arena, None), ("showcase", ARGS.showcase, ARGS.showcase_made)):
            folder = os.path.join(cls.scratch, "projects", name)
            shutil.copytree(source, folder)
            if extra:
                shutil.copytree(extra, folder, dirs_exist_ok=True)
            archive = os.path.join(cls.scratch, name + ".tavlo")
            run([ARGS.tavlo_project, "archive", folder, archive])
            export = os.path.join(cls.scratch, name + " (Web).zip")
            run([ARGS.tavlo_project, "export", "web", archive, export])
            with zipfile.ZipFile(export) as zipped:
                zipped.extractall(os.path.join(cls.site_root, name))
            cls.games[name] = folder
        cls.site = Site(cls.site_root)

    @classmethod
    def tearDownClass(cls):
        cls.site.close()

    def play(self, name, query=""):
        summary, hashes, picture, dom = play(ARGS.chromium, self.site, name, TICKS, self.scratch, query)
        self.assertTrue(summary, "the page did not finish its %d ticks:\n%s" % (TICKS, dom[-2000:]))
        return summary, hashes, picture

    def native_hashes(self, name, input_script=None):
        return native_hashes(ARGS.tavlo_run, self.games[name], TICKS, self.scratch, name, input_script)

    def desktop_picture(self, name):
        picture = os.path.join(self.scratch, name + "-desktop.png")
        # SDL's offscreen driver loads and unloads its GL library, whose lasting allocations
        # then have no module name to suppress; the player's own leaks are its tests' to find.
        options = os.environ.get("ASAN_OPTIONS", "")
        environment = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy",
                           ASAN_OPTIONS=(options + ":" if options else "") + "detect_leaks=0")
        run([ARGS.player, os.path.join(self.site_root, name, "game.tavlo"), "--ticks", str(TICKS),
             "--screenshot", picture], env=environment)
        with open(picture, "rb") as data:
            return read_png(data.read())

    def compare_pictures(self, name, data_url):
        web = canvas_picture(data_url)
        write_png(os.path.join(self.scratch, name + "-web.png"), *web)
        desktop = self.desktop_picture(name)
        self.assertEqual(web[:2], desktop[:2], "the canvas and the desktop window differ in size")
        width, height = web[:2]
        outliers, largest = 0, 0
        for web_row, desktop_row in zip(web[2], desktop[2]):
            for x in range(0, width * 3, 3):
                difference = max(abs(web_row[x + c] - desktop_row[x + c]) for c in range(3))
                largest = max(largest, difference)
                outliers += difference > PIXEL_TOLERANCE
        self.assertLessEqual(outliers, OUTLIER_SHARE * width * height,
                             "%s: %d pixels differ by more than %d (largest %d)" %
                             (name, outliers, PIXEL_TOLERANCE, largest))
        self.assertGreater(len(set(b for row in web[2] for b in row)), 4, "the canvas is a plain colour")

    def test_games_play_as_on_the_desktop(self):
        for name in self.games:
            with self.subTest(game=name):
                summary, hashes, picture = self.play(name)
                self.assertFalse(summary["gameError"])
                self.assertEqual(hashes, self.native_hashes(name))
                if name == "showcase":
                    self.assertEqual(summary["audioBlocks"], TICKS)
                    self.assertGreater(summary["audibleBlocks"], 0, "the mixer made no sound")
                self.compare_pictures(name, picture)

    def test_a_general_midi_song_is_heard(self):
        # The song's instruments travel inside the package, and the player's sampler plays them.
        project = midi_game.write_midi_game(os.path.join(self.scratch, "projects", "midi"))
        export = os.path.join(self.scratch, "midi (Web).zip")
        run([ARGS.tavlo_project, "export", "web", project, export])
        with zipfile.ZipFile(export) as zipped:
            zipped.extractall(os.path.join(self.site_root, "midi"))
        with zipfile.ZipFile(os.path.join(self.site_root, "midi", "game.tavlo")) as package:
            self.assertTrue({"instruments/019.sf2", "instruments/128.sf2"} <= set(package.namelist()))
        summary, _hashes, _picture = self.play("midi")
        self.assertFalse(summary["gameError"])
        self.assertEqual(summary["audioBlocks"], TICKS)
        self.assertGreater(summary["audibleBlocks"], TICKS // 2, "the song played silence")

    def test_a_held_key_reaches_the_game(self):
        query = "&press=%s@%d-%d" % (PRESS_CODE, PRESS_FIRST, PRESS_LAST)
        _summary, hashes, _picture = self.play("showcase", query)
        held = self.native_hashes("showcase", "%d-%d key %s\n" % (PRESS_FIRST, PRESS_LAST, PRESS_NAME))
        self.assertEqual(hashes, held)
        self.assertNotEqual(held, self.native_hashes("showcase"), "the key changed nothing in the game")

    def test_a_damaged_or_missing_game_is_said_plainly(self):
        runtime = os.path.join(self.site_root, "arena")
        cases = (("damaged", b"this is not a game package", "broken", "is damaged and cannot be played"),
                 ("missing", None, "missing", "was not found beside this page"))
        for folder, package, problem, sentence in cases:
            with self.subTest(case=folder):
                site = os.path.join(self.site_root, folder)
                os.makedirs(site, exist_ok=True)
                for name in ("index.html", "tavlo.js", "tavlo.wasm"):
                    shutil.copy(os.path.join(runtime, name), site)
                if package is not None:
                    with open(os.path.join(site, "game.tavlo"), "wb") as out:
                        out.write(package)
                dom = page_dom(ARGS.chromium, self.site.url(folder + "/index.html"), self.scratch)
                self.assertIn('data-problem="%s"' % problem, dom)
                self.assertIn(sentence, dom)


SKIPPED = 77


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    for option in ("tavlo-project", "tavlo-run", "player", "runtime", "arena", "showcase", "showcase-made",
                   "scratch"):
        parser.add_argument("--" + option, required=True)
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    ARGS, rest = parser.parse_known_args()
    # The runtime is built beside this build (shells/web/build_runtime.sh); a build
    # without it, or a machine without Chromium, has nothing to play the games in.
    missing = [name for name in ("tavlo.js", "tavlo.wasm", "index.html")
               if not os.path.isfile(os.path.join(ARGS.runtime, name))]
    if missing or not ARGS.chromium:
        print("skipped: %s" % ("no web runtime in " + ARGS.runtime if missing else "no chromium"))
        sys.exit(SKIPPED)
    os.makedirs(ARGS.scratch, exist_ok=True)
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
