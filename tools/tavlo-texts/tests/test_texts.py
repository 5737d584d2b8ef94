"""The texts extractor on a small source tree, and the locale table check on
small tables, both written into the test's scratch folder."""

import io
import os
import shutil
import sys
import tempfile
import textwrap
import unittest
from contextlib import redirect_stdout

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))

import tavlo_texts  # noqa: E402
from texts_check import LOCALES, check  # noqa: E402
from texts_scan import Texts, add_runtime_strings, scan  # noqa: E402

HEADER = r'''
#pragma once
inline const char* localised(const char* english) { return english ? l10nLookup(l10nHash(english), english) : ""; }
'''

SOURCE = r'''
#include "editor/demo/words.h"
#include <cstdio>

namespace {
constexpr const char* kSaveTitle = "Save Game";
constexpr char kOne[] = "{count} sprite";
constexpr char kMany[] = "{count} sprites";
const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }
std::string counted(const char* singular, const char* plural, int n) {
  return l10nLookupPlural(l10nHash(singular), singular, plural, n);
}
void addRow(int id, const char* english) { rows.push_back(word(english)); }

// tavlo-texts: texts at 2 (the style picker shows the titles)
constexpr Style kStyles[] = {
    {"pixel", "Pixel Art", nullptr},
    {"line", "Line \u201CArt\u201D", "ignored"},
};
// tavlo-texts: counts at 2, 3
constexpr Ago kAgo[] = {{7, "{count} week ago", "{count} weeks ago"}};
// tavlo-texts: every text
constexpr const char* kTabs[] = {"Tiles", "Things"};
// tavlo-texts: texts at 2
constexpr EditRow kCutRow = {7, "Cut", "ctrl+X"};
}  // namespace

L10nLiteral runLabel = l10nLiteral("Run");

void draw(bool on, int n, const char* const* names) {
  std::fprintf(stderr, "draw: %d rows\n", n);
  const char* fromAVariable = names[n];
  const char* hint = on ? "Esc Close" : "Escape closes";
  word(hint);
  json.key("title");
  word("Play" " Again");
  localised(on ? "Hide" : "Show");
  addRow(3, "Rename\u2026");
  tvu_words("Not saved");
  l10nLookup(l10nHash("cmd.file.save"), kSaveTitle);
  l10nLookupPlural(l10nHash(kOne), kOne, kMany, n);
  counted("{count} frame", "{count} frames", n);
  word(fromAVariable);
  word("Run");
}
'''

# English (singular) -> plural, for every text the fixture shows.
EXPECTED = {
    "Pixel Art": None,
    "Line \u201cArt\u201d": None,
    "{count} week ago": "{count} weeks ago",
    "Tiles": None,
    "Things": None,
    "Cut": None,
    "Esc Close": None,
    "Escape closes": None,
    "Run": None,
    "Play Again": None,
    "Hide": None,
    "Show": None,
    "Rename\u2026": None,
    "Not saved": None,
    "Save Game": None,
    "{count} sprite": "{count} sprites",
    "{count} frame": "{count} frames",
}


def scratch():
    return tempfile.mkdtemp(dir=os.environ.get("TEST_TMPDIR"))


def write(root, relative, text):
    path = os.path.join(root, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(textwrap.dedent(text))


class ExtractorTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.root = scratch()
        write(cls.root, "editor/demo/words.h", HEADER)
        write(cls.root, "editor/demo/demo_view.cpp", SOURCE)
        # Tests are no part of the interface, whatever they look up.
        write(cls.root, "editor/demo/tests/demo_test.cpp", 'void t() { l10nLiteral("Only in a test"); }\n')
        cls.texts = scan(cls.root)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.root)

    def test_finds_exactly_the_texts_that_reach_the_lookup(self):
        found = {t.english: t.plural for t in self.texts.by_key.values()}
        self.assertEqual(found, EXPECTED)

    def test_a_text_keyed_apart_from_its_english_keeps_its_key(self):
        self.assertEqual(self.texts.by_key["cmd.file.save"].english, "Save Game")
        self.assertNotIn("Save Game", self.texts.by_key)

    def test_places_name_every_use(self):
        run = self.texts.by_key["Run"]
        self.assertEqual(len(run.places), 2)
        self.assertTrue(all(p.startswith("editor/demo/demo_view.cpp:") for p in run.places))
        lines = sorted(int(p.rsplit(":", 1)[1]) for p in run.places)
        self.assertEqual(SOURCE.splitlines()[lines[0] - 1], 'L10nLiteral runLabel = l10nLiteral("Run");')

    def test_a_lookup_of_a_variable_is_reported_not_listed(self):
        self.assertEqual(len(self.texts.variable_sites), 1)
        line = int(self.texts.variable_sites[0].rsplit(":", 1)[1])
        self.assertIn("word(fromAVariable)", SOURCE.splitlines()[line - 1])

    def test_a_wrapper_defined_apart_from_its_header_is_known_where_the_header_is_included(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/sentences.h", "#pragma once\nstd::string sentence(int capacity, const char* english);\n")
        write(root, "editor/demo/sentences.cpp", '''
            #include "editor/demo/sentences.h"
            std::string sentence(int capacity, const char* english) { return l10nLookup(l10nHash(english), english); }
            ''')
        write(root, "editor/demo/panel.cpp", '''
            #include "editor/demo/sentences.h"
            void draw() { sentence(64, "System ({language})"); }
            ''')
        # A file that does not include the header has its own, unrelated function of that name.
        write(root, "editor/other/log.cpp", 'void sentence(int n, const char* s) {}\nvoid f() { sentence(1, "log line"); }\n')
        texts = scan(root)
        self.assertEqual(sorted(texts.by_key), ["System ({language})"])

    def test_a_header_method_of_the_same_name_but_another_shape_is_not_the_wrapper(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        # The list's `add` takes an id and a label; the wrapper `add` elsewhere takes the English text second.
        write(root, "editor/kit/targets.h",
              "#pragma once\nstruct Targets { int add(int parent, const char* id, const char* label); };\n")
        write(root, "editor/demo/rows.cpp", '''
            #include "editor/kit/targets.h"
            int add(int at, const char* english) { return l10nLookup(l10nHash(english), english) != nullptr; }
            void rows() { add(1, "Open Recent"); }
            ''')
        write(root, "editor/demo/toolbar.cpp", '''
            #include "editor/kit/targets.h"
            void bar(Targets& t) { t.add(-1, "toolbar.back", l10nLiteral("Back").text()); }
            ''')
        texts = scan(root)
        self.assertEqual(sorted(texts.by_key), ["Back", "Open Recent"])

    def test_a_lookup_of_a_marked_table_or_one_that_says_where_is_not_reported(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/rows.h", "#pragma once\nstruct Row { const char* title; };\nconst Row& rowAt(int i);\n")
        write(root, "editor/demo/rows.cpp", '''
            #include "editor/demo/rows.h"
            // tavlo-texts: texts at 1
            constexpr Row kRows[] = {{"Open"}, {"Close"}};
            const Row& rowAt(int i) { return kRows[i]; }
            const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }
            void direct(int i) { word(kRows[i].title); }
            void looped() { for (const Row& row : kRows) word(row.title); }
            ''')
        write(root, "editor/demo/panel.cpp", '''
            #include "editor/demo/rows.h"
            const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }
            void accessed(int i) { word(rowAt(i).title); }
            void said(const char* name) {
              // tavlo-texts: from the host, which lists its own texts
              word(name);
            }
            void unknown(int i) { word(names[i]); }
            void twice() { word(word("Run")); }
            ''')
        texts = scan(root)
        self.assertEqual(sorted(texts.by_key), ["Close", "Open", "Run"])
        self.assertEqual(texts.variable_sites, ["editor/demo/panel.cpp:9"])

    def test_choices_lambdas_and_marked_calls_give_their_texts(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/menu.cpp", '''
            const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }
            // tavlo-texts: texts at 3 in calls
            constexpr Key key(int type, const char* label, const char* title) { return {type, label, title}; }
            constexpr Key kUndo = key(1, "\u21B6", "Undo");
            void rows(int kind, bool can, const std::string& state) {
              const char* title = kind == 1 ? "Convert to Folder" : kind == 2 ? "Convert to File" : "Save as Folder";
              word(title);
              const char* shown = state == "private" ? "Only Me" : "Anyone";
              word(shown);
              const auto answer = [&](bool ok, const char* why) { return ok ? "" : word(why); };
              answer(can, "Nothing to undo");
              key(2, "\u21B7", "Redo");
            }
            // tavlo-texts: texts at 2
            #define WORDS(X) \\
              X(intro, "Ready-made pieces.") \\
              X(none, "None here yet.")
            #define LITERAL(name, english) L10nLiteral name = l10nLiteral(english);
            WORDS(LITERAL)
            X(outside, "Not in the list");
            ''')
        texts = scan(root)
        self.assertEqual(sorted(texts.by_key), ["Anyone", "Convert to File", "Convert to Folder", "None here yet.",
                                                "Nothing to undo", "Only Me", "Ready-made pieces.", "Redo",
                                                "Save as Folder", "Undo"])
        self.assertEqual(len(texts.variable_sites), 1)  # the macro's own l10nLiteral(english)

    def test_a_wrapper_is_known_through_headers_that_include_each_other(self):
        # first.cpp reads the two headers first; second.cpp, read after it, must still see words.h through both.
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/a.h", '#pragma once\n#include "editor/demo/b.h"\n#include "editor/demo/words.h"\n')
        write(root, "editor/demo/b.h", '#pragma once\n#include "editor/demo/a.h"\n')
        write(root, "editor/demo/words.h", HEADER)
        write(root, "editor/demo/first.cpp", '#include "editor/demo/a.h"\n')
        write(root, "editor/demo/second.cpp", '#include "editor/demo/b.h"\nvoid f() { localised("Start Over"); }\n')
        self.assertEqual(sorted(scan(root).by_key), ["Start Over"])

    def test_an_unnamed_parameter_makes_no_wrapper(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/view.cpp", '''
            const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }
            bool activate(const Target& target, uint32_t) { word(rows[target.index].name); return true; }
            void press(const Target& t) { activate(t, 1); }
            ''')
        self.assertEqual(scan(root).variable_sites, ["editor/demo/view.cpp:3"])

    def test_texts_of_the_shipped_data_files_are_listed(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "resources/Starters.json",
              '[{"id": "StarterRunner", "title": "Runner", "description": "One button jumps.", "lines": 3,'
              ' "guideSteps": ["Run your game", 4]}]')
        write(root, "resources/starters/StarterRunner/guide.json",
              '{"title": "Runner", "steps": [{"title": "Jump higher", "done": "run", "text": "Press **Run**."}]}')
        write(root, "resources/Snippets.json", '[{"id": "SnippetRow", "title": "Spawn a row"')
        texts = scan(root)
        self.assertEqual(sorted(texts.by_key),
                         ["Jump higher", "One button jumps.", "Press **Run**.", "Run your game", "Runner"])
        self.assertEqual(len(texts.conflicts), 1)
        self.assertIn("resources/Snippets.json", texts.conflicts[0])

    def test_runtime_tables_mark_texts_of_other_platforms(self):
        texts = Texts()
        add_runtime_strings(texts, ["cmd.app.quit\tQuit", "cmd.app.quit.mac\tQuit Tavlo",
                                    "cmd.app.quit.windows\tExit", "File\tFile", "no tab here",
                                    "Touch Bar\tTouch Bar\tmac"], "command table")
        self.assertEqual({k: t.platform for k, t in texts.by_key.items()},
                         {"cmd.app.quit": None, "cmd.app.quit.mac": "mac", "cmd.app.quit.windows": None,
                          "File": None, "Touch Bar": "mac"})

    def test_one_key_for_two_english_texts_is_a_conflict(self):
        texts = Texts()
        add_runtime_strings(texts, ["cmd.a\tOpen", "cmd.a\tOpen File"], "command table")
        self.assertEqual(len(texts.conflicts), 1)


def table_file(rows):
    lines = []
    for english, text, singular in rows:
        third = "nullptr" if singular is None else f'"{singular}"'
        lines.append(f'    {{"{english}", "{text}", {third}}},')
    body = "\n".join(lines)
    return f"namespace tvu {{\nconstexpr L10nSource kSource[] = {{\n{body}\n}};\n}}\n"


# The fixture's texts, and a correct translation table for every locale.
TEXTS = [("Play", None), ("Saved {name}", None), ("{count} sprite", "{count} sprites"), ("%d × %d", None)]
GOOD = {
    "fr": [("Play", "Jouer", None), ("Saved {name}", "{name} enregistré", None),
           ("{count} sprite", "{count} sprites", "{count} sprite"), ("%d × %d", "%d × %d", None)],
    "de": [("Play", "Spielen", None), ("Saved {name}", "{name} gespeichert", None),
           ("{count} sprite", "{count} Sprites", "{count} Sprite"), ("%d × %d", "%d × %d", None)],
    "es": [("Play", "Jugar", None), ("Saved {name}", "{name} guardado", None),
           ("{count} sprite", "{count} sprites", "{count} sprite"), ("%d × %d", "%d × %d", None)],
    "ja": [("Play", "プレイ", None), ("Saved {name}", "{name} を保存しました", None),
           ("{count} sprite", "{count} 個のスプライト", None), ("%d × %d", "%d × %d", None)],
    "ko": [("Play", "플레이", None), ("Saved {name}", "{name} 저장됨", None),
           ("{count} sprite", "스프라이트 {count}개", None), ("%d × %d", "%d × %d", None)],
    "zh-Hans": [("Play", "运行", None), ("Saved {name}", "已保存 {name}", None),
                ("{count} sprite", "{count} 个精灵", None), ("%d × %d", "%d × %d", None)],
}


class CheckTest(unittest.TestCase):
    def setUp(self):
        self.tables = scratch()
        self.tables_with(GOOD)

    def tearDown(self):
        shutil.rmtree(self.tables)

    def tables_with(self, tables):
        for code, name, _ in LOCALES:
            write(self.tables, name, table_file(tables[code]))

    def changed(self, code, english, row):
        tables = {k: list(v) for k, v in GOOD.items()}
        tables[code] = [row if r[0] == english else r for r in tables[code]]
        return tables

    @staticmethod
    def texts(extra=()):
        texts = Texts()
        for english, plural in list(TEXTS) + list(extra):
            texts.add(english, english, "editor/demo/demo_view.cpp:1", plural=plural)
        return texts

    def test_complete_tables_pass(self):
        report = check(self.texts(), self.tables)
        self.assertEqual(report.errors, [])
        self.assertEqual(report.missing, {code: [] for code, _, _ in LOCALES})
        self.assertEqual(report.entries, {code: 4 for code, _, _ in LOCALES})
        self.assertFalse(report.failed(complete=True))

    def test_a_text_added_without_translations_is_missing_everywhere(self):
        report = check(self.texts(extra=[("Pause", None)]), self.tables)
        self.assertEqual(report.missing, {code: ["Pause"] for code, _, _ in LOCALES})
        self.assertTrue(report.failed(complete=True))
        # Until the translations are complete, missing ones are counted and do not fail.
        self.assertFalse(report.failed(complete=False))

    def test_a_text_of_another_platform_may_stay_untranslated(self):
        texts = self.texts()
        texts.add("cmd.app.quit.mac", "Quit Tavlo", "command table", platform="mac")
        self.assertFalse(check(texts, self.tables).failed(complete=True))

    def test_wrong_fields_in_one_locale_fail_that_locale_alone(self):
        cases = [
            ("placeholder typo", "de", "Saved {name}", ("Saved {name}", "{nmae} gespeichert", None)),
            ("placeholder dropped", "ja", "Saved {name}", ("Saved {name}", "保存しました", None)),
            ("singular typo", "es", "{count} sprite", ("{count} sprite", "{count} sprites", "{cuont} sprite")),
            ("conversions swapped", "ko", "%d × %d", ("%d × %d", "%s × %d", None)),
        ]
        for name, code, english, row in cases:
            with self.subTest(name):
                self.tables_with(self.changed(code, english, row))
                report = check(self.texts(), self.tables)
                self.assertEqual(len(report.errors), 1, report.errors)
                self.assertIn(f" {code} ", report.errors[0])
                self.assertTrue(report.failed(complete=False))

    def test_doubled_braces_are_no_placeholder(self):
        texts = self.texts(extra=[("Use {{braces}}", None)])
        tables = {k: v + [("Use {{braces}}", "{{x}}", None)] for k, v in GOOD.items()}
        self.tables_with(tables)
        self.assertEqual(check(texts, self.tables).errors, [])

    def test_an_entry_whose_english_is_gone_fails(self):
        tables = {k: list(v) for k, v in GOOD.items()}
        tables["fr"].append(("Play Again", "Rejouer", None))
        self.tables_with(tables)
        report = check(self.texts(), self.tables)
        self.assertEqual(len(report.errors), 1)
        self.assertIn("'Play Again'", report.errors[0])

    def test_a_count_needs_its_singular_where_the_locale_has_one(self):
        for code, fails in (("fr", True), ("zh-Hans", False)):
            with self.subTest(code):
                self.tables_with(self.changed(code, "{count} sprite", ("{count} sprite", "{count} sprites", None)))
                self.assertEqual(bool(check(self.texts(), self.tables).errors), fails)

    def test_a_row_of_another_shape_is_an_error(self):
        write(self.tables, "l10n_french.cpp", 'constexpr L10nSource kSource[] = {{"Play", "Jouer"}};\n')
        report = check(self.texts(), self.tables)
        self.assertEqual(len(report.errors), 1)
        self.assertIn("l10n_french.cpp:1", report.errors[0])


class CommandTest(unittest.TestCase):
    def test_check_exits_1_on_missing_texts_only_when_asked_for_completeness(self):
        root = scratch()
        self.addCleanup(shutil.rmtree, root)
        write(root, "editor/demo/view.cpp", 'auto a = l10nLiteral("Play"); auto b = l10nLiteral("Pause");\n')
        for code, name, _ in LOCALES:
            write(root, f"editor/base/{name}", table_file([("Play", "x", None)]))
        for arguments, status in (([], 0), (["--complete"], 1)):
            with self.subTest(arguments=arguments):
                out = io.StringIO()
                with redirect_stdout(out):
                    self.assertEqual(tavlo_texts.main(["check", "--root", root] + arguments), status)
                self.assertIn("fr: 1 entries, 1 texts untranslated", out.getvalue())


if __name__ == "__main__":
    unittest.main()
