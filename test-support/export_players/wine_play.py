#!/usr/bin/env python3
"""Plays a Windows export as a person's PC does, under Wine: the ZIP unpacked, its
program run in a Wine prefix of its own for a counted number of ticks, and its
picture of the last tick set beside the Linux player's picture of the same game.

Imported by the tests that run Windows exports; run as a program it plays one ZIP
on the X display named by DISPLAY:

  wine_play.py ZIP --player TAVLO_PLAYER --ticks N --scratch DIR

and exits 0 when the program ran its N ticks and its picture (DIR/windows.png)
matches the Linux player's (DIR/linux.png); 1 with the reason otherwise, 77
(skipped) without Wine.
"""

import argparse
import os
import shutil
import subprocess
import sys
import zipfile

from web_play import read_png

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

# Windows' own libraries, which any Windows 10 PC has; SDL2.dll ships beside the program.
SYSTEM_DLLS = {
    "advapi32.dll", "cfgmgr32.dll", "gdi32.dll", "imm32.dll", "kernel32.dll", "msvcrt.dll", "ole32.dll",
    "oleaut32.dll", "opengl32.dll", "setupapi.dll", "shell32.dll", "user32.dll", "version.dll", "winmm.dll",
    "ws2_32.dll", "bcrypt.dll", "hid.dll", "dinput8.dll", "dxgi.dll", "d3d9.dll", "d3d11.dll", "xinput1_4.dll",
}


def imported_dlls(path):
    listed = subprocess.run(["x86_64-w64-mingw32-objdump", "-p", path], capture_output=True, text=True, check=True)
    return sorted(line.split("DLL Name:")[1].strip() for line in listed.stdout.splitlines() if "DLL Name:" in line)


def sanitizer_preload(program):
    """LD_PRELOAD for a sanitized program: the sanitizer's runtime first, then Mesa's
    drivers, which stay mapped so that the leaks they keep are named and suppressed.
    Empty for a build without sanitizers."""
    listed = subprocess.run(["ldd", program], capture_output=True, text=True).stdout
    runtime = next((line.split("=>")[1].split()[0] for line in listed.splitlines()
                    if "libasan.so" in line and "=>" in line), "")
    if not runtime:
        return ""
    libraries = "/usr/lib/" + os.path.basename(os.path.dirname(runtime)) + "/"
    mesa = [libraries + name for name in ("dri/swrast_dri.so", "libGLX_mesa.so.0", "libEGL_mesa.so.0")
            if os.path.exists(libraries + name)]
    return ":".join([runtime] + mesa)


class Wine:
    """A Wine prefix of its own under `folder`, made without the dialogs that offer
    Mono and Gecko, whose programs draw on the display `env` names."""

    def __init__(self, folder, env):
        self.env = dict(env, WINEPREFIX=os.path.join(folder, "wineprefix"), WINEDEBUG="-all",
                        WINEDLLOVERRIDES="mscoree,mshtml=", WINEARCH="win64", SDL_AUDIODRIVER="dummy")
        # The Windows SDL has its own video driver; a Linux one named for the caller is unknown to it.
        for variable in ("WAYLAND_DISPLAY", "SDL_VIDEODRIVER"):
            self.env.pop(variable, None)
        subprocess.run(["wine", "wineboot", "--init"], env=self.env, capture_output=True,
                       timeout=FIRST_START_SECONDS, check=True)

    def run(self, program, *arguments):
        return subprocess.run(["wine", program] + list(arguments), env=self.env, capture_output=True, text=True,
                              timeout=RUN_SECONDS, cwd=os.path.dirname(program))

    def close(self):
        subprocess.run(["wine", "wineboot", "--shutdown"], env=self.env, capture_output=True, timeout=120)


def unpack(zip_path, folder):
    """The export unpacked into `folder`: its entries' names and its program's path."""
    with zipfile.ZipFile(zip_path) as archive:
        names = archive.namelist()
        archive.extractall(folder)
    return names, os.path.join(folder, next((name for name in names if name.endswith(".exe")), "no .exe"))


def linux_picture(player, game, ticks, png, env):
    """The Linux player's picture of `game` at tick `ticks`, or the failed run's output."""
    # A named game keeps its saves in the person's data folder: here one beside the picture.
    env = dict(env, SDL_AUDIODRIVER="dummy", XDG_DATA_HOME=os.path.join(os.path.dirname(os.path.abspath(png)), "data"))
    preload = sanitizer_preload(player)
    if preload:
        env["LD_PRELOAD"] = preload
    return subprocess.run([player, game, "--ticks", str(ticks), "--screenshot", png], env=env, capture_output=True,
                          text=True, timeout=RUN_SECONDS)


def picture_problems(windows_png, linux_png):
    """Why the Windows program's picture is not the Linux player's; none when it is."""
    width, height, windows_rows = read_png(open(windows_png, "rb").read())
    linux = read_png(open(linux_png, "rb").read())
    if (width, height) != linux[:2]:
        return ["the Windows picture is %dx%d, the Linux one %dx%d" % ((width, height) + linux[:2])]
    off = []
    for y, (windows_row, linux_row) in enumerate(zip(windows_rows, linux[2])):
        for x in range(0, width * 3, 3):
            if max(abs(windows_row[x + c] - linux_row[x + c]) for c in range(3)) > CHANNEL_SLACK:
                off.append((x // 3, y))
    problems = []
    if len(off) > STRAY_PIXELS * width * height:
        problems.append("%d pixels differ; the first: %s" % (len(off), off[:10]))
    # Not two blank pictures: a game draws more than a few colours.
    colours = {row[x:x + 3] for row in windows_rows for x in range(0, width * 3, 3)}
    if len(colours) <= 8:
        problems.append("the Windows picture has only %d colours" % len(colours))
    return problems


def play_zip(zip_path, player, ticks, scratch):
    """Runs a Windows export's program under Wine for `ticks` ticks; the reasons
    it does not play as the Linux player does, none when it does."""
    _names, program = unpack(zip_path, os.path.join(scratch, "game"))
    if not os.path.exists(program):
        return ["the ZIP holds no program"]
    wine = Wine(scratch, os.environ)
    try:
        windows_png = os.path.join(scratch, "windows.png")
        ran = wine.run(program, "--ticks", str(ticks), "--screenshot", "Z:" + windows_png)
    finally:
        wine.close()
    if ran.returncode != 0 or not os.path.exists(windows_png):
        return ["the program under Wine failed (%d):\n%s%s" % (ran.returncode, ran.stdout, ran.stderr)]
    linux_png = os.path.join(scratch, "linux.png")
    ran = linux_picture(player, os.path.join(scratch, "game", "game.tavlo"), ticks, linux_png, os.environ)
    if ran.returncode != 0:
        return ["the Linux player failed (%d):\n%s%s" % (ran.returncode, ran.stdout, ran.stderr)]
    return picture_problems(windows_png, linux_png)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("zip")
    parser.add_argument("--player", required=True)
    parser.add_argument("--ticks", type=int, default=30)
    parser.add_argument("--scratch", required=True)
    args = parser.parse_args()
    if not shutil.which("wine"):
        print("skipped: no wine")
        return SKIPPED
    os.makedirs(args.scratch, exist_ok=True)
    problems = play_zip(args.zip, args.player, args.ticks, args.scratch)
    for problem in problems:
        print(problem)
    if not problems:
        print("played %d ticks under Wine as the Linux player plays them" % args.ticks)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
