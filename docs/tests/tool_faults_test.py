#!/usr/bin/env python3
"""What the tools' pages promise of every tool, run as build systems and file
managers run them: a folder, a pipe nobody writes to or an endless device named
where a file belongs is refused at once with the reason; results that cannot
reach standard output (a full disk, a closed stream) end the tool non-zero,
saying so; --help prints the usage on standard output and exits 0; a wrong
argument is named on the first line.

Usage: tool_faults_test.py BIN_DIR SOURCE_DIR
"""

import os
import shutil
import struct
import subprocess
import sys
import tempfile
import unittest
import warnings
import zipfile
import zlib

BIN = ""
SOURCE = ""
# A run that has not ended by then is held up: the deadline only bounds the wait.
DEADLINE = 120


def program(name):
    if name == "tavlo-texts":
        return [sys.executable, os.path.join(SOURCE, "tools/tavlo-texts/tavlo_texts.py")]
    if name == "include-graph":
        return [sys.executable, os.path.join(SOURCE, "tools/include-graph/include_graph.py")]
    return [os.path.join(BIN, name)]


def run(name, arguments):
    """(status, stdout, stderr), or None when the run was held up past the deadline."""
    try:
        done = subprocess.run(program(name) + arguments, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, timeout=DEADLINE)
    except subprocess.TimeoutExpired:
        return None
    return done.returncode, done.stdout.decode(errors="replace"), done.stderr.decode(errors="replace")


def smf():
    """A Standard MIDI File of one note."""
    track = bytes([0, 0x90, 60, 100, 0x60, 0x80, 60, 0, 0, 0xFF, 0x2F, 0])
    return b"MThd" + struct.pack(">IHHH", 6, 0, 1, 96) + b"MTrk" + struct.pack(">I", len(track)) + track


def png():
    """A PNG picture of one opaque pixel."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    header = struct.pack(">IIBBBBB", 1, 1, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(b"\0\xff\x80\0\xff")) + \
        chunk(b"IEND", b"")


class ToolFaults(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.scratch = tempfile.mkdtemp(prefix="tool-faults-", dir=os.environ.get("TEST_TMPDIR"))
        cls.folder = os.path.join(cls.scratch, "folder")
        os.mkdir(cls.folder)
        cls.pipe = os.path.join(cls.scratch, "pipe")
        os.mkfifo(cls.pipe)
        cls.project = os.path.join(cls.scratch, "game")
        os.mkdir(cls.project)
        with open(os.path.join(cls.project, "main.py"), "w") as f:
            f.write('def update():\n    print("tick")\n')
        with open(os.path.join(cls.project, "settings.tavloproj"), "w") as f:
            f.write('{"experimental": {"runtime": "tavlo-script"}}\n')
        cls.script = os.path.join(cls.project, "main.py")
        cls.song = os.path.join(cls.scratch, "song.mid")
        with open(cls.song, "wb") as f:
            f.write(smf())

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.scratch)

    def fill(self, words, given=""):
        return [w.replace("{in}", given).replace("{tmp}", self.scratch).replace("{game}", self.project)
                .replace("{py}", self.script).replace("{mid}", self.song) for w in words]

    def test_folders_pipes_and_endless_devices_are_refused_with_the_reason(self):
        # (tool, arguments, status, the line said); {in} is the input that is no file.
        cases = [
            ("tavlo-synth", ["info", "{in}"], 1, "tavlo-synth: cannot read {in}: {why}"),
            ("tavlo-synth", ["render", "{in}", "--out", "{tmp}/x.wav"], 1, "tavlo-synth: cannot read {in}: {why}"),
            ("tavlo-synth", ["info", "{mid}", "--doc", "{in}"], 1, "tavlo-synth: cannot read {in}: {why}"),
            ("tavlo-script", ["check", "{in}"], 1, "tavlo-script: cannot read {in}: {why}"),
            ("tavlo-script", ["run", "{in}"], 1, "tavlo-script: cannot read {in}: {why}"),
            ("tavlo-view", ["access", "1", "--script", "{in}", "--boxes"], 1, "tavlo-view: cannot read {in}: {why}"),
            ("tavlo-view", ["access", "7", "--file", "{in}", "--boxes"], 1, "tavlo-view: cannot read {in}: {why}"),
            ("tavlo-help-reference", ["{tmp}/help", "--parameters", "{in}"], 1,
             "tavlo-help-reference: cannot read {in}: {why}"),
            ("tavlo-run", ["{game}", "--input", "{in}"], 3, "tavlo-run: {in}: {why}"),
            ("tavlo-split-instruments", ["{in}", "{tmp}/split"], 1, "tavlo-split-instruments: cannot read {in}: {why}"),
            ("tavlo-mcp-serve", ["--stdio", "{game}", "--snippets", "{in}"], 1,
             "tavlo-mcp-serve: cannot read {in}: {why}"),
            ("tavlo-project", ["unpack", "{in}", "{tmp}/unpacked"], 3, "tavlo-project: cannot read {in}: {why}"),
            ("tavlo-project", ["import", "{game}", "{in}"], 1, "tavlo-project: no file was imported"),
            ("tavlo-player", ["{in}", "--ticks", "1"], 1, "Cannot open: {in}: {why}"),
        ]
        inputs = [(self.folder, "is a folder"), (self.pipe, "is not a regular file"),
                  ("/dev/zero", "is not a regular file")]
        for given, why in inputs:
            for tool, arguments, status, said in cases:
                with self.subTest(tool=tool, arguments=" ".join(arguments), given=given):
                    ran = run(tool, self.fill(arguments, given))
                    self.assertIsNotNone(ran, "the run was held up")
                    self.assertEqual(ran[0], status, ran[2])
                    self.assertIn(said.replace("{in}", given).replace("{why}", why) + "\n", ran[2])
        # A project the tools read whole is refused when it is no file, as any other input.
        for given in (self.pipe, "/dev/zero"):
            with self.subTest(tool="tavlo-project files", given=given):
                ran = run("tavlo-project", ["files", given])
                self.assertIsNotNone(ran, "the run was held up")
                self.assertEqual(ran[:1], (3,), ran[2])
                self.assertEqual(ran[2], "tavlo-project: cannot read %s: is not a regular file\n" % given)

    def test_an_archive_holding_a_name_twice_is_refused_by_every_reader(self):
        twice = os.path.join(self.scratch, "twice.tavlo")
        with warnings.catch_warnings():
            warnings.simplefilter("ignore")  # zipfile's own word on the repeated name
            with zipfile.ZipFile(twice, "w") as archive:
                archive.writestr("settings.tavloproj", '{"experimental": {"runtime": "tavlo-script"}}')
                archive.writestr("main.py", 'def update():\n    print("first")\n')
                archive.writestr("cover.png", png())
                archive.writestr("main.py", 'def update():\n    print("last")\n')
        said = "%s: it holds two files named \u201cmain.py\u201d\n" % twice
        # (tool, arguments, status, the line said)
        cases = [
            ("tavlo-run", [twice, "--ticks", "1"], 3, "tavlo-run: " + said),
            ("tavlo-project", ["files", twice], 3, "tavlo-project: " + said),
            ("tavlo-project", ["run", twice, "--ticks", "1"], 3, "tavlo-project: " + said),
            ("tavlo-project", ["unpack", twice, os.path.join(self.scratch, "twice")], 3, "tavlo-project: " + said),
            ("tavlo-project", ["archive", twice, os.path.join(self.scratch, "again.tavlo")], 3,
             "tavlo-project: " + said),
            ("tavlo-project", ["export", "web", twice, os.path.join(self.scratch, "twice.zip")], 3,
             "tavlo-project: " + said),
            ("tavlo-mcp-serve", ["--stdio", twice], 1, "tavlo-mcp-serve: " + said),
            ("tavlo-player", [twice, "--ticks", "1"], 255, said),
            ("tavlo-thumbnailer", [twice, os.path.join(self.scratch, "twice.png")], 1, ""),
        ]
        for tool, arguments, status, line in cases:
            with self.subTest(tool=tool, arguments=" ".join(arguments)):
                ran = run(tool, arguments)
                self.assertIsNotNone(ran, "the run was held up")
                self.assertEqual(ran[0], status, ran[2])
                self.assertIn(line, ran[2])
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "twice")))
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "twice.png")))
        self.assertFalse(os.path.exists(os.path.join(self.scratch, "again.tavlo")))

    def test_a_write_that_fails_says_why(self):
        long_name = os.path.join(self.scratch, "a" * 300)
        disk_full = "the disk is full"
        too_long = "the name is too long"
        # (tool, arguments, status, the line said); /dev/full takes no byte, as a full disk.
        cases = [
            ("tavlo-run", ["{game}", "--ticks", "2", "--audio", "/dev/full"], 3,
             "tavlo-run: /dev/full: cannot be written: " + disk_full),
            ("tavlo-run", ["{game}", "--ticks", "2", "--frames", "/dev/full"], 3,
             "tavlo-run: /dev/full: cannot be written: " + disk_full),
            ("tavlo-run", ["{game}", "--ticks", "2", "--audio", long_name + ".wav"], 3,
             "tavlo-run: %s.wav: cannot be written: %s" % (long_name, too_long)),
            ("tavlo-synth", ["render", "{mid}", "--out", "/dev/full"], 1,
             "tavlo-synth: cannot write /dev/full: " + disk_full),
            ("tavlo-synth", ["render", "{mid}", "--out", long_name + ".wav"], 1,
             "tavlo-synth: cannot write %s.wav: %s" % (long_name, too_long)),
            ("tavlo-project", ["archive", "{game}", "/dev/full"], 3,
             "tavlo-project: cannot write /dev/full: " + disk_full),
            ("tavlo-project", ["archive", "{game}", long_name + ".tavlo"], 3,
             "tavlo-project: cannot write %s.tavlo: %s" % (long_name, too_long)),
            ("tavlo-project", ["run", "{game}", "--ticks", "1", "--save", "/dev/full"], 3,
             "tavlo-project: cannot write /dev/full: " + disk_full),
            ("tavlo-project", ["new", long_name], 1,
             "tavlo-project: \u201c%s\u201d couldn't be written: %s" % ("a" * 300, too_long)),
            ("tavlo-mcp-serve", ["--stdio", "{game}", "--save", "/dev/full"], 1,
             "tavlo-mcp-serve: cannot write /dev/full: " + disk_full),
            ("tavlo-view", ["picture", "0", "/dev/full", "--boxes"], 1,
             "tavlo-view: cannot write /dev/full: " + disk_full),
            ("tavlo-package", ["/dev/full", "{game}"], 1, "tavlo-package: cannot write /dev/full: " + disk_full),
        ]
        for tool, arguments, status, said in cases:
            with self.subTest(tool=tool, arguments=" ".join(arguments)):
                ran = run(tool, self.fill(arguments))
                self.assertIsNotNone(ran, "the run was held up")
                self.assertEqual(ran[0], status, ran[2])
                self.assertIn(said + "\n", ran[2])

    def test_a_full_disk_is_said_to_be_full(self):
        # A small disk of its own, where the user may mount one; /dev/full stands in elsewhere.
        if subprocess.run(["unshare", "-rm", "true"], stderr=subprocess.DEVNULL).returncode != 0:
            self.skipTest("no mount namespace to hold a small disk")
        archive = os.path.join(self.scratch, "game.tavlo")
        self.assertEqual(run("tavlo-project", ["archive", self.project, archive])[0], 0)
        disk = os.path.join(self.scratch, "disk")
        os.mkdir(disk)
        # (tool, arguments, status, the line said); {disk} is the full disk.
        cases = [
            ("tavlo-project", ["unpack", archive, "{disk}/game"], 1,
             "tavlo-project: \u201cmain.py\u201d couldn't be written: the disk is full"),
            ("tavlo-project", ["new", "{disk}/new"], 1, "couldn't be written: the disk is full"),
            ("tavlo-project", ["archive", self.project, "{disk}/game.tavlo"], 3,
             "tavlo-project: cannot write {disk}/game.tavlo: the disk is full"),
            ("tavlo-run", [self.project, "--ticks", "2", "--audio", "{disk}/sound.wav"], 3,
             "tavlo-run: {disk}/sound.wav: cannot be written: the disk is full"),
        ]
        for tool, arguments, status, said in cases:
            with self.subTest(tool=tool, arguments=" ".join(arguments)):
                script = ('mount -t tmpfs -o size=64k tmpfs "$1" && head -c 1000000 /dev/zero > "$1/fill" 2>/dev/null; '
                          'shift; exec "$@"')
                command = ["unshare", "-rm", "sh", "-c", script, "sh", disk] + program(tool) + \
                    [a.replace("{disk}", disk) for a in arguments]
                done = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, timeout=DEADLINE)
                said_now = done.stderr.decode(errors="replace")
                self.assertEqual(done.returncode, status, said_now)
                self.assertIn(said.replace("{disk}", disk), said_now)

    def test_damaged_storage_is_kept_aside_and_said(self):
        folder = os.path.join(self.scratch, "saves")
        os.mkdir(folder)
        damaged = '{"best":{"t":"i","v":12},"name":{"t":"s"'
        with open(os.path.join(folder, "storage.json"), "w") as f:
            f.write(damaged)
        ran = run("tavlo-run", [self.project, "--ticks", "1", "--storage", folder])
        self.assertEqual(ran[0], 0, ran[2])
        file = os.path.join(folder, "storage.json")
        self.assertIn("tavlo-run: %s is damaged: it is kept as %s.damaged, and the game starts from what could be "
                      "read of it\n" % (file, file), ran[2])
        with open(file + ".damaged") as f:
            self.assertEqual(f.read(), damaged)
        # A second damaged file finds the name taken: the run does not start, and neither file is touched.
        with open(file, "w") as f:
            f.write(damaged)
        ran = run("tavlo-run", [self.project, "--ticks", "1", "--storage", folder])
        self.assertEqual(ran[0], 3, ran[2])
        with open(file) as f:
            self.assertEqual(f.read(), damaged)

    def test_results_that_cannot_reach_standard_output_end_the_tool_saying_so(self):
        # (tool, arguments, the status of a failed write, input); each prints results when all is well.
        cases = [
            ("tavlo-script", ["tokens", "{py}"], 1, None),
            ("tavlo-script", ["check", "{py}"], 1, None),
            ("tavlo-synth", ["info", "{mid}"], 1, None),
            ("tavlo-project", ["files", "{game}"], 3, None),
            ("tavlo-project", ["new", "--list"], 3, None),
            ("tavlo-run", ["{game}", "--ticks", "2"], 3, None),
            ("tavlo-view", ["access", "0", "--boxes"], 1, None),
            ("tavlo-mcp-serve", ["--stdio", "{game}"], 1, b'{"jsonrpc":"2.0","id":1,"method":"ping"}\n'),
            ("tavlo-help-reference", ["--help"], 1, None),
            ("tavlo-split-instruments", ["--help"], 1, None),
            ("tavlo-package", ["--help"], 1, None),
            ("tavlo-thumbnailer", ["--help"], 3, None),
        ]
        for tool, arguments, status, given in cases:
            for place, reason in (("/dev/full", "the disk is full"), ("closed", "it is closed")):
                with self.subTest(tool=tool, arguments=" ".join(arguments), stdout=place):
                    command = program(tool) + self.fill(arguments)
                    if place == "closed":
                        command = ["sh", "-c", 'exec "$@" >&-', "sh"] + command
                    with open("/dev/full", "wb") as full:
                        done = subprocess.run(command, input=given or b"",
                                              stdout=full if place == "/dev/full" else None,
                                              stderr=subprocess.PIPE, timeout=DEADLINE)
                    said = done.stderr.decode(errors="replace")
                    self.assertEqual(done.returncode, status, said)
                    # The reason is said where the system still gives it when the tool ends.
                    lost = "%s: cannot write standard output" % tool
                    self.assertTrue(lost + "\n" in said or "%s: %s\n" % (lost, reason) in said, said)

    def test_help_goes_to_standard_output_and_exits_zero(self):
        tools = ["tavlo", "tavlo-run", "tavlo-script", "tavlo-view", "tavlo-synth", "tavlo-project",
                 "tavlo-help-reference", "tavlo-mcp-serve", "tavlo-split-instruments", "tavlo-package",
                 "tavlo-thumbnailer", "tavlo-player", "tavlo-texts", "include-graph"]
        for tool in tools:
            with self.subTest(tool=tool):
                ran = run(tool, ["--help"])
                self.assertIsNotNone(ran, "the run was held up")
                self.assertEqual(ran[0], 0, ran[2])
                self.assertTrue(ran[1].startswith("usage:"), ran[1])
                self.assertIn(tool.replace("include-graph", "include_graph.py"), ran[1])
                self.assertEqual(ran[2], "")

    def test_a_wrong_argument_is_named_first(self):
        # (tool, arguments, status, the first line on standard error)
        cases = [
            ("tavlo", ["--bogus"], 2, "tavlo: unknown option --bogus"),
            ("tavlo-run", ["{game}", "--bogus"], 3, "tavlo-run: unknown option '--bogus'"),
            ("tavlo-script", ["chek", "{py}"], 1, "tavlo-script: unknown command 'chek'"),
            ("tavlo-view", ["picture", "1", "{tmp}/o.png", "--bogus"], 2, "tavlo-view: unknown option '--bogus'"),
            ("tavlo-synth", ["info", "{mid}", "--loop"], 2,
             "tavlo-synth: unknown option '--loop' (info takes --doc only)"),
            ("tavlo-project", ["export", "mac", "{game}", "{tmp}/o.zip"], 2,
             "tavlo-project: no export is called 'mac' (web or windows)"),
            ("tavlo-help-reference", ["{tmp}/help", "--bogus"], 2, "tavlo-help-reference: unknown option '--bogus'"),
            ("tavlo-mcp-serve", ["--stdio", "{game}", "--bogus"], 2, "tavlo-mcp-serve: unknown option '--bogus'"),
            ("tavlo-split-instruments", ["font.sf2"], 2, "tavlo-split-instruments: FONT.sf2 and OUT_DIR are needed"),
            ("tavlo-package", ["out.tavlo"], 2, "tavlo-package: a DIR is needed"),
            ("tavlo-thumbnailer", ["-q", "a", "b"], 2, "tavlo-thumbnailer: unknown option '-q'"),
            ("tavlo-player", ["--bogus", "x"], 2, "tavlo-player: unknown option '--bogus'"),
            ("include-graph", ["--bogus"], 2, "include_graph.py: --bogus is no folder"),
        ]
        for tool, arguments, status, first in cases:
            with self.subTest(tool=tool, arguments=" ".join(arguments)):
                ran = run(tool, self.fill(arguments))
                self.assertIsNotNone(ran, "the run was held up")
                self.assertEqual(ran[0], status, ran[2])
                self.assertEqual(ran[2].split("\n")[0], first)
                self.assertIn("usage:", ran[2])


if __name__ == "__main__":
    BIN, SOURCE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
