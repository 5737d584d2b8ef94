#!/usr/bin/env python3
"""Tavlo installed as a person installs it: `cmake --install` of this build into a
scratch prefix, then every program run with the source tree and the build folder
hidden (a mount namespace lays an empty folder over each) and, where strace is
there, with every file it opens listed, so that a look into either fails the test
even where the look finds nothing. From the prefix alone the editor pictures its
home and a running sample game, and the games export for Windows and the web with
their licences and, for MIDI music, their instruments.

Usage: installed_test.py BUILD_DIR SOURCE_DIR XVFB_FIXTURE LSAN_SUPPRESSIONS DOCS_TESTS_DIR
With TAVLO_INSTALLED_PREFIX naming a prefix (the Debian package unpacked with
`dpkg-deb -x PACKAGE ROOT`: ROOT/usr), that install is checked instead.
Exits 77 (skipped) where no mount namespace can be made (not root, or no
CAP_SYS_ADMIN).
"""

import io
import os
import re
import shutil
import subprocess
import sys
import unittest
import zipfile

BUILD = SOURCE = XVFB_FIXTURE = LSAN = ""
SKIPPED = 77
# The scratch root is mounted here inside the namespace, away from the hidden folders.
INSIDE = "/mnt"
# The libraries the players are made of: licenses.txt names each one.
PLAYER_LIBRARIES = ["SDL2", "zlib", "libxmp", "libogg", "libvorbis", "libsamplerate", "stb", "FluidR3"]
RUN_SECONDS = 600


def sanitizer_preload(program):
    """For a sanitized build: the sanitizer's runtime, then Mesa's drivers, which stay
    mapped so that the allocations they keep are matched by the suppressions."""
    listed = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    runtime = next((line.split("=>")[1].split()[0] for line in listed.splitlines()
                    if "libasan.so" in line and "=>" in line), "")
    if not runtime:
        return ""
    libraries = os.path.dirname(runtime) + "/"
    mesa = [libraries + name for name in ("dri/swrast_dri.so", "libGLX_mesa.so.0", "libEGL_mesa.so.0")
            if os.path.exists(libraries + name)]
    return ":".join([runtime] + mesa)


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        base = os.environ.get("TEST_TMPDIR", "/tmp")
        cls.root = os.path.join(base, "installed-%d" % os.getpid())
        shutil.rmtree(cls.root, ignore_errors=True)
        cls.prefix = os.path.join(cls.root, "prefix")
        cls.work = os.path.join(cls.root, "work")
        os.makedirs(cls.work)
        given = os.environ.get("TAVLO_INSTALLED_PREFIX")
        if given:
            # An install made otherwise (the Debian package unpacked with dpkg-deb -x: ROOT/usr).
            shutil.copytree(given, cls.prefix, symlinks=True)
            # The package's link to the General MIDI font is relative to its root, where
            # apt puts the font package it depends on: that root's font is the machine's.
            link = os.path.join(cls.prefix, "share/tavlo/GeneralUser_GS.sf2")
            target = os.path.normpath(os.path.join(os.path.dirname(link), os.readlink(link)))
            if not os.path.isabs(os.readlink(link)) and not os.path.exists(target):
                os.makedirs(os.path.dirname(target), exist_ok=True)
                os.symlink("/usr/share/sounds/sf2/" + os.path.basename(target), target)
        else:
            subprocess.run(["cmake", "--install", BUILD, "--prefix", cls.prefix], check=True, capture_output=True)
        shutil.copytree(os.path.join(BUILD, "samples", "arena"), os.path.join(cls.work, "arena"))
        shutil.copytree(os.path.join(BUILD, "resources", "GameShowcase"), os.path.join(cls.work, "showcase"))
        with open(LSAN) as shared, open(os.path.join(cls.work, "lsan.txt"), "w") as own:
            own.write(shared.read() + "leak:libfontconfig.so\n")
        cls.xvfb = os.path.join(cls.root, "xvfb")
        subprocess.run(["sh", XVFB_FIXTURE, "start", cls.xvfb], check=True, capture_output=True)
        with open(os.path.join(cls.xvfb, "display")) as f:
            cls.display = f.read().strip()
        # The deeper folder first: once the tree is hidden, a build folder inside it is gone from sight.
        cls.hidden = sorted({os.path.realpath(SOURCE), os.path.realpath(BUILD)}, key=len, reverse=True)
        cls.preload = sanitizer_preload(os.path.join(cls.prefix, "bin", "tavlo"))
        cls.strace = shutil.which("strace")
        cls.runs = 0

    @classmethod
    def tearDownClass(cls):
        subprocess.run(["sh", XVFB_FIXTURE, "stop", cls.xvfb], capture_output=True)

    def run_installed(self, program, *arguments):
        """Runs prefix/bin/program with the tree and the build hidden; the result
        and the files it opened that lie in either."""
        Installed.runs += 1
        trace = os.path.join(INSIDE, "work", "trace-%d.txt" % Installed.runs)
        command = [os.path.join(INSIDE, "prefix", "bin", program)] + list(arguments)
        if self.strace:
            command = [self.strace, "-f", "-qq", "-e", "trace=%file", "-o", trace] + command
        hide = " && ".join("mount -t tmpfs none '%s'" % folder for folder in self.hidden)
        script = "mount --bind '%s' %s && %s && exec \"$@\"" % (self.root, INSIDE, hide)
        env = dict(os.environ, DISPLAY=self.display, SDL_VIDEODRIVER="x11", SDL_AUDIODRIVER="dummy",
                   LP_NUM_THREADS="0", MESA_SHADER_CACHE_DISABLE="true",
                   XDG_CONFIG_HOME=os.path.join(INSIDE, "work", "config"),
                   XDG_DATA_HOME=os.path.join(INSIDE, "work", "data"),
                   XDG_CACHE_HOME=os.path.join(INSIDE, "work", "cache"),
                   LSAN_OPTIONS="suppressions=" + os.path.join(INSIDE, "work", "lsan.txt"))
        env.pop("WAYLAND_DISPLAY", None)
        if self.preload:
            env["LD_PRELOAD"] = self.preload
        if self.strace:
            # The leak checker cannot run under a tracer; the programs' own tests check for leaks.
            env["ASAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("ASAN_OPTIONS", ""), "detect_leaks=0"]))
        ran = subprocess.run(["unshare", "-m", "sh", "-c", script, "sh"] + command, env=env, capture_output=True,
                             text=True, timeout=RUN_SECONDS)
        looked = []
        outside_trace = os.path.join(self.root, "work", os.path.basename(trace))
        if os.path.exists(outside_trace):
            with open(outside_trace, errors="replace") as f:
                looked = [line.strip() for line in f if any('"%s' % folder in line for folder in self.hidden)]
        return ran, looked

    def outside(self, inside_path):
        return os.path.join(self.root, os.path.relpath(inside_path, INSIDE))

    def export(self, kind, project):
        """Exports a project of the work folder, or one the prefix holds (a path from INSIDE)."""
        out = os.path.join(INSIDE, "work", "%s-%s.zip" % (os.path.basename(project), kind))
        ran, looked = self.run_installed("tavlo-project", "export", kind, os.path.join(INSIDE, "work", project), out)
        self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
        self.assertEqual(looked, [], "the installed program looked into the tree it was built from")
        return zipfile.ZipFile(self.outside(out))

    def assert_licences(self, archive):
        licences = archive.read("licenses.txt").decode()
        for name in PLAYER_LIBRARIES:
            self.assertIn(name, licences)
        # Full licence texts, not pointers to a folder the player's computer lacks.
        self.assertIn("GNU LESSER GENERAL PUBLIC LICENSE", licences)

    def test_the_prefix_holds_the_programs_the_bundle_and_the_desktop_files(self):
        for name in ["bin/tavlo", "bin/tavlo-player", "bin/tavlo-project", "bin/tavlo-run", "bin/tavlo-script",
                     "bin/tavlo-mcp-serve", "bin/tavlo-thumbnailer", "share/tavlo/export-licenses.txt",
                     "share/tavlo/Help/help-toc.json", "share/tavlo/Starters.json", "share/tavlo/GameArena.tavlo",
                     "share/applications/tavlo.desktop", "share/mime/packages/tavlo.xml",
                     "share/thumbnailers/tavlo.thumbnailer", "share/icons/hicolor/scalable/apps/tavlo.svg"]:
            self.assertTrue(os.path.exists(os.path.join(self.prefix, name)), name)
        # Every program a person runs has its manual page.
        for program in os.listdir(os.path.join(self.prefix, "bin")):
            self.assertTrue(os.path.exists(os.path.join(self.prefix, "share/man/man1", program + ".1.gz")), program)
        # One copy of the instruments: the General MIDI font the package depends on, from
        # which exports cut what they need; none split beforehand.
        self.assertFalse(os.path.exists(os.path.join(self.prefix, "share/tavlo/Instruments-standard")))
        self.assertTrue(os.path.islink(os.path.join(self.prefix, "share/tavlo/GeneralUser_GS.sf2")))

    def test_the_programs_the_newcomers_pages_run_are_installed_and_play_a_new_game(self):
        # Each program a command of those pages starts (after any VAR=value words).
        command = re.compile(r"^(?:[A-Z_]+=\S+ +)*(?:\S*/)?(tavlo[\w-]*)(?= |$)")
        shown = set()
        for page in ("README.md", "docs/making-games.md", "docs/tools/tavlo-player.md"):
            with open(os.path.join(SOURCE, page)) as f:
                text = f.read()
            code = [line.strip() for line in re.findall(r"^    (.*)$", text, re.M)]
            for block in re.findall(r"^```(?:sh)?\n(.*?)^```", text, re.M | re.S):
                code += [line.strip() for line in block.splitlines()]
            shown |= {m.group(1) for m in map(command.match, code) if m}
        self.assertIn("tavlo-package", shown)
        for program in sorted(shown):
            self.assertTrue(os.path.exists(os.path.join(self.prefix, "bin", program)), program)
        # making-games.md's way from a new game to the player's picture, with the prefix's programs alone.
        game = os.path.join(INSIDE, "work", "newgame")
        package = os.path.join(INSIDE, "work", "newgame.tavlo")
        picture = os.path.join(INSIDE, "work", "newgame.png")
        for arguments in (("tavlo-project", "new", game), ("tavlo-package", package, game),
                          ("tavlo-player", package, "--ticks", "5", "--screenshot", picture)):
            ran, looked = self.run_installed(*arguments)
            self.assertEqual(ran.returncode, 0, ran.stdout + ran.stderr)
            self.assertEqual(looked, [], arguments[0])
        box, size = first_game_test.ball_box(self.outside(picture))
        self.assertIsNotNone(box, "no ball in the player's picture of size %s" % (size,))

    def test_the_desktop_opens_a_tavlo_file_in_tavlo(self):
        entry = os.path.join(self.prefix, "share/applications/tavlo.desktop")
        validated = subprocess.run(["desktop-file-validate", entry], capture_output=True, text=True)
        self.assertEqual(validated.returncode, 0, validated.stdout + validated.stderr)
        self.assertEqual(validated.stdout.strip(), "")
        data = os.path.join(self.root, "xdg-data")
        shutil.rmtree(data, ignore_errors=True)
        shutil.copytree(os.path.join(self.prefix, "share/applications"), os.path.join(data, "applications"))
        shutil.copytree(os.path.join(self.prefix, "share/mime"), os.path.join(data, "mime"))
        subprocess.run(["update-mime-database", os.path.join(data, "mime")], check=True, capture_output=True)
        subprocess.run(["update-desktop-database", os.path.join(data, "applications")], check=True,
                       capture_output=True)
        with open(os.path.join(data, "mime", "globs2")) as globs:
            self.assertIn("application/x-tavlo-project:*.tavlo", globs.read())
        env = dict(os.environ, XDG_DATA_HOME=data, XDG_DATA_DIRS=data + ":/usr/share",
                   XDG_CONFIG_HOME=os.path.join(self.root, "xdg-config"), XDG_CURRENT_DESKTOP="X-Generic")
        for variable in ("DISPLAY", "KDE_FULL_SESSION", "GNOME_DESKTOP_SESSION_ID", "DESKTOP_SESSION"):
            env.pop(variable, None)
        default = subprocess.run(["xdg-mime", "query", "default", "application/x-tavlo-project"], env=env,
                                 capture_output=True, text=True)
        self.assertEqual(default.stdout.strip(), "tavlo.desktop", default.stderr)

    def test_the_editor_pictures_its_home_and_a_running_game_from_the_prefix_alone(self):
        # The home lists the starters, sample games (with their covers) and snippets the bundle holds.
        home = os.path.join(INSIDE, "work", "installed-home.png")
        ran, looked = self.run_installed("tavlo", "--screenshot", home)
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertEqual(looked, [])
        game = os.path.join(INSIDE, "work", "installed-arena.png")
        ran, looked = self.run_installed("tavlo", "--run", "--ticks", "30", "--screenshot", game,
                                         os.path.join(INSIDE, "prefix", "share", "tavlo", "GameArena.tavlo"))
        self.assertEqual(ran.returncode, 0, ran.stderr)
        self.assertEqual(looked, [])
        for picture, size in ((home, (1080, 780)), (game, (1280, 800))):
            width, height, rows = first_game_test.read_png(self.outside(picture))
            self.assertEqual((width, height), size, picture)
            # Covers and a running game: far more than a blank window's few colours.
            self.assertGreater(len({pixel for row in rows for pixel in row}), 200, picture)
            # A copy for the person reviewing the install, beside the test's scratch folder.
            shutil.copy(self.outside(picture), os.path.dirname(self.root))

    def test_a_windows_export_from_the_prefix_alone(self):
        if not os.path.exists(os.path.join(self.prefix, "share/tavlo/Runtimes/Windows/TavloPlayer.exe")):
            self.skipTest("the Windows runtime was not built (./dev test builds it)")
        with self.export("windows", "arena") as archive:
            names = archive.namelist()
            self.assertEqual(names[1:], ["game.tavlo", "SDL2.dll", "licenses.txt"])
            self.assertTrue(names[0].endswith(".exe"))
            self.assert_licences(archive)

    def test_a_web_export_from_the_prefix_alone(self):
        if not os.path.exists(os.path.join(self.prefix, "share/tavlo/Runtimes/WebFull/tavlo.js")):
            self.skipTest("the web runtime was not built into TAVLO_WEB_RUNTIME_DIR")
        # The README's example: the arena game the package installs.
        with self.export("web", os.path.join(INSIDE, "prefix", "share", "tavlo", "GameArena.tavlo")) as archive:
            self.assertEqual(archive.namelist(), ["tavlo.js", "tavlo.wasm", "index.html", "game.tavlo",
                                                  "licenses.txt"])
            self.assert_licences(archive)

    def test_a_midi_game_exports_the_instruments_its_song_plays(self):
        kind = "windows"
        if not os.path.exists(os.path.join(self.prefix, "share/tavlo/Runtimes/Windows/TavloPlayer.exe")):
            if not os.path.exists(os.path.join(self.prefix, "share/tavlo/Runtimes/WebFull/tavlo.js")):
                self.skipTest("no runtime was built")
            kind = "web"
        with self.export(kind, "showcase") as archive:
            game = zipfile.ZipFile(io.BytesIO(archive.read("game.tavlo")))
        # The showcase's song is a plain MIDI file whose four channels select programs 0 to 3.
        instruments = sorted(name for name in game.namelist() if name.startswith("instruments/"))
        self.assertEqual(instruments, ["instruments/%03d.sf2" % program for program in range(4)])
        # Each was cut from the font into the user's cache folder, from which the next export takes it.
        kept = os.path.join(self.root, "work", "cache", "tavlo", "instruments")
        folders = os.listdir(kept)
        self.assertEqual(len(folders), 1, folders)
        for name in instruments:
            data = game.read(name)
            self.assertEqual((data[:4], data[8:12]), (b"RIFF", b"sfbk"), name)
            with open(os.path.join(kept, folders[0], os.path.basename(name)), "rb") as cached:
                self.assertEqual(data, cached.read(), name)

if __name__ == "__main__":
    BUILD, SOURCE, XVFB_FIXTURE, LSAN, docs_tests = sys.argv[1:6]
    sys.path.insert(0, docs_tests)
    import first_game_test  # its PNG reader
    if subprocess.run(["unshare", "-m", "true"], capture_output=True).returncode != 0:
        print("skipped: no mount namespace can be made here (the test hides the source tree in one)")
        sys.exit(SKIPPED)
    unittest.main(argv=sys.argv[:1], verbosity=2)
