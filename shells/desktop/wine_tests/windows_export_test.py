#!/usr/bin/env python3
"""The Windows build of a game as a person gets it: samples/games/arena exported for
Windows through tavlo-project (the editor's exporter, the runtime the build made),
unpacked, and its program run under Wine on an Xvfb of the test's own for 90 ticks.
Its picture of tick 90 matches the Linux player's picture of the same game and
tick; without "game.tavlo" beside it the program says so; a game whose music is a
General MIDI song carries its instruments and is heard; and the program and
SDL2.dll import nothing but Windows' own libraries (and SDL2.dll).

Usage: windows_export_test.py BIN_DIR RUNTIME_DIR ARENA_DIR XVFB_FIXTURE DOCS_TESTS_DIR
Exits 77 (skipped) when the Windows runtime was not built or Wine is missing.
"""

import os
import shutil
import struct
import subprocess
import sys
import unittest
import zipfile

BIN_DIR = RUNTIME_DIR = ARENA = XVFB_FIXTURE = ""
SKIPPED = 77

# The two players draw through different GL front ends onto the same Mesa software
# rasteriser: a channel may differ by a rounding step, and a few pixels at an edge
# more. Past these the pictures are of different frames.
CHANNEL_SLACK = 12
STRAY_PIXELS = 0.002
# Wine's first start makes its prefix (a minute or more on a loaded machine);
# every other run is a few seconds.
FIRST_START_SECONDS = 420
RUN_SECONDS = 300
# The player's mixer rate: frames a second, two channels each.
AUDIO_RATE = 44100

# Windows' own libraries, which any Windows 10 PC has; SDL2.dll ships beside the program.
SYSTEM_DLLS = {
    "advapi32.dll", "cfgmgr32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "bcrypt.dll", "hid.dll", "dinput8.dll", "dxgi.dll", "d3d9.dll", "d3d11.dll", "xinput1_4.dll",
}


def imported_dlls(path):
    listed = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True, text=True, check=True)
    return sorted(line.split("DLL Name:")[1].strip() for line in listed.stdout.splitlines() if "DLL Name:" in line)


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
        cls.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        cls.env.pop("WAYLAND_DISPLAY", None)
        # A prefix of the test's own, made without the dialogs that offer Mono and Gecko.
        cls.wine_env = dict(cls.env, WINEPREFIX=os.path.join(cls.dir, "wineprefix"), WINEDEBUG="-all",
                            WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64")
        subprocess.run(["wine", "wineboot", "--init"], env=cls.wine_env, capture_output=True,
                       timeout=FIRST_START_SECONDS, check=True)

        cls.zip_path = os.path.join(cls.dir, "Arena (Windows).zip")
        exported = subprocess.run([os.path.join(BIN_DIR, "tavlo-project"), "export", "windows", ARENA, cls.zip_path],
                                  capture_output=True, text=True, env=cls.env)
        assert exported.returncode == 0, exported.stdout + exported.stderr
        cls.game = os.path.join(cls.dir, "game")
        with zipfile.ZipFile(cls.zip_path) as archive:
            cls.names = archive.namelist()
            archive.extractall(cls.game)
        cls.exe = os.path.join(cls.game, next(name for name in cls.names if name.endswith(".exe")))

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["wine", "wineboot", "--shutdown"], env=cls.wine_env, capture_output=True, timeout=120)
        subprocess.run(["sh", XVFB_FIXTURE, "stop", cls.xvfb], capture_output=True)

    def run_windows(self, *arguments):
        return subprocess.run(["wine", self.exe] + list(arguments), env=self.wine_env, capture_output=True,
                              text=True, timeout=RUN_SECONDS, cwd=self.game)

    def test_the_zip_holds_the_program_the_game_sdl_and_the_licences(self):
        self.assertEqual(self.names, [os.path.basename(self.exe), "game.tavlo", "SDL2.dll", "licenses.txt"])

    def test_tick_90_looks_as_on_linux(self):
        windows_png = os.path.join(self.dir, "windows-tick90.png")
        ran = self.run_windows("--ticks", "90", "--screenshot", "Z:" + windows_png)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)

        # The Linux player, given the same game package beside it.
        linux = os.path.join(self.dir, "linux")
        os.makedirs(linux, exist_ok=True)
        shutil.copy(os.path.join(BIN_DIR, "tavlo-player"), linux)
        shutil.copy(os.path.join(self.game, "game.tavlo"), linux)
        linux_png = os.path.join(self.dir, "linux-tick90.png")
        env = dict(self.env)
        preload = first_game_test.sanitizer_preload()
        if preload:
            env["LD_PRELOAD"] = preload
        ran = subprocess.run([os.path.join(linux, "tavlo-player"), "--ticks", "90", "--screenshot", linux_png],
                             env=env, capture_output=True, text=True, timeout=RUN_SECONDS)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)

        width, height, windows_rows = first_game_test.read_png(windows_png)
        self.assertEqual((width, height), first_game_test.read_png(linux_png)[:2])
        linux_rows = first_game_test.read_png(linux_png)[2]
        off = [(x, y) for y in range(height) for x in range(width)
               if max(abs(a - b) for a, b in zip(windows_rows[y][x], linux_rows[y][x])) > CHANNEL_SLACK]
        self.assertLessEqual(len(off), STRAY_PIXELS * width * height, "first differing pixels: %s" % off[:10])
        # Not two blank pictures: the arena draws more than one colour.
        self.assertGreater(len({pixel for row in windows_rows for pixel in row}), 8)

    def test_without_its_game_the_program_says_so(self):
        alone = os.path.join(self.dir, "alone")
        os.makedirs(alone, exist_ok=True)
        for path in (self.exe, os.path.join(self.game, "SDL2.dll")):
            shutil.copy(path, alone)
        ran = subprocess.run(["wine", os.path.join(alone, os.path.basename(self.exe)), "--ticks", "5"],
                             env=self.wine_env,
                             capture_output=True, text=True, timeout=RUN_SECONDS, cwd=alone)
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
        with zipfile.ZipFile(zip_path) as archive:
            archive.extractall(game)
            exe = next(name for name in archive.namelist() if name.endswith(".exe"))
        with zipfile.ZipFile(os.path.join(game, "game.tavlo")) as package:
            self.assertTrue({"instruments/019.sf2", "instruments/128.sf2"} <= set(package.namelist()))
        env = dict(self.wine_env, SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE="heard.raw")
        ran = subprocess.run(["wine", os.path.join(game, exe), "--ticks", "60"], env=env, capture_output=True,
                             text=True, timeout=RUN_SECONDS, cwd=game)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        with open(os.path.join(game, "heard.raw"), "rb") as raw:
            heard = raw.read()
        # Whatever the device's sample format, silence is zero words; the song holds
        # its chord from the first tick, so well over a quarter second of it is heard.
        words = struct.unpack("<%dI" % (len(heard) // 4), heard[:len(heard) // 4 * 4])
        self.assertGreater(sum(1 for word in words if word), AUDIO_RATE // 2, "the song played silence")

    def test_only_windows_libraries_and_sdl2_are_imported(self):
        program = imported_dlls(self.exe)
        self.assertIn("SDL2.dll", program)
        for name in program + imported_dlls(os.path.join(self.game, "SDL2.dll")):
            if name != "SDL2.dll":
                self.assertIn(name.lower(), SYSTEM_DLLS, "%s imports %s" % (self.exe, name))


if __name__ == "__main__":
    BIN_DIR, RUNTIME_DIR, ARENA, XVFB_FIXTURE, docs_tests = sys.argv[1:6]
    if not os.path.exists(os.path.join(RUNTIME_DIR, "Windows", "TavloPlayer.exe")) or not shutil.which("wine"):
        print("skipped: the Windows runtime is not built (./dev test builds it) or Wine is missing")
        sys.exit(SKIPPED)
    sys.path.insert(0, docs_tests)
    import first_game_test  # its PNG reader and the sanitized player's preload
    sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "test-support"))
    import midi_game  # the General MIDI game written for the test

    first_game_test.BIN_DIR = BIN_DIR
    unittest.main(argv=sys.argv[:1], verbosity=2)
