#!/usr/bin/env python3
"""A web game that saves on every tick, played in headless Chromium: how fast the
page still runs while the browser keeps what the game saved.

The game holds a text of SIZE bytes in its storage and saves a counter on every
tick, so every tick writes the whole storage (SIZE bytes and a little more); size
0 is the page's pace on the machine with small saves. It is exported for the web
with tavlo-project, the runtime measured (--runtime) put in place of the one the
export carries, served on 127.0.0.1, started as a person starts it, and measured
over a window after a warm-up. For each size the line gives the page's frames a
second (requestAnimationFrame), the game's ticks a second (30 is full speed), and
the longest gap between two frames (a page that freezes while it saves shows it
here). Figures only; it never fails on them.

  web_saves_benchmark.py --tavlo-project P --runtime BUILD/runtimes/WebFull
                         --scratch DIR [--sizes MiB,...] [--seconds S] [--chromium P]
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import zipfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "test-support", "export_players"))
from web_play import Browser, Site, run  # noqa: E402  serving and driving Chromium, as the web tests do

SKIPPED = 77
RUNTIME_FILES = ("tavlo.js", "tavlo.wasm", "index.html")
# The game prints a line every this many ticks; the window's ticks are read from them.
REPORT_EVERY = 30

MAIN_PY = '''blob = ""
ticks = 0


def start():
    global blob
    blob = "x" * {size}
    storage.save("blob", blob)


def update():
    global ticks
    ticks += 1
    storage.save("ticks", ticks)
    if ticks % {every} == 0:
        print("ticks " + str(ticks))
'''

# Run in the page: frames and their longest gap by requestAnimationFrame, and the
# game's tick lines with their times, over the window.
MEASURE = '''new Promise(function (done) {
  const log = console.log;
  const lines = [];
  console.log = function (line) {
    const match = /^ticks (\\d+)$/.exec(String(line));
    if (match) lines.push([performance.now(), +match[1]]);
    return log.apply(console, arguments);
  };
  const first = performance.now();
  let frames = 0, last = first, longest = 0;
  function frame(now) {
    frames += 1;
    longest = Math.max(longest, now - last);
    last = now;
    if (now - first < %(ms)d) return requestAnimationFrame(frame);
    console.log = log;
    const seconds = (now - first) / 1000;
    const ticks = lines.length > 1 ? (lines[lines.length - 1][1] - lines[0][1]) /
                  ((lines[lines.length - 1][0] - lines[0][0]) / 1000) : 0;
    done({seconds: seconds, fps: frames / seconds, ticksPerSecond: ticks, longestFrameMs: longest});
  }
  requestAnimationFrame(frame);
})'''


def export_game(tavlo_project, runtime, scratch, site_root, size):
    folder = os.path.join(scratch, "projects", "saves-%d" % size)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "main.py"), "w") as out:
        out.write(MAIN_PY.format(size=size, every=REPORT_EVERY))
    with open(os.path.join(folder, "settings.tavloproj"), "w") as out:
        json.dump({"name": "Saves", "experimental": {"runtime": "tavlo-script"}}, out)
    export = os.path.join(scratch, "saves-%d (Web).zip" % size)
    run([tavlo_project, "export", "web", folder, export])
    name = "saves-%d" % size
    with zipfile.ZipFile(export) as zipped:
        zipped.extractall(os.path.join(site_root, name))
    # The runtime measured stands in for the one the export carries, so that two
    # builds of it can be measured side by side.
    for runtime_file in RUNTIME_FILES:
        shutil.copy(os.path.join(runtime, runtime_file), os.path.join(site_root, name, runtime_file))
    return name


def measure(browser, site, name, seconds):
    tab = browser.open(site.url(name + "/index.html"))
    tab.shown("start")
    tab.key("keydown", "Enter")
    # A second of warm-up: the first save, the store's first write, the compiler's tiers.
    tab.console_line(r"^ticks %d$" % REPORT_EVERY)
    result = tab.evaluate(MEASURE % {"ms": seconds * 1000})
    tab.close()
    return result


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--tavlo-project", required=True)
    parser.add_argument("--runtime", required=True,
                        help="the folder holding the tavlo.js, tavlo.wasm and index.html measured")
    parser.add_argument("--scratch", required=True)
    parser.add_argument("--sizes", default="0,1,8", help="storage sizes in MiB, comma-separated")
    parser.add_argument("--seconds", type=int, default=10)
    parser.add_argument("--chromium", default=shutil.which("chromium"))
    args = parser.parse_args()
    missing = [name for name in RUNTIME_FILES if not os.path.isfile(os.path.join(args.runtime, name))]
    if missing or not args.chromium:
        print("web_saves_benchmark skipped: %s" % ("no web runtime in " + args.runtime if missing else "no chromium"))
        return SKIPPED
    os.makedirs(args.scratch, exist_ok=True)
    scratch = tempfile.mkdtemp(prefix="web-saves-", dir=args.scratch)
    site_root = os.path.join(scratch, "site")
    os.makedirs(site_root)
    site = Site(site_root)
    browser = Browser(args.chromium, scratch, seconds=max(180, args.seconds * 3))
    try:
        print("web saves: a game saving its whole storage on every tick, %d s a size" % args.seconds)
        print("%-10s %10s %12s %16s" % ("storage", "frames/s", "ticks/s", "longest frame"))
        for mib in (float(size) for size in args.sizes.split(",")):
            name = export_game(args.tavlo_project, args.runtime, scratch, site_root, int(mib * 1024 * 1024))
            result = measure(browser, site, name, args.seconds)
            print("%-10s %10.1f %12.1f %13.0f ms" % ("%g MiB" % mib, result["fps"], result["ticksPerSecond"],
                                                      result["longestFrameMs"]))
    finally:
        browser.close()
        site.close()
        shutil.rmtree(scratch, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
