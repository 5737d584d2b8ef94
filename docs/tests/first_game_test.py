#!/usr/bin/env python3
"""The first game of docs/making-games.md, done as the page says: its commands run
as they stand (the build's programs on the PATH), its files written from its code
blocks, and the ball found in the player's picture of tick 90 where the frames
file says it was drawn, and at rest on the floor once left long enough. Also the other ways in the page promises: a new project
that every host runs, and a Python game that the headless tools send to the player.

Usage: first_game_test.py BIN_DIR MAKING_GAMES_MD
"""

import json
import os
import re
import shutil
import struct
import subprocess
import sys
import unittest
import zlib

BIN_DIR = ""
PAGE = ""

# The orange of the new project's "ball.png": the only thing of that colour in the scene.
BALL = (0xFF, 0x8C, 0x1A)
SCENE = (320, 180)
# The picture is read back from the GPU, and may be scaled to the window: a pixel
# counts as the ball's when it is this close to the ball's colour.
COLOUR_SLACK = 40
# The ball drawn by the player and by the headless runner lands on the same tick
# at the same place, give or take the rounding of a scaled picture.
PLACE_SLACK = 3


def section_blocks(text, heading):
    """The fenced code blocks of one "## " section, as (info, body) in order."""
    start = text.index("\n" + heading + "\n")
    end = text.find("\n## ", start + 1)
    section = text[start:end if end >= 0 else len(text)]
    return [(m.group(1), m.group(2)) for m in re.finditer(r"```(\w*)\n(.*?)```", section, re.S)]


def read_png(path):
    """(width, height, rows of (r, g, b)) of an 8-bit RGB or RGBA PNG without interlace."""
    with open(path, "rb") as f:
        data = f.read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    assert depth == 8 and colour in (2, 6) and interlace == 0, header
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                predictor = left if pa <= pb and pa <= pc else up if pb <= pc else corner
                line[i] = (line[i] + predictor) & 0xFF
        rows.append([tuple(line[x * channels:x * channels + 3]) for x in range(width)])
        previous = line
    return width, height, rows


def ball_box(path):
    """The bounding box (left, top, right, bottom) of the ball's pixels in scene
    pixels, and the picture's size; None for the box when there are none. The
    picture is the window's: the scene, scaled, inside a letterbox of another
    colour than the scene's black, which is found first."""
    width, height, rows = read_png(path)
    border = rows[0][0]
    inside = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row) if p != border]
    hits = [(x, y) for y, row in enumerate(rows) for x, p in enumerate(row)
            if all(abs(a - b) <= COLOUR_SLACK for a, b in zip(p, BALL))]
    if not hits or not inside:
        return None, (width, height)
    left, top = min(x for x, _ in inside), min(y for _, y in inside)
    right, bottom = max(x for x, _ in inside) + 1, max(y for _, y in inside) + 1
    sx, sy = SCENE[0] / (right - left), SCENE[1] / (bottom - top)
    xs = [x for x, _ in hits]
    ys = [y for _, y in hits]
    return ((min(xs) - left) * sx, (min(ys) - top) * sy, (max(xs) + 1 - left) * sx,
            (max(ys) + 1 - top) * sy), (width, height)


def sanitizer_preload():
    """LD_PRELOAD for a sanitized player: the sanitizer's runtime first, then Mesa's
    drivers, which stay mapped so that the leaks they keep are named and suppressed
    (as the player's own program tests do). Empty for a build without sanitizers."""
    listed = subprocess.run(["ldd", os.path.join(BIN_DIR, "tavlo-player")], capture_output=True, text=True).stdout
    runtime = next((line.split("=>")[1].split()[0] for line in listed.splitlines()
                    if "libasan.so" in line and "=>" in line), "")
    if not runtime:
        return ""
    libraries = "/usr/lib/" + os.path.basename(os.path.dirname(runtime)) + "/"
    mesa = [libraries + name for name in ("dri/swrast_dri.so", "libGLX_mesa.so.0", "libEGL_mesa.so.0")
            if os.path.exists(libraries + name)]
    return ":".join([runtime] + mesa)


class Workspace(unittest.TestCase):
    def setUp(self):
        base = os.environ.get("TEST_TMPDIR", "/tmp")
        self.dir = os.path.join(base, "docs-%d-%s" % (os.getpid(), self._testMethodName))
        shutil.rmtree(self.dir, ignore_errors=True)
        os.makedirs(self.dir)
        self.env = dict(os.environ)
        self.env["PATH"] = BIN_DIR + os.pathsep + self.env.get("PATH", "")
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # The person's data folder, where a game played by name keeps its saves, is the workspace's.
        self.env["XDG_DATA_HOME"] = os.path.join(self.dir, "data")
        # Only the player is preloaded (the headless tools draw nothing): a shim of
        # that name ahead of the build's folder, so the page's commands stand as written.
        preload = sanitizer_preload()
        if preload:
            shims = os.path.join(self.dir, ".shims")
            os.makedirs(shims)
            shim = os.path.join(shims, "tavlo-player")
            with open(shim, "w") as f:
                f.write('#!/bin/sh\nLD_PRELOAD="%s" exec "%s" "$@"\n' % (preload, os.path.join(BIN_DIR, "tavlo-player")))
            os.chmod(shim, 0o755)
            self.env["PATH"] = shims + os.pathsep + self.env["PATH"]

    def tearDown(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def sh(self, script):
        """Runs a shell script in the workspace; its (status, stdout, stderr)."""
        done = subprocess.run(["bash", "-e", "-c", script], cwd=self.dir, env=self.env,
                              capture_output=True, text=True, timeout=600)
        return done.returncode, done.stdout, done.stderr

    def write(self, name, text):
        path = os.path.join(self.dir, name)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as f:
            f.write(text)


class FirstGame(Workspace):
    def test_the_page_as_written(self):
        with open(PAGE) as f:
            blocks = section_blocks(f.read(), "## A first game")
        kinds = [info for info, _ in blocks]
        self.assertEqual(kinds[:4], ["sh", "json", "python", "sh"], kinds)
        make, settings, main, play = (body for _, body in blocks[:4])
        frames_reader = next(body for info, body in blocks[4:] if info == "sh" and "frames.jsonl" in body)

        status, out, err = self.sh(make)
        self.assertEqual(status, 0, out + err)
        with open(os.path.join(self.dir, "mygame", "settings.tavloproj")) as f:
            written = json.load(f)
        # Every new game has an id of its own; the page shows one such.
        shown = json.loads(settings)
        self.assertRegex(written["meta"]["projectID"], r"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
        self.assertRegex(shown["meta"]["projectID"], r"^[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")
        shown["meta"]["projectID"] = written["meta"]["projectID"]
        self.assertEqual(written, shown, "the page shows the settings the tool writes")
        self.write("mygame/main.py", main)

        status, out, err = self.sh(play)
        self.assertEqual(status, 0, out + err)
        self.assertNotIn("Error", out + err)

        # The page's reader of the frames file: the ball's corner on each tick.
        status, out, err = self.sh(frames_reader)
        self.assertEqual(status, 0, err)
        corners = [line.split() for line in out.splitlines()]
        self.assertEqual(len(corners), 90, out)
        tick, x, y = corners[-1]
        self.assertEqual(tick, "89")
        x, y = float(x), float(y)
        # The ball fell and bounced: it is off its first place and inside the scene.
        self.assertTrue(0 <= x <= SCENE[0] - 8 and 0 <= y <= SCENE[1] - 8 and (x, y) != (10.0, 10.0), (x, y))

        box, size = ball_box(os.path.join(self.dir, "shot.png"))
        self.assertIsNotNone(box, "no ball in the player's picture of size %s" % (size,))
        left, top, right, bottom = box
        for got, want in ((left, x), (top, y), (right, x + 8), (bottom, y + 8)):
            self.assertLessEqual(abs(got - want), PLACE_SLACK, (box, (x, y)))

        # Left long enough, the ball comes to rest on the floor instead of
        # bouncing a little on every tick.
        status, out, err = self.sh("tavlo-run mygame --ticks 600 --frames rest.jsonl")
        self.assertEqual(status, 0, out + err)
        with open(os.path.join(self.dir, "rest.jsonl")) as f:
            last = [tuple(json.loads(line)["quads"][0][0][:2]) for line in f][-60:]
        self.assertEqual(len(set(last)), 1, last)
        self.assertEqual(last[0][1], SCENE[1] - 8, last[0])


class NewProject(Workspace):
    def test_every_host_runs_it_and_the_player_plays_it_packed(self):
        status, out, err = self.sh("tavlo-project new g && tavlo-run g --ticks 30")
        self.assertEqual(status, 0, out + err)
        status, out, err = self.sh("tavlo-project run g --ticks 30")
        self.assertEqual(status, 0, out + err)
        status, out, err = self.sh(
            "mkdir -p packed && tavlo-package packed/g.tavlo g && "
            "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "tavlo-player packed/g.tavlo --ticks 5 --screenshot g.png")
        self.assertEqual(status, 0, out + err)
        self.assertIn("Runtime: tavlo-script", out)
        box, _ = ball_box(os.path.join(self.dir, "g.png"))
        self.assertIsNotNone(box)
        # In the middle of the scene, where the new game's start() puts it.
        self.assertLessEqual(abs((box[0] + box[2]) / 2 - SCENE[0] / 2), PLACE_SLACK, box)
        self.assertLessEqual(abs((box[1] + box[3]) / 2 - SCENE[1] / 2), PLACE_SLACK, box)


class PythonGame(Workspace):
    def test_the_headless_tools_send_it_to_the_player(self):
        self.write("py/main.py", "from tavlo import *\n\ndef update():\n    pass\n")
        for command, tool in (("tavlo-run py --ticks 3", "tavlo-run"), ("tavlo-project run py", "tavlo-project")):
            status, out, err = self.sh(command)
            self.assertEqual(status, 2, out + err)
            self.assertEqual(err, tool + ": this game runs on the player's Python runtime; play it with tavlo-player\n")

    def test_it_starts_from_the_catch_game_and_no_export_takes_it(self):
        # The player's page: a Python game starts from the built catch game, which
        # plays; a Tavlo Script sample whose settings do not say so stops; the exports
        # refuse a Python game with the sentence the page quotes.
        build = os.path.dirname(os.path.normpath(BIN_DIR))
        shutil.copytree(os.path.join(build, "samples", "catch"), os.path.join(self.dir, "mine"))
        status, out, err = self.sh(
            "tavlo-package mine.tavlo mine && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "tavlo-player mine.tavlo --ticks 30")
        self.assertEqual(status, 0, out + err)
        self.assertNotIn("Error", out + err)
        bounce = os.path.join(os.path.dirname(os.path.dirname(PAGE)), "samples", "games", "bounce")
        status, out, err = self.sh(
            "tavlo-package bounce.tavlo '%s' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "tavlo-player bounce.tavlo --ticks 3" % bounce)
        self.assertIn("NameError: name 'world' is not defined", out)
        with open(os.path.join(os.path.dirname(PAGE), "tools", "tavlo-player.md")) as f:
            page = " ".join(f.read().split())
        for kind, sentence in (("windows", "Windows builds play Tavlo Script games only; this game runs on the "
                                           "Python runtime."),
                               ("web", "Web builds play Tavlo Script games only; this game runs on the Python "
                                       "runtime.")):
            status, out, err = self.sh("tavlo-project export %s mine mine-%s.zip" % (kind, kind))
            self.assertNotEqual(status, 0, out + err)
            self.assertIn(sentence, err)
            self.assertFalse(os.path.exists(os.path.join(self.dir, "mine-%s.zip" % kind)))
        self.assertIn("Windows builds play Tavlo Script games only; this game runs on the Python runtime.", page)

    def test_a_counted_player_run_of_a_failing_game_exits_1(self):
        self.write("bad/main.py", "def update():\n    print(world)\n")
        status, out, err = self.sh(
            "tavlo-package bad.tavlo bad && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "
            "tavlo-player bad.tavlo --ticks 3")
        self.assertEqual(status, 1, out + err)
        self.assertIn("Error occured: NameError", out)


if __name__ == "__main__":
    BIN_DIR, PAGE = sys.argv[1], sys.argv[2]
    unittest.main(argv=sys.argv[:1], verbosity=2)
