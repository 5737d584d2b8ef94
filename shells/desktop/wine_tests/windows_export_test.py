#!/usr/bin/env python3
"""The Windows build of a game as a person gets it: samples/games/arena exported for
Windows through tavlo-project (the editor's exporter, the runtime the build made),
unpacked, and its program run under Wine on an Xvfb of the test's own for 90 ticks.
Its picture of tick 90 matches the Linux player's picture of the same game and
tick; without "game.tavlo" beside it the program says so; a game whose music is a
General MIDI song carries its instruments and is heard; a game reads the text
typed into its window and the wheel's turns; two games of one title
keep their saves apart, a game finds its own in a folder whose name the
system's code page cannot hold, a game re-exported under a new title or whose
program was copied finds the saves of its id, and a save under the title alone
is taken over by one game only; a save outlives a killed program and the end of the session;
a game started as a double click does, when it fails, says why in a message box
and leaves nothing in %TEMP%; and the program and SDL2.dll import nothing but
Windows' own libraries (and SDL2.dll).

Usage: windows_export_test.py BIN_DIR RUNTIME_DIR ARENA_DIR XVFB_FIXTURE
Exits 77 (skipped) when the Windows runtime was not built or Wine is missing.
"""

import glob
import json
import os
import shutil
import signal
import struct
import subprocess
import sys
import time
import unittest
import zipfile

# Wine, the export unpacked and the pictures compared, as every test of Windows exports
# does them (test-support/export_players).
from wine_play import RUN_SECONDS, SYSTEM_DLLS, Wine, imported_dlls, linux_picture, picture_problems, unpack

BIN_DIR = RUNTIME_DIR = ARENA = XVFB_FIXTURE = ""
SKIPPED = 77

# The player's mixer rate: frames a second, two channels each.
AUDIO_RATE = 44100

# Saves once when it starts and says so in its next tick, by when the save is written.
SAVING_ONCE = '''said = False


def start():
    storage.save("runs", (storage.load("runs") or 0) + 1)


def update():
    global said
    if not said:
        said = True
        print("saved " + str(storage.load("runs")))
'''
# Saves the number of every tick and says it, so the last line said is the last save.
SAVING_EVERY_TICK = '''def update():
    storage.save("tick", time.frame)
    print("tick " + str(time.frame))
'''
# Says when it is ready, then what was typed once it names "Bo Jo!", and every turn of the wheel.
TYPING = '''name = ""
said = False


def update():
    global name, said
    if not said:
        said = True
        print("ready")
    name += input.keyboard.text
    if name == "Bo Jo!":
        print("named " + name)
        name = ""
    if input.mouse.wheel != 0:
        print("wheel " + str(input.mouse.wheel))
'''
# Stops with an error of its own on its first update.
FAILING = '''def update():
    items = []
    print(items[3])
'''


def write_game(folder, title, project_id, main_py):
    """A game's project folder: its one module and settings naming its title and id."""
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "main.py"), "w") as out:
        out.write(main_py)
    with open(os.path.join(folder, "settings.tavloproj"), "w") as out:
        json.dump({"name": title, "meta": {"projectID": project_id}, "experimental": {"runtime": "tavlo-script"}}, out)
    return folder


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

    def export_project(self, name, project):
        zip_path = os.path.join(self.dir, name + " (Windows).zip")
        exported = subprocess.run([os.path.join(BIN_DIR, "tavlo-project"), "export", "windows", project, zip_path],
                                  capture_output=True, text=True, env=self.env)
        self.assertEqual(exported.returncode, 0, exported.stdout + exported.stderr)
        return zip_path

    def export_counter(self, name, project_id, title="Counter"):
        return self.export_project(name, counter_game.write_counter_game(
            os.path.join(self.dir, name + "-project"), title, project_id))

    def export_game(self, name, title, project_id, main_py):
        """The game exported and unpacked into a folder of its own: its program's path."""
        zip_path = self.export_project(name, write_game(os.path.join(self.dir, name + "-project"), title, project_id,
                                                         main_py))
        return unpack(zip_path, os.path.join(self.dir, name))[1]

    def saves(self, *folder):
        """The Windows user's folder of Tavlo's saved data, or a folder or file in it."""
        roaming = [path for path in glob.glob(os.path.join(self.wine.env["WINEPREFIX"], "drive_c", "users", "*",
                                                           "AppData", "Roaming")) if "Public" not in path]
        self.assertEqual(len(roaming), 1, roaming)
        return os.path.join(roaming[0], "Tavlo", *folder)

    def start(self, exe, *arguments):
        """The program running in the background, its output going to files beside it."""
        folder = os.path.dirname(exe)
        with open(os.path.join(folder, "stdout.txt"), "w") as out, open(os.path.join(folder, "stderr.txt"), "w") as err:
            return subprocess.Popen(["wine", exe] + list(arguments), env=self.wine.env, cwd=folder, stdout=out,
                                    stderr=err)

    def wait_for_line(self, program, exe, line):
        """Waits until the program's standard output holds `line`; fails when it ends first."""
        deadline = time.monotonic() + RUN_SECONDS
        out = os.path.join(os.path.dirname(exe), "stdout.txt")
        while time.monotonic() < deadline:
            with open(out, errors="replace") as said:
                if line in said.read().splitlines():
                    return
            self.assertIsNone(program.poll(), "the program ended before saying " + line)
            time.sleep(0.1)
        self.fail("the program did not say %s in %d s" % (line, RUN_SECONDS))

    def wait_for_window(self, program, title):
        """Waits for a window of this title; fails when the program ends first."""
        deadline = time.monotonic() + RUN_SECONDS
        while time.monotonic() < deadline:
            found = subprocess.run(["xdotool", "search", "--name", "^%s$" % title], env=self.wine.env,
                                   capture_output=True, text=True)
            if found.stdout.split():
                return found.stdout.split()[0]
            self.assertIsNone(program.poll(), "the program ended without a window titled " + title)
            time.sleep(0.1)
        self.fail("no window titled %s in %d s" % (title, RUN_SECONDS))

    def read_save(self, *folder):
        with open(self.saves(*folder, "game.sav")) as save:
            return save.read()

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

    def test_a_save_under_the_title_alone_is_taken_over_by_one_game(self):
        # Saved by a game exported before the id named its folder.
        os.makedirs(self.saves("Tally"), exist_ok=True)
        with open(self.saves("Tally", "game.sav"), "w") as save:
            save.write('{"count":{"t":"i","v":5}}')
        # The first game of the title to start takes it over; no other starts from it,
        # and games whose ids cannot name a folder keep apart as well.
        runs = (("heir", "0A1B2C3D-0000-4000-8000-0000000000A1", "count 6"),
                ("other", "0A1B2C3D-0000-4000-8000-0000000000A2", "count 1"),
                ("odd one", "AB 1", "count 1"), ("odd two", "AB 2", "count 1"))
        for name, project_id, said in runs:
            with self.subTest(game=name):
                _names, exe = unpack(self.export_counter(name, project_id, "Tally"), os.path.join(self.dir, name))
                ran = self.wine.run(exe, "--ticks", "5")
                self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
                self.assertIn(said + " presses 0", ran.stdout.splitlines())
        self.assertFalse(os.path.exists(self.saves("Tally")), "the save under the title alone is still there")

    def test_a_retitled_or_renamed_program_finds_its_saves(self):
        # One game exported as "Recount", then again as "Recount Deluxe", then its
        # program copied as a person's file manager names a copy; each run finds the
        # count the one before saved, in the one folder that carries the id. Another
        # game of the later title starts afresh.
        project_id = "0A1B2C3D-0000-4000-8000-0000000000C1"
        _names, first = unpack(self.export_counter("recount", project_id, "Recount"), os.path.join(self.dir, "recount"))
        _names, deluxe = unpack(self.export_counter("recount-deluxe", project_id, "Recount Deluxe"),
                                os.path.join(self.dir, "recount-deluxe"))
        copy = os.path.join(os.path.dirname(deluxe), "Recount Deluxe (1).exe")
        shutil.copy(deluxe, copy)
        _names, other = unpack(self.export_counter("recount-other", "0A1B2C3D-0000-4000-8000-0000000000C2",
                                                   "Recount Deluxe"), os.path.join(self.dir, "recount-other"))
        for exe, said in ((first, "count 1"), (deluxe, "count 2"), (copy, "count 3"), (other, "count 1")):
            with self.subTest(program=os.path.relpath(exe, self.dir)):
                ran = self.wine.run(exe, "--ticks", "5")
                self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
                self.assertIn(said + " presses 0", ran.stdout.splitlines())
        carrying = sorted(name for name in os.listdir(self.saves()) if name.endswith(" " + project_id))
        self.assertEqual(carrying, ["Recount Deluxe (1) " + project_id])

    def test_a_save_outlives_a_killed_program(self):
        exe = self.export_game("killed", "Killed", "0A1B2C3D-0000-4000-8000-0000000000B1", SAVING_ONCE)
        program = self.start(exe)
        try:
            self.wait_for_line(program, exe, "saved 1")
        finally:
            program.send_signal(signal.SIGKILL)
            program.wait()
        self.assertEqual(self.read_save("Killed 0A1B2C3D-0000-4000-8000-0000000000B1"), '{"runs":{"t":"i","v":1}}')

    def test_the_end_of_the_session_keeps_the_last_save(self):
        exe = self.export_game("session", "Session", "0A1B2C3D-0000-4000-8000-0000000000B2", SAVING_EVERY_TICK)
        program = self.start(exe)
        try:
            # Past the first write, so the last saves wait for their interval.
            self.wait_for_line(program, exe, "tick 40")
            ended = subprocess.run(["wine", "wineboot", "--end-session"], env=self.wine.env, capture_output=True,
                                   text=True, timeout=RUN_SECONDS)
            self.assertEqual(ended.returncode, 0, ended.stdout + ended.stderr)
            program.wait(timeout=RUN_SECONDS)
        finally:
            if program.poll() is None:
                program.send_signal(signal.SIGKILL)
                program.wait()
        with open(os.path.join(os.path.dirname(exe), "stdout.txt"), errors="replace") as out:
            ticks = [line for line in out.read().splitlines() if line.startswith("tick ")]
        self.assertEqual(self.read_save("Session 0A1B2C3D-0000-4000-8000-0000000000B2"),
                         '{"tick":{"t":"i","v":%s}}' % ticks[-1].split()[1])

    def test_a_double_clicked_game_that_fails_says_why_and_leaves_no_file(self):
        damaged = os.path.join(self.dir, "damaged")
        os.makedirs(damaged, exist_ok=True)
        for path in (self.exe, os.path.join(self.game, "SDL2.dll")):
            shutil.copy(path, damaged)
        with open(os.path.join(damaged, "game.tavlo"), "w") as package:
            package.write("a game, honestly")
        failing = self.export_game("failing", "Failing", "0A1B2C3D-0000-4000-8000-0000000000B3", FAILING)
        temp = glob.glob(os.path.join(self.wine.env["WINEPREFIX"], "drive_c", "users", "*", "Temp"))
        for exe, status in ((os.path.join(damaged, os.path.basename(self.exe)), 255), (failing, 1)):
            with self.subTest(game=os.path.basename(os.path.dirname(exe))):
                before = {folder: sorted(os.listdir(folder)) for folder in temp}
                # Started by Windows' shell, as a double click starts it: no console, no standard streams.
                program = subprocess.Popen(["wine", "start", "/wait", "/unix", exe], env=self.wine.env,
                                           cwd=os.path.dirname(exe), stdin=subprocess.DEVNULL,
                                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
                try:
                    window = self.wait_for_window(program, os.path.splitext(os.path.basename(exe))[0])
                    subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "--window", window, "Return"],
                                   env=self.wine.env, check=True, timeout=RUN_SECONDS)
                    self.assertEqual(program.wait(timeout=RUN_SECONDS), status)
                finally:
                    if program.poll() is None:
                        program.send_signal(signal.SIGKILL)
                        program.wait()
                self.assertEqual({folder: sorted(os.listdir(folder)) for folder in temp}, before)

    def test_a_game_reads_the_text_typed_and_the_wheel_as_in_the_preview(self):
        exe = self.export_game("typing", "Typing", "0A1B2C3D-0000-4000-8000-0000000000B4", TYPING)
        program = self.start(exe)
        try:
            self.wait_for_line(program, exe, "ready")
            window = self.wait_for_window(program, "Tavlo")
            # Wine hands the keys to the window with the focus, as Windows does.
            for step in (["windowfocus", "--sync", window, "type", "--delay", "0", "Bo Jo!"],
                         ["mousemove", "--sync", "--window", window, "300", "200", "click", "4"]):
                subprocess.run(["xdotool"] + step, env=self.wine.env, check=True, timeout=RUN_SECONDS)
            self.wait_for_line(program, exe, "named Bo Jo!")
            # A notch away from the player is 12 scroll points, as the editor's window counts it.
            self.wait_for_line(program, exe, "wheel 12.0")
        finally:
            program.send_signal(signal.SIGKILL)
            program.wait()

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
