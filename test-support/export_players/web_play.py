#!/usr/bin/env python3
"""Plays a web export as a person's browser does: the export's folder served on
127.0.0.1, index.html?ticks=N opened in headless Chromium, and the page's account
read back (each tick's draw-list hash, the mixer's blocks, the canvas's picture).

Imported by the tests that play web exports; run as a program it plays one ZIP:

  web_play.py ZIP PROJECT --tavlo-run P --ticks N --scratch DIR [--heard] [--chromium P]

and exits 0 when the game ran its N ticks without an error, each tick's hash equal
to the one tavlo-run gives for PROJECT (a folder or a .tavlo), the mixer filled a
block a tick (with --heard, and made sound in one at least) and the canvas shows
more than a plain colour (kept as DIR/web.png); 1 with the reason otherwise, 77
(skipped) without Chromium.
"""

import argparse
import base64
import functools
import http.server
import json
import os
import re
import select
import shutil
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import zlib

SKIPPED = 77


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, text=True, **kwargs)
    if result.returncode != 0:
        raise AssertionError("%s failed (%d):\n%s\n%s" % (command[0], result.returncode, result.stdout, result.stderr))
    return result.stdout


# --- The draw-list hash, as the web shell makes it (shells/web/frame_hash.cpp) ---

FNV_OFFSET, FNV_PRIME = 0xCBF29CE484222325, 0x100000001B3


def frame_hash(frame):
    words = []

    def number(value):
        words.append(struct.unpack("<I", struct.pack("<f", value))[0])

    for value in frame["view"] + frame["projection"]:
        number(value)
    fx = frame["fx"]
    words.append(fx["enabled"])
    for name in ("bloom", "scanlines", "curvature", "vignette", "aberration"):
        words.append(fx[name][0])
        number(fx[name][1])
    for value in frame["flash"]:
        number(value)
    words.append(len(frame["batches"]))
    for _texture, first, count in frame["batches"]:
        words += [first, count]
    words.append(len(frame["quads"]))
    for quad in frame["quads"]:
        for vertex in quad:
            for value in vertex:
                number(value)
    hash_ = FNV_OFFSET
    for byte in struct.pack("<%dI" % len(words), *words):
        hash_ = ((hash_ ^ byte) * FNV_PRIME) & 0xFFFFFFFFFFFFFFFF
    return "%016x" % hash_


def native_hashes(tavlo_run, project, ticks, scratch, name, input_script=None):
    """Each tick's draw-list hash of `project` run headless by tavlo-run, a held key's
    input script given."""
    frames = os.path.join(scratch, name + ".frames.jsonl")
    command = [tavlo_run, project, "--ticks", str(ticks), "--frames", frames]
    if input_script:
        script = os.path.join(scratch, name + ".input")
        with open(script, "w") as out:
            out.write(input_script)
        command += ["--input", script]
    run(command)
    with open(frames) as lines:
        return [frame_hash(json.loads(line)) for line in lines]


# --- PNG, read and written without outside modules ---


def read_png(data):
    """(width, height, rows of RGB bytes) of an 8-bit RGB or RGBA PNG."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    position, idat = 8, b""
    while position < len(data):
        length, kind = struct.unpack(">I4s", data[position:position + 8])
        body = data[position + 8:position + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour in (2, 6), "only 8-bit RGB or RGBA pictures"
        elif kind == b"IDAT":
            idat += body
        position += 12 + length
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        row = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = row[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                row[x] = (row[x] + left) & 255
            elif kind == 2:
                row[x] = (row[x] + up) & 255
            elif kind == 3:
                row[x] = (row[x] + (left + up) // 2) & 255
            elif kind == 4:
                guess = left + up - corner
                pa, pb, pc = abs(guess - left), abs(guess - up), abs(guess - corner)
                row[x] = (row[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        previous = row
        rows.append(bytes(row) if channels == 3 else bytes(b for i, b in enumerate(row) if i % 4 != 3))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + row for row in rows)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)) +
                  chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def canvas_picture(data_url):
    """The canvas's picture the page gave as a PNG data URL, read as read_png reads."""
    assert data_url.startswith("data:image/png;base64,"), "no picture of the canvas"
    return read_png(base64.b64decode(data_url.split(",", 1)[1]))


# --- Serving and playing ---


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = dict(http.server.SimpleHTTPRequestHandler.extensions_map, **{".wasm": "application/wasm"})

    def log_message(self, *args):
        pass


class Site:
    """A static web server of `root` on a free port of 127.0.0.1, in a thread of this process."""

    def __init__(self, root):
        handler = functools.partial(QuietHandler, directory=root)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return "http://127.0.0.1:%d/%s" % (self.server.server_address[1], path)

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def page_dom(chromium, url, scratch):
    """The page's document once headless Chromium has run it, in a fresh profile."""
    profile = tempfile.mkdtemp(prefix="chromium-", dir=scratch)
    return run([chromium, "--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader",
                "--enable-unsafe-swiftshader", "--virtual-time-budget=60000", "--no-first-run",
                "--disable-background-networking", "--disable-component-update", "--disable-sync",
                "--user-data-dir=" + profile, "--window-size=800,600", "--dump-dom", url], timeout=300)


class Browser:
    """Headless Chromium driven over its DevTools pipe (JSON messages ending in a NUL
    byte on descriptors 3 and 4), in one profile for its whole life, so that what a
    page keeps in the browser's storage outlives the page as it does for a person.
    Every wait is for a message the browser sends, bounded by `seconds`."""

    def __init__(self, chromium, scratch, seconds=180):
        self.seconds = seconds
        profile = tempfile.mkdtemp(prefix="chromium-", dir=scratch)
        commands, self._commands = os.pipe()
        self._replies, replies = os.pipe()
        launch = 'exec "$0" "$@" 3<&%d 4>&%d' % (commands, replies)
        self.process = subprocess.Popen(
            ["sh", "-c", launch, chromium, "--headless", "--no-sandbox", "--disable-gpu", "--use-angle=swiftshader",
             "--enable-unsafe-swiftshader", "--no-first-run", "--disable-background-networking",
             "--disable-component-update", "--disable-sync", "--remote-debugging-pipe",
             "--user-data-dir=" + profile, "--window-size=800,600", "about:blank"],
            pass_fds=(commands, replies), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(commands)
        os.close(replies)
        self._buffer = b""
        self._last_id = 0
        self.messages = []  # every event so far, in order

    def close(self):
        os.close(self._commands)
        try:
            self.process.wait(timeout=self.seconds)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        os.close(self._replies)

    def _read(self, deadline):
        while b"\0" not in self._buffer:
            left = deadline - time.monotonic()
            ready = select.select([self._replies], [], [], max(left, 0))[0]
            if not ready:
                raise AssertionError("Chromium said nothing more in %d s" % self.seconds)
            chunk = os.read(self._replies, 1 << 16)
            if not chunk:
                raise AssertionError("Chromium ended")
            self._buffer += chunk
        message, self._buffer = self._buffer.split(b"\0", 1)
        return json.loads(message)

    def send(self, method, params=None, session=None):
        self._last_id += 1
        command = {"id": self._last_id, "method": method, "params": params or {}}
        if session:
            command["sessionId"] = session
        os.write(self._commands, json.dumps(command).encode() + b"\0")
        deadline = time.monotonic() + self.seconds
        while True:
            message = self._read(deadline)
            if message.get("id") == self._last_id:
                if "error" in message:
                    raise AssertionError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self.messages.append(message)

    def wait_for(self, matches, what):
        """The first event, seen before or from now on, for which `matches` holds."""
        deadline = time.monotonic() + self.seconds
        seen = 0
        while True:
            for message in self.messages[seen:]:
                if matches(message):
                    return message
            seen = len(self.messages)
            try:
                self.messages.append(self._read(deadline))
            except AssertionError as error:
                raise AssertionError("%s while waiting for %s" % (error, what))

    def open(self, url, window=False):
        """A new tab showing `url`, once its page has loaded; with `window`, in a window
        of its own, which leaves the other tabs' pages shown as they were."""
        target = self.send("Target.createTarget", {"url": "about:blank", "newWindow": window})["targetId"]
        session = self.send("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
        tab = Tab(self, target, session)
        self.send("Runtime.enable", session=session)
        self.send("Page.enable", session=session)
        self.send("Page.navigate", {"url": url}, session=session)
        self.wait_for(lambda m: m.get("sessionId") == session and m.get("method") == "Page.loadEventFired",
                      "the page to load")
        return tab


class Tab:
    """One tab of a Browser: what its page printed on the console, its keys and its end."""

    def __init__(self, browser, target, session):
        self.browser, self.target, self.session = browser, target, session

    def console_line(self, pattern):
        """The first line the page printed on its console that matches `pattern`."""
        def printed(message):
            if message.get("sessionId") != self.session or message.get("method") != "Runtime.consoleAPICalled":
                return False
            return re.search(pattern, console_text(message)) is not None
        return console_text(self.browser.wait_for(printed, "a console line matching %r" % pattern))

    def evaluate(self, expression):
        result = self.browser.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                        "awaitPromise": True}, session=self.session)
        if "exceptionDetails" in result:
            raise AssertionError("%s: %s" % (expression, result["exceptionDetails"]))
        return result["result"].get("value")

    def shown(self, ident):
        """Waits until the element with id `ident` is no longer hidden."""
        self.evaluate("new Promise(function (shown) {"
                      "  const element = document.getElementById(%s);"
                      "  if (!element.hidden) return shown();"
                      "  new MutationObserver(function () { if (!element.hidden) shown(); })"
                      "    .observe(element, {attributes: true});"
                      "})" % json.dumps(ident))

    def key(self, kind, code):
        """A "keydown" or "keyup" of the key with KeyboardEvent.code `code`, as the page's own presses are made."""
        self.evaluate("window.dispatchEvent(new KeyboardEvent(%s, {code: %s, key: %s, bubbles: true}))" %
                      (json.dumps(kind), json.dumps(code), json.dumps(code)))

    def wait_until(self, condition, what):
        """Waits until the JavaScript expression `condition` holds in the page, looked at
        again on each of the page's timer turns."""
        try:
            self.evaluate("new Promise(function (holds) {"
                          "  (function look() { if (%s) return holds(); setTimeout(look, 10); })();"
                          "})" % condition)
        except AssertionError as error:
            raise AssertionError("%s while waiting for %s" % (error, what))

    def show_and_hide(self):
        """The page is shown and hidden again, as when a person switches to its tab and
        away: its visibilitychange handlers run with each state in turn."""
        self.evaluate("for (const state of ['visible', 'hidden']) {"
                      "  Object.defineProperty(document, 'visibilityState', {value: state, configurable: true});"
                      "  document.dispatchEvent(new Event('visibilitychange'));"
                      "}")

    def hold_back_leaving(self):
        """From now on the page's own pagehide and visibilitychange handlers never run, as
        when Chromium puts away a busy tab that does not answer its closing in time."""
        self.evaluate("for (const [target, kind] of [[window, 'pagehide'], [document, 'visibilitychange']]) {"
                      "  target.addEventListener(kind, function (event) { event.stopImmediatePropagation(); }, true);"
                      "}")

    def close(self):
        """Closes the tab as a person does: the page is hidden and put away, then gone."""
        self.browser.send("Target.closeTarget", {"targetId": self.target})
        self.browser.wait_for(lambda m: m.get("method") == "Target.detachedFromTarget" and
                              m["params"].get("sessionId") == self.session, "the tab to close")


def console_text(message):
    return " ".join(str(argument.get("value", "")) for argument in message["params"]["args"])


def element(dom, ident):
    match = re.search(r'<pre id="%s"[^>]*>(.*?)</pre>' % ident, dom, re.S)
    return match.group(1) if match else ""


def play(chromium, site, folder, ticks, scratch, query=""):
    """(summary, hashes, picture) of the export served as `folder` of `site`, run for
    `ticks` ticks: the page's summary (None when it did not finish), each tick's
    draw-list hash and the canvas's last picture as a data URL; the page's document
    last, for a failure's message."""
    dom = page_dom(chromium, site.url("%s/index.html?ticks=%d%s" % (folder, ticks, query)), scratch)
    finished = element(dom, "tavlo-finished")
    ticks_seen = [line.split() for line in element(dom, "tavlo-ticks").splitlines()]
    return (json.loads(finished) if finished else None, [hash_ for _tick, hash_ in ticks_seen],
            element(dom, "tavlo-picture"), dom)


def play_zip(zip_path, project, tavlo_run, ticks, scratch, chromium, heard=False):
    """Unpacks and plays a web export's ZIP; the reasons it does not play as
    `project` does, none when it does."""
    site_root = os.path.join(scratch, "site")
    shutil.rmtree(site_root, ignore_errors=True)
    with zipfile.ZipFile(zip_path) as zipped:
        zipped.extractall(os.path.join(site_root, "game"))
    site = Site(site_root)
    try:
        summary, hashes, picture, dom = play(chromium, site, "game", ticks, scratch)
    finally:
        site.close()
    if summary is None:
        return ["the page did not finish its %d ticks:\n%s" % (ticks, dom[-2000:])]
    problems = []
    if summary.get("gameError"):
        problems.append("the game stopped with an error: %s" % summary["gameError"])
    expected = native_hashes(tavlo_run, project, ticks, scratch, "native")
    if hashes != expected:
        first = next((i for i, pair in enumerate(zip(hashes, expected)) if pair[0] != pair[1]),
                     min(len(hashes), len(expected)))
        problems.append("the page's draw lists differ from tavlo-run's from tick %d (%d against %d ticks)" %
                        (first + 1, len(hashes), len(expected)))
    if summary.get("audioBlocks") != ticks:
        problems.append("the mixer filled %s blocks in %d ticks" % (summary.get("audioBlocks"), ticks))
    if heard and not summary.get("audibleBlocks"):
        problems.append("the mixer made no sound")
    try:
        width, height, rows = canvas_picture(picture)
    except AssertionError as error:
        return problems + [str(error)]
    write_png(os.path.join(scratch, "web.png"), width, height, rows)
    if len(set(b for row in rows for b in row)) <= 4:
        problems.append("the canvas is a plain colour")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("zip")
    parser.add_argument("project")
    parser.add_argument("--tavlo-run", required=True)
    parser.add_argument("--ticks", type=int, default=30)
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--heard", action="store_true")
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    args = parser.parse_args()
    if not args.chromium:
        print("skipped: no chromium")
        return SKIPPED
    os.makedirs(args.scratch, exist_ok=True)
    problems = play_zip(args.zip, args.project, args.tavlo_run, args.ticks, args.scratch, args.chromium, args.heard)
    for problem in problems:
        print(problem)
    if not problems:
        print("played %d ticks in Chromium as tavlo-run plays them" % args.ticks)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
