#!/usr/bin/env python3
"""Exported games play in a browser as they play on the desktop.

Exports sample games for the web with the application's exporter, serves each
export's folder on 127.0.0.1, plays index.html?ticks=90 in headless Chromium and
checks: each tick's draw-list hash equals the one tavlo-run's frames give, the
last picture matches the desktop player's within a small per-pixel tolerance,
the mixer made sound, a General MIDI song is heard through the instruments the
export carries, a held key reaches the game; a damaged and a missing
game.tavlo each show their sentence, and a game that stops on an error says why
on the page and on the console, as does one whose tick never ends. Played as a
person plays, in one browser profile: a save made just before the tab closes is
found by the next visit, a game whose saves localStorage cannot hold says that
closing its tab at once may lose them and keeps them when hidden first (an idle
older tab of it hidden later too), and
two games on one server whose addresses differ only in punctuation keep their
saves apart while two addresses of one page share theirs, an idle older tab never
writes over a newer save, and saves earlier pages kept are found. Pictures are
kept in the scratch folder.
"""

import argparse
import json
import os
import shutil
import sys
import tempfile
import unittest
import zipfile

# The serving, playing and hashing every test of web exports shares (test-support/export_players).
from web_play import Browser, Site, canvas_picture, native_hashes, page_dom, play, read_png, run, write_png

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "test-support"))
import counter_game  # noqa: E402  the game that counts its starts and presses in its saved data
import midi_game  # noqa: E402  the General MIDI game written for the test

# Six megabytes the counting game saves on every tick, more than localStorage holds.
LARGE_SAVES = '''BULK = "saved" * 1200000

'''
SAVING_BULK = '''def update():
    storage.save("bulk", BULK)
'''
# The same saved once as the game starts, so a tab that nobody plays saves nothing more.
SAVING_BULK_AT_START = '''    storage.save("count", count)
    storage.save("bulk", BULK)
'''
LARGE_SAVES_NOTICE = ("This game keeps more saved data than the browser holds at once: closing its tab while it "
                      "plays may lose the last seconds. Switch to another tab first, and they are kept.")
# A game whose tick 5 never ends.
STUCK_MAIN = '''def update():
    if time.frame == 5:
        while True:
            pass
'''
STOPPED = "This frame ran for more than 2 seconds, so the game was stopped: is there a loop that never ends?"
# The first line the counting game prints, which says what its saved data held.
COUNTED = r"^count \d+ presses \d+$"
# A game that asks for a picture its package lacks on its first tick.
MISSING_PICTURE_MAIN = '''def update():
    if world.get("spark") is None:
        world.spawn(name="spark", sprite=Sprite("spark"), x=10, y=10)
'''

# Says when it is ready, then what was typed once it names "Bo Jo!", and every turn of the wheel.
TYPING_MAIN = '''name = ""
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

# An earlier page's store of the counting game's saves at `folder` (count 5, presses
# 7), written as that page wrote it, through the browser file system's IndexedDB
# mount, stamped `ahead` milliseconds after now. With `copy`, localStorage also holds
# a newer save of it, as that page kept it.
EARLIER_STORE = """new Promise(function (done) {
  const folder = %(folder)s, copy = %(copy)s, time = Date.now() + %(ahead)d;
  FS.mkdirTree(folder);
  FS.mount(IDBFS, {}, folder);
  FS.writeFile(folder + "/game.sav", '{"count":{"t":"i","v":5},"presses":{"t":"i","v":7}}');
  FS.utime(folder + "/game.sav", time, time);
  if (copy) localStorage.setItem("tavlo-kept:" + folder + "/game.sav", JSON.stringify({time: time + 1, bytes: copy}));
  IDBFS.syncfs(FS.lookupPath(folder).node.mount, false, function (error) {
    FS.unmount(folder);
    done(String(error || ""));
  });
})"""


def no_copies(*folders):
    """True in a page when localStorage holds no copy of a save in any of the stores `folders`."""
    return ("!Object.keys(localStorage).some(function (key) {"
            "  return %s.some(function (folder) { return key.startsWith('tavlo-kept:' + folder + '/'); });"
            "})" % json.dumps(folders))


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
                           XDG_DATA_HOME=os.path.join(self.scratch, "data"),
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

    def test_the_text_typed_and_the_wheel_reach_the_game_as_in_the_preview(self):
        project = os.path.join(self.scratch, "projects", "typing")
        os.makedirs(project, exist_ok=True)
        with open(os.path.join(project, "main.py"), "w") as out:
            out.write(TYPING_MAIN)
        with open(os.path.join(project, "settings.tavloproj"), "w") as out:
            out.write('{"name": "Typing", "experimental": {"runtime": "tavlo-script"}}')
        self.export_to(project, ["typing"])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            tab = browser.open(self.site.url("typing/index.html"))
            tab.shown("start")
            tab.key("keydown", "Enter")
            tab.console_line(r"^ready$")
            # Keys as the browser delivers a person's typing, Shift held for the capitals.
            for character in "Bo Jo!":
                code = "Space" if character == " " else "Digit1" if character == "!" else "Key" + character.upper()
                for kind in ("keyDown", "keyUp"):
                    browser.send("Input.dispatchKeyEvent", {"type": kind, "key": character, "code": code,
                                                            "text": character if kind == "keyDown" else ""},
                                 session=tab.session)
            self.assertEqual(tab.console_line(r"^named "), "named Bo Jo!")
            # One notch of a mouse wheel turned away from the player, over the canvas.
            browser.send("Input.dispatchMouseEvent", {"type": "mouseWheel", "x": 400, "y": 300, "deltaX": 0,
                                                      "deltaY": -100}, session=tab.session)
            self.assertEqual(tab.console_line(r"^wheel "), "wheel 12.0")
        finally:
            browser.close()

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

    def export_to(self, project, folders):
        """The project exported for the web and unpacked as each of the site's `folders`."""
        export = os.path.join(self.scratch, os.path.basename(project) + " (Web).zip")
        run([ARGS.tavlo_project, "export", "web", project, export])
        for folder in folders:
            with zipfile.ZipFile(export) as zipped:
                zipped.extractall(os.path.join(self.site_root, folder))

    def start_counter(self, browser, page, window=False):
        """The counting game started in a new tab at the site's `page` (in a window of
        its own with `window`), as a person starts it; the tab and its first line."""
        tab = browser.open(self.site.url(page), window)
        tab.shown("start")
        tab.key("keydown", "Enter")
        return tab, tab.console_line(COUNTED)

    def press_once(self, browser, page):
        """The counting game started for the first time in a new tab, Space pressed once; the tab."""
        tab, said = self.start_counter(browser, page)
        self.assertEqual(said, "count 1 presses 0")
        tab.key("keydown", "Space")
        tab.console_line(r"^pressed 1$")
        return tab

    def test_a_game_keeps_the_save_made_just_before_its_tab_closed(self):
        self.export_to(counter_game.write_counter_game(os.path.join(self.scratch, "projects", "closing")),
                       ["closing"])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            tab = self.press_once(browser, "closing/index.html")
            tab.close()
            _tab, said = self.start_counter(browser, "closing/index.html")
            self.assertEqual(said, "count 2 presses 1")
        finally:
            browser.close()

    def export_large(self, folder, saving, instead):
        """The counting game with saves localStorage cannot hold, `saving` put in place of `instead`."""
        project = counter_game.write_counter_game(os.path.join(self.scratch, "projects", folder))
        with open(os.path.join(project, "main.py")) as source:
            main_py = source.read()
        self.assertIn(instead, main_py)
        with open(os.path.join(project, "main.py"), "w") as out:
            out.write(LARGE_SAVES + main_py.replace(instead, saving))
        self.export_to(project, [folder])

    def hidden_copies(self, tab, presses, holding=True):
        """Waits, after `tab` was hidden, until the copies its page keeps of saves too
        large for localStorage hold one that holds `presses` presses (or, `holding`
        false, one that does not), as a person who switched away lets a moment pass;
        for each copy there, whether it holds them."""
        return tab.evaluate(
            "new Promise(function (done) {"
            "  (function look() {"
            "    const request = indexedDB.open('tavlo-kept');"
            "    request.onsuccess = function () {"
            "      const database = request.result;"
            "      const all = database.transaction(['copies']).objectStore('copies').getAll();"
            "      all.onsuccess = function () {"
            "        database.close();"
            "        const held = all.result.map(function (copy) {"
            "          return new TextDecoder().decode(copy.bytes).indexOf(%s) >= 0; });"
            "        if (held.indexOf(%s) >= 0) return done(held);"
            "        setTimeout(look, 10);"
            "      };"
            "    };"
            "  })();"
            "})" % (json.dumps('"presses":{"t":"i","v":%d}' % presses), json.dumps(holding)))

    def test_a_save_too_large_for_local_storage_is_kept_by_a_hidden_tab_and_said_to_be_at_risk(self):
        # Saves of several megabytes on every tick, more than localStorage holds: the
        # page says once that closing its tab at once may lose the last seconds, and a
        # tab hidden before it closes keeps the press it saved just before, each time.
        self.export_large("large", SAVING_BULK, "def update():\n")
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            tab, said = self.start_counter(browser, "large/index.html")
            self.assertEqual(said, "count 1 presses 0")
            tab.shown("notice")
            self.assertEqual(tab.evaluate("document.getElementById('notice').textContent"), LARGE_SAVES_NOTICE)
            for presses in (1, 2):
                with self.subTest(presses=presses):
                    tab.key("keydown", "Space")
                    tab.console_line(r"^pressed %d$" % presses)
                    tab.show_and_hide()
                    self.hidden_copies(tab, presses)
                    tab.close()
                    tab, said = self.start_counter(browser, "large/index.html")
                    self.assertEqual(said, "count %d presses %d" % (presses + 1, presses))
        finally:
            browser.close()

    def test_an_idle_older_tab_never_replaces_a_newer_save_too_large_for_local_storage(self):
        # Two windows of one game side by side: each hidden writes a copy of its saves,
        # reading nothing first, and the idle one (saving nothing after its start)
        # hidden after the newer one closed leaves the newer one's copy be, which is all
        # that keeps a press when a busy tab's last write to its store is dropped (a
        # press after a quiet spell, as here, reaches the store at once too).
        self.export_large("large-tabs", SAVING_BULK_AT_START, '    storage.save("count", count)\n')
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            idle, said = self.start_counter(browser, "large-tabs/index.html")
            self.assertEqual(said, "count 1 presses 0")
            newer, said = self.start_counter(browser, "large-tabs/index.html", window=True)
            # Started before or after the idle window's start reached the store.
            self.assertRegex(said, "^count [12] presses 0$")
            newer.key("keydown", "Space")
            newer.console_line(r"^pressed 1$")
            newer.show_and_hide()
            self.hidden_copies(newer, 1)
            newer.close()
            idle.show_and_hide()
            held = self.hidden_copies(idle, 1, holding=False)
            self.assertIn(True, held, "the idle window's copy replaced the newer one's")
            idle.close()
            _tab, said = self.start_counter(browser, "large-tabs/index.html")
            self.assertRegex(said, "^count [23] presses 1$")
        finally:
            browser.close()

    def test_a_save_is_kept_at_once_and_outlives_a_tab_put_away_without_its_pagehide(self):
        # Chromium can put away a busy tab that is closed before its pagehide runs, and
        # the game's data waits for IndexedDB's next write: what the game saves is kept
        # in the page's own store while the page runs.
        self.export_to(counter_game.write_counter_game(os.path.join(self.scratch, "projects", "leaving")),
                       ["leaving"])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            tab = self.press_once(browser, "leaving/index.html")
            tab.wait_until("Object.keys(localStorage).some(function (key) {"
                           "  return key.startsWith('tavlo-kept:') &&"
                           "    JSON.parse(localStorage.getItem(key)).bytes.indexOf(%s) >= 0; })" %
                           json.dumps('"presses":{"t":"i","v":1}'), "a copy in localStorage holding the press")
            tab.hold_back_leaving()
            tab.close()
            _tab, said = self.start_counter(browser, "leaving/index.html")
            self.assertEqual(said, "count 2 presses 1")
        finally:
            browser.close()

    def test_an_idle_older_tab_never_replaces_a_newer_save(self):
        # Tab A starts the game and idles; tab B starts from A's save, saves a press and
        # closes. A shown and hidden again has saved nothing since: the next start
        # finds B's save, and once IndexedDB holds the saves no copy is left behind.
        self.export_to(counter_game.write_counter_game(os.path.join(self.scratch, "projects", "tabs")), ["tabs"])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            idle, said = self.start_counter(browser, "tabs/index.html")
            self.assertEqual(said, "count 1 presses 0")
            newer, said = self.start_counter(browser, "tabs/index.html")
            self.assertEqual(said, "count 2 presses 0")
            newer.key("keydown", "Space")
            newer.console_line(r"^pressed 1$")
            newer.close()
            idle.show_and_hide()
            tab, said = self.start_counter(browser, "tabs/index.html")
            self.assertEqual(said, "count 3 presses 1")
            tab.wait_until(no_copies("/tavlo-saves/pages/_2ftabs_2f"), "no copy left in localStorage")
        finally:
            browser.close()

    def test_a_game_keeps_one_store_by_its_folder_apart_from_addresses_alike(self):
        # A page's folder names its store: "/x.y/" and "/x.y/index.html" are one game.
        # Letters, digits and "-" are kept in a store's name; "." and "_" are not, so
        # "x.y" and "x_y" keep theirs apart.
        self.export_to(counter_game.write_counter_game(os.path.join(self.scratch, "projects", "alike")),
                       ["x.y", "x_y"])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            for page, before in (("x.y/index.html", "count 1 presses 0"), ("x_y/index.html", "count 1 presses 0"),
                                 ("x.y/", "count 2 presses 1")):
                with self.subTest(page=page):
                    tab, said = self.start_counter(browser, page)
                    self.assertEqual(said, before)
                    tab.key("keydown", "Space")
                    tab.console_line(r"^pressed \d+$")
                    tab.close()
        finally:
            browser.close()

    def test_saves_earlier_pages_kept_are_found_and_later_saves_stay(self):
        # Stores written as earlier pages wrote them: one per whole address
        # ("/moved/index.html"), a newer copy in localStorage beside one, the first
        # names, which two addresses could share, and a save stamped an hour ahead by a
        # clock since set back. Each start finds the save, and the next start finds
        # what the game saved on top of it.
        whole = "/tavlo-saves/pages/_2f%s_2findex_2ehtml"
        hour = 3600 * 1000
        copy = '{"count":{"t":"i","v":8},"presses":{"t":"i","v":9}}'
        cases = (("moved", whole % "moved", None, 0, "moved/", "count 6 presses 7", "count 7 presses 7"),
                 ("copied", whole % "copied", copy, 0, "copied/", "count 9 presses 9", "count 10 presses 9"),
                 ("first", "/tavlo-saves/_first_index_html", None, 0, "first/index.html", "count 6 presses 7",
                  "count 7 presses 7"),
                 ("clock", "/tavlo-saves/pages/_2fclock_2f", None, hour, "clock/", "count 6 presses 7",
                  "count 7 presses 7"))
        self.export_to(counter_game.write_counter_game(os.path.join(self.scratch, "projects", "earlier")),
                       ["writer"] + [case[0] for case in cases])
        browser = Browser(ARGS.chromium, self.scratch)
        try:
            writer, _said = self.start_counter(browser, "writer/index.html")
            for folder, store, newer, ahead, page, first, second in cases:
                with self.subTest(folder=folder):
                    writer.evaluate(EARLIER_STORE % {"folder": json.dumps(store), "copy": json.dumps(newer),
                                                     "ahead": ahead})
                    tab, said = self.start_counter(browser, page)
                    self.assertEqual(said, first)
                    tab.wait_until(no_copies(store, "/tavlo-saves/pages/_2f%s_2f" % folder),
                                   "no copy left in localStorage")
                    tab.close()
                    tab, said = self.start_counter(browser, page)
                    self.assertEqual(said, second)
                    tab.close()
        finally:
            browser.close()

    def test_a_game_that_stops_says_why(self):
        # A picture its package lacks, and a tick that never ends, which the page stops
        # rather than stop answering.
        cases = (("spark", MISSING_PICTURE_MAIN, "FileNotFoundError : File not found in ZIP: spark.png",
                  "FileNotFoundError: File not found in ZIP: spark.png"),
                 ("stuck", STUCK_MAIN, "Error : " + STOPPED, "Error: " + STOPPED))
        for name, main_py, printed, shown in cases:
            with self.subTest(game=name):
                project = os.path.join(self.scratch, "projects", name)
                os.makedirs(project, exist_ok=True)
                with open(os.path.join(project, "main.py"), "w") as out:
                    out.write(main_py)
                with open(os.path.join(project, "settings.tavloproj"), "w") as out:
                    out.write('{"name": "%s", "experimental": {"runtime": "tavlo-script"}}' % name.title())
                self.export_to(project, [name])
                browser = Browser(ARGS.chromium, self.scratch)
                try:
                    tab = browser.open(self.site.url("%s/index.html?ticks=%d" % (name, TICKS)))
                    said = tab.console_line(r"^Error occured")
                    self.assertTrue(said.startswith("Error occured: " + printed), said)
                    tab.shown("problem")
                    self.assertEqual(tab.evaluate("document.getElementById('problem-text').textContent"),
                                     "The game stopped because of an error: " + shown)
                finally:
                    browser.close()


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
