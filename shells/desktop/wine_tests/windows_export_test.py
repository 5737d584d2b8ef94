#!/usr/bin/env python3
"""The Windows build of a game as a person gets it: samples/games/arena exported for
Windows through tavlo-project (the editor's exporter, the runtime the build made),
unpacked, and its program run under Wine on an Xvfb of the test's own for 90 ticks.
Its picture of tick 90 matches the Linux player's picture of the same game and
tick; without "game.tavlo" beside it the program says so; a game whose music is a
General MIDI song carries its instruments and is heard; two games of one title
keep their saves apart, and a game finds its own in a folder whose name the
system's code page cannot hold; and the program and SDL2.dll import nothing but
Windows' own libraries (and SDL2.dll).

Usage: windows_export_test.py BIN_DIR RUNTIME_DIR ARENA_DIR XVFB_FIXTURE
Exits 77 (skipped) when the Windows runtime was not built or Wine is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import unittest
import zipfile

# Wine, the export unpacked and the pictures compared, as every test of Windows exports
# does them (test-support/export_players).
from wine_play import RUN_SECONDS, SYSTEM_DLLS, Wine, imported_dlls, linux_picture, picture_problems, unpack

BIN_DIR = RUNTIME_DIR = ARENA = XVFB_FIXTURE = ""
SKIPPED = 77

# The player's mixer rate: frames a second, two channels each.
AUDIO_RATE = 44100


class WindowsExport(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        base = os.environ.get("TEST_TMPDIR", "/tmp")
        cls.dir = os.path.join(base, "windows-export-%d" % os.getpid())
        shutil.rmtree(cls.dir, ignore_errors=True)
        os.makedirs(cls.dir)
        cls.xvfb = os.path.join(cls.dir, "xvfb")
        subprocess.run(["sh", XVFB_FIXTURE, "start", cls.xvfb], check=True, capture_output=True)
        with open(os.path.join(cls.xvfb, "display")) as f:
            display = f.read().strip()
        cls.env = dict(os.environ, DISPLAY=display)
        cls.wine = Wine(cls.dir, cls.env)

        cls.zip_path = os.path.join(cls.dir, "Arena (Windows).zip")
        exported = subprocess.run([os.path.join(BIN_DIR, "tavlo-project"), "export", "windows", ARENA, cls.zip_path],
                                  capture_output=True, text=True, env=cls.env)
        assert exported.returncode == 0, exported.stdout + exported.stderr
        cls.game = os.path.join(cls.dir, "game")
        cls.names, cls.exe = unpack(cls.zip_path, cls.game)

    @classmethod
    def tearDownClass(cls):
        cls.wine.close()
        subprocess.run(["sh", XVFB_FIXTURE, "stop", cls.xvfb], capture_output=True)

    def test_the_zip_holds_the_program_the_game_sdl_and_the_licences(self):
        self.assertEqual(self.names, [os.path.basename(self.exe), "game.tavlo", "SDL2.dll", "licenses.txt"])

    def test_tick_90_looks_as_on_linux(self):
        windows_png = os.path.join(self.dir, "windows-tick90.png")
        ran = self.wine.run(self.exe, "--ticks", "90", "--screenshot", "Z:" + windows_png)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)

        # The Linux player on the same game package.
        linux_png = os.path.join(self.dir, "linux-tick90.png")
        ran = linux_picture(os.path.join(BIN_DIR, "tavlo-player"), os.path.join(self.game, "game.tavlo"), 90,
                            linux_png, self.env)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        self.assertEqual(picture_problems(windows_png, linux_png), [])

    def test_without_its_game_the_program_says_so(self):
        alone = os.path.join(self.dir, "alone")
        os.makedirs(alone, exist_ok=True)
        for path in (self.exe, os.path.join(self.game, "SDL2.dll")):
            shutil.copy(path, alone)
        ran = self.wine.run(os.path.join(alone, os.path.basename(self.exe)), "--ticks", "5")
        self.assertNotEqual(ran.returncode, 0)
        self.assertRegex(ran.stderr, r"Cannot open: .*game\.tavlo")

    def test_a_general_midi_song_is_heard(self):
        # The song's instruments travel inside the package; SDL's disk driver writes
        # what the mixer sends the device to a file of raw samples.
        project = midi_game.write_midi_game(os.path.join(self.dir, "midi-project"))
        zip_path = os.path.join(self.dir, "Organ Tune (Windows).zip")
        exported = subprocess.run([os.path.join(BIN_DIR, "tavlo-project"), "export", "windows", project, zip_path],
                                  capture_output=True, text=True, env=self.env)
        self.assertEqual(exported.returncode, 0, exported.stdout + exported.stderr)
        game = os.path.join(self.dir, "midi-game")
        _names, exe = unpack(zip_path, game)
        with zipfile.ZipFile(os.path.join(game, "game.tavlo")) as package:
            self.assertTrue({"instruments/019.sf2", "instruments/128.sf2"} <= set(package.namelist()))
        env = dict(self.wine.env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="heard.raw")
        ran = subprocess.run(["wine", exe, "--ticks", "60"], env=env, capture_output=True,
                             text=True, timeout=RUN_SECONDS, cwd=game)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        with open(os.path.join(game, "heard.raw"), "rb") as raw:
            heard = raw.read()
        # Whatever the device's sample format, silence is zero words; the song holds
        # its chord from the first tick, so well over a quarter second of it is heard.
        words = struct.unpack("<%dI" % (len(heard) // 4), heard[:len(heard) // 4 * 4])
        self.assertGreater(sum(1 for word in words if word), AUDIO_RATE // 2, "the song played silence")

    def export_counter(self, name, project_id):
        project = counter_game.write_counter_game(os.path.join(self.dir, name + "-project"), "Counter", project_id)
        zip_path = os.path.join(self.dir, name + " (Windows).zip")
        exported = subprocess.run([os.path.join(BIN_DIR, "tavlo-project"), "export", "windows", project, zip_path],
                                  capture_output=True, text=True, env=self.env)
        self.assertEqual(exported.returncode, 0, exported.stdout + exported.stderr)
        return zip_path

    def test_each_game_finds_its_own_saves_from_any_folder(self):
        # Both games are titled "Counter", so both programs are "Counter.exe"; each run
        # counts one start in the game's saved data.
        first = self.export_counter("first", "0A1B2C3D-0000-4000-8000-000000000001")
        second = self.export_counter("second", "0A1B2C3D-0000-4000-8000-000000000002")
        runs = (("first", first, "count 1"), ("second", second, "count 1"),
                (os.path.join("José's Games", "ゲーム"), first, "count 2"))
        for run, (folder, zip_path, said) in enumerate(runs, 1):
            with self.subTest(folder=folder):
                _names, exe = unpack(zip_path, os.path.join(self.dir, "counter", folder))
                picture = os.path.join(os.path.dirname(exe), "tick 30.png")
                ran = self.wine.run(exe, "--ticks", "30", "--screenshot", "Z:" + picture)
                self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
                self.assertIn(said + " presses 0", ran.stdout.splitlines())
                # Written through the program's wide-character file calls too; kept to look at.
                self.assertGreater(os.path.getsize(picture), 0)
                shutil.copy(picture, os.path.join(self.dir, "counter-run%d.png" % run))

    def test_only_windows_libraries_and_sdl2_are_imported(self):
        program = imported_dlls(self.exe)
        self.assertIn("SDL2.dll", program)
        for name in program + imported_dlls(os.path.join(self.game, "SDL2.dll")):
            if name != "SDL2.dll":
                self.assertIn(name.lower(), SYSTEM_DLLS, "%s imports %s" % (self.exe, name))


if __name__ == "__main__":
    BIN_DIR, RUNTIME_DIR, ARENA, XVFB_FIXTURE = sys.argv[1:5]
    if not os.path.exists(os.path.join(RUNTIME_DIR, "Windows", "TavloPlayer.exe")) or not shutil.which("wine"):
        print("skipped: the Windows runtime is not built (./dev test builds it) or Wine is missing")
        sys.exit(SKIPPED)
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "test-support"))
    import counter_game  # the game that counts its starts in its saved data
    import midi_game  # the General MIDI game written for the test
    unittest.main(argv=sys.argv[:1], verbosity=2)
