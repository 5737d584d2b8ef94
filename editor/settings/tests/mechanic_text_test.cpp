// A mechanic module translated into the interface language and back for its
// hash, and its documentation texts and search in that language.
#include "editor/settings/mechanic_text.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/base/l10n.h"
#include "script/front/arena.h"
#include "script/front/parser.h"

namespace tvu::mechanics {
namespace {

// Checks how a mechanic's module text is translated by tables of comments and docstrings, how its
// hash stays the same through such a translation, and how titles, summaries, setting labels and
// search follow the interface language. The rewriting tests pass the tables or a language code in
// directly. The documentation tests set the global locale, build a mechanic whose assets are named
// by language (docs/de.md, l10n/de.json) and read its texts through it. This helper makes one such
// asset from a name and its text.
packs::Asset asset(std::string name, std::string_view text) {
  packs::Asset a;
  a.name = std::move(name);
  a.bytes.assign(text.begin(), text.end());
  return a;
}

// A parse counts only with a module and an empty list of diagnostics. Symbols and arena live just
// for this call, so nothing but the bool leaves it.
bool parses(std::string_view source) {
  tavlo_script::SymbolTable symbols(16384);
  tavlo_script::Arena arena(262144, tavlo_script::ArenaGrowth::growable);
  const tavlo_script::ParseResult parsed = tavlo_script::parse(source, symbols, arena);
  return parsed.module != nullptr && parsed.diagnostics.empty();
}

// Holds each kind of place a translation can go: a module docstring, a comment behind code, a
// comment on its own line and an indented docstring. The blanks after "tick" are deliberate input;
// two tests depend on them.
constexpr const char* kJumpModule =
    "\"\"\"Makes the player jump.\"\"\"\n"
    "HEIGHT: tune(1, 9) = 4  # Jump height\n"
    "\n"
    "# Called every tick   \n"
    "def update():\n"
    "    \"\"\"Moves the player up.\"\"\"\n"
    "    pass\n";

// Keys are the bare texts, without the hash sign or surrounding blanks. In this raw string \n is a
// JSON escape, so the last docstring becomes two lines.
constexpr const char* kGerman = R"({
  "comments": {"Called every tick": "Bei jedem Takt aufgerufen", "Jump height": "Sprunghöhe"},
  "docstrings": {"Makes the player jump.": "Lässt den Spieler springen.",
                 "Moves the player up.": "Bewegt den Spieler\nnach oben."}
})";

TEST(MechanicRewrite, TranslatesCommentsAndDocstringsWhereTheyStand) {
  const std::string german = localize(kJumpModule, kGerman);
  // The second docstring line is indented by four blanks to stand with the first, and the
  // translated comment loses the blanks that trailed the English one.
  EXPECT_EQ(german,
            "\"\"\"Lässt den Spieler springen.\"\"\"\n"
            "HEIGHT: tune(1, 9) = 4  # Sprunghöhe\n"
            "\n"
            "# Bei jedem Takt aufgerufen\n"
            "def update():\n"
            "    \"\"\"Bewegt den Spieler\n"
            "    nach oben.\"\"\"\n"
            "    pass\n");
  EXPECT_TRUE(parses(german));
}

TEST(MechanicRewrite, LeavesAloneWhatIsNoCommentOrNoPlainDocstring) {
  // Every text that must stay has a translation here, apart from the "other" comment, so a wrong
  // match would show in the result.
  const TextTable comments{{"inside", "drinnen"}, {"note", "Notiz"}};
  const TextTable docstrings{{"Raw text.", "Roher Text."}, {"Doc.", "Dok."}};
  struct Case {
    const char* what;
    const char* source;
    const char* expected;
  };
  // The first case needs the rewriter to know it is inside a string, since the line itself looks
  // just like a comment. In the second, docstrings are left because nothing parsed, while comments
  // are still found.
  const Case cases[] = {
      {"a hash inside a triple-quoted string over several lines",
       "X = \"\"\"first\n# inside\n\"\"\"\n# note\n", "X = \"\"\"first\n# inside\n\"\"\"\n# Notiz\n"},
      {"a module that does not parse gets only its comments", "\"\"\"Doc.\"\"\"\ndef (:\n# note\n",
       "\"\"\"Doc.\"\"\"\ndef (:\n# Notiz\n"},
      {"a raw docstring", "def f():\n    r\"\"\"Raw text.\"\"\"\n", "def f():\n    r\"\"\"Raw text.\"\"\"\n"},
      {"a comment without a translation keeps its blanks", "#   other  \n", "#   other  \n"},
      {"a line ending in a carriage return keeps it", "# note\r\nY = 1\r\n", "# Notiz\r\nY = 1\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(rewrite(c.source, comments, docstrings, false), c.expected) << c.what;
  // With empty tables the copy is exact, including the blanks after "tick".
  EXPECT_EQ(rewrite(kJumpModule, {}, {}, false), kJumpModule);
}

TEST(MechanicRewrite, SkipsATranslationThatWouldBreakTheScript) {
  // One source with three targets: a triple-quoted docstring, a one-quote docstring and a comment.
  // Each case below offers a bad translation for one of them and expects the source back
  // unchanged.
  const std::string source = "'''Doc.'''\ndef f():\n    'One.'\n    pass\n# note\n";
  struct Case {
    const char* what;
    TextTable comments;
    TextTable docstrings;
  };
  // A line feed would turn "b = 1" from comment into code. A text ending in ' would meet the
  // closing ''' and end the string one character early. The NUL case passes its length, 3, because
  // a plain literal would stop at "a".
  const Case cases[] = {
      {"a comment holding a line feed", {{"note", "a\nb = 1"}}, {}},
      {"a comment holding a carriage return", {{"note", "a\rb"}}, {}},
      {"a comment holding a NUL", {{"note", std::string("a\0b", 3)}}, {}},
      {"a docstring holding a carriage return", {}, {{"Doc.", "a\rb"}}},
      {"a docstring holding its quotes", {}, {{"Doc.", "x ''' y"}}},
      {"a docstring holding a backslash", {}, {{"Doc.", "x \\ y"}}},
      {"a docstring ending in its quote character", {}, {{"Doc.", "say 'hi'"}}},
      {"a second line in a one-quote docstring", {}, {{"One.", "Eins.\nZwei."}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rewrite(source, c.comments, c.docstrings, false), source) << c.what;
  }
}

TEST(MechanicRewrite, FileForTranslatesOnlyForALanguageTheMechanicCarries) {
  packs::Mechanic m;
  m.module = "jump";
  // notes.txt holds a comment that the German table could translate, which shows that only the
  // module file is rewritten.
  m.assets = {asset("jump.py", kJumpModule), asset("l10n/de.json", kGerman), asset("notes.txt", "# Jump height")};
  const std::string english(kJumpModule);
  const auto text = [&](std::string_view name, const char* code) {
    const std::vector<uint8_t> bytes = fileFor(m, name, code);
    return std::string(bytes.begin(), bytes.end());
  };
  // English, an empty or null code and a language without a table all give the stored bytes; a
  // missing asset gives no bytes.
  EXPECT_EQ(text("jump.py", "en"), english);
  EXPECT_EQ(text("jump.py", ""), english);
  EXPECT_EQ(text("jump.py", nullptr), english);
  EXPECT_EQ(text("jump.py", "fr"), english);
  EXPECT_EQ(text("notes.txt", "de"), "# Jump height");
  EXPECT_EQ(text("jump.py", "de"), localize(kJumpModule, kGerman));
  EXPECT_EQ(text("missing.py", "de"), "");
}

TEST(MechanicRewrite, TheHashSeesThroughTranslationsAndTuneValues) {
  packs::Mechanic m;
  // A table that is not JSON must not disturb the hash or keep the German one from being used.
  m.assets = {asset("l10n/de.json", kGerman), asset("l10n/fr.json", "not json")};
  // Translating drops a comment's trailing blanks, so the library's modules have none.
  std::string module(kJumpModule);
  // Skips the four letters of "tick" and cuts the three blanks after it. Left in, they would be
  // lost in translation and the two hashes would differ.
  module.erase(module.find("tick   ") + 4, 3);
  const std::string english = normalisedHash(m, module);
  ASSERT_EQ(english.size(), 7u + 64u);
  EXPECT_EQ(english.substr(0, 7), "sha256:");
  EXPECT_EQ(english.find_first_not_of("0123456789abcdef", 7), std::string::npos);
  // The translated text is led back through the table before hashing, including the docstring that
  // became two lines.
  EXPECT_EQ(normalisedHash(m, localize(module, kGerman)), english);
  std::string tuned = module;
  // Only the value behind tune() changes, from 4 to 7.5; its range stays.
  tuned.replace(tuned.find("= 4"), 3, "= 7.5");
  EXPECT_EQ(normalisedHash(m, tuned), english);
  EXPECT_NE(normalisedHash(m, module + "X = 1\n"), english);
}

class MechanicDocs : public ::testing::Test {
 protected:
  // The locale is global, so it goes back to 0 even when a test stops early.
  void TearDown() override { l10nSetLocale(0); }
  void use(const char* code) { l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind(code))); }

  packs::Mechanic mechanic(std::string_view germanDoc) {
    packs::Mechanic m;
    m.id = "jump";
    m.title = "Jump";
    m.description = "Jumping with gravity.";
    m.functions = {{"leap", "leap()", ""}};
    // The German page must stay at index 0, because a later test overwrites that slot.
    m.assets = {asset("docs/de.md", germanDoc), asset("docs/en.md", "# Jump\n\nJumping with gravity. Hold to jump higher.\n"),
                asset("l10n/de.json", kGerman), asset("test/main.py", "def start():\n    pass\n")};
    return m;
  }
};

TEST_F(MechanicDocs, TextsComeFromThePageOfTheInterfaceLanguage) {
  // The page mixes what must be skipped (headings, a code block, list lines) with a paragraph
  // broken over two lines, which about() joins with a blank.
  const packs::Mechanic m = mechanic(
      "# Springen\n\n## Kurz\nSpringen mit Schwerkraft. Halten\nspringt höher.\n```\ncode\n```\n"
      "- `HEIGHT`: Sprunghöhe  \n- `SPEED` schnell\n");
  const packs::MechanicSetting height{"HEIGHT", "number", "Jump height", 1, 9, 1, 4};
  const packs::MechanicSetting speed{"SPEED", "number", "Speed", 1, 9, 1, 4};
  EXPECT_EQ(title(m), "Jump");
  // In English the line is the manifest's description, while about() reads the English page.
  EXPECT_EQ(line(m), "Jumping with gravity.");
  EXPECT_EQ(about(m), "Jumping with gravity. Hold to jump higher.");
  EXPECT_EQ(settingLabel(m, height), "Jump height");
  EXPECT_EQ(docstring(m, "Moves the player up."), "Moves the player up.");
  EXPECT_EQ(testScene(m), "def start():\n    pass\n");
  use("de");
  EXPECT_EQ(title(m), "Springen");
  EXPECT_EQ(line(m), "Springen mit Schwerkraft.");
  EXPECT_EQ(about(m), "Springen mit Schwerkraft. Halten springt höher.");
  EXPECT_EQ(settingLabel(m, height), "Sprunghöhe");
  EXPECT_EQ(settingLabel(m, speed), "Speed");  // a list line without a colon
  EXPECT_EQ(docstring(m, "Moves the player up."), "Bewegt den Spieler\nnach oben.");
  EXPECT_EQ(docstring(m, "Unknown."), "Unknown.");
  EXPECT_EQ(code(m), "");  // the mechanic has no module asset here
  use("ja");  // a wide colon, and a colon later on the line
  // Copied, so that the Japanese page does not reach the French checks below.
  packs::Mechanic ja = m;
  ja.assets.push_back(asset("docs/ja.md", "# ジャンプ\n- `HEIGHT`：高さ: 1〜9\n"));
  // The label starts after the first colon, here the wide one; the later colon belongs to the
  // text.
  EXPECT_EQ(settingLabel(ja, height), "高さ: 1〜9");
  use("fr");  // no French page: the English texts, the English page for about
  EXPECT_EQ(title(m), "Jump");
  EXPECT_EQ(line(m), "Jumping with gravity.");
  EXPECT_EQ(about(m), "Jumping with gravity. Hold to jump higher.");
}

TEST_F(MechanicDocs, TheLineIsTheFirstSentence) {
  struct Case {
    const char* code;
    const char* page;
    const char* line;
  };
  // A full stop ends a sentence only before a blank or the like, so "1.5" does not. The Japanese
  // stop needs no blank after it, and whichever stop comes first wins. A page with no paragraph
  // falls back to the description.
  const Case cases[] = {
      {"de", "# T\nOne. Two.", "One."},
      {"de", "# T\nVersion 1.5 without a break", "Version 1.5 without a break"},
      {"ja", "# ジャンプ\n重力で跳ぶ。長押しで高く跳ぶ。", "重力で跳ぶ。"},
      {"ja", "# T\nOne. 二。", "One."},
      {"de", "# T\n", "Jumping with gravity."},
  };
  for (const Case& c : cases) {
    use(c.code);
    packs::Mechanic m = mechanic("");
    // The page is stored under both languages, so the locale alone picks which one is read.
    m.assets.push_back(asset("docs/ja.md", c.page));
    m.assets[0] = asset("docs/de.md", c.page);
    EXPECT_EQ(line(m), c.line) << c.page;
  }
}

TEST_F(MechanicDocs, SearchFindsEveryWordFoldingOnlyAsciiCapitals) {
  const packs::Mechanic m = mechanic("# Springen\nSpringen.");
  struct Case {
    const char* query;
    bool found;
  };
  // Words may come from different texts: "gravity" is in the description and "leap" is a function
  // name. All must be found, and a query without words matches.
  const Case cases[] = {{"", true},          {"  ", true},         {"JUMP", true},     {"gravity leap", true},
                        {"jump swim", false}, {"springen", false}, {"Ä", false}};
  for (const Case& c : cases) EXPECT_EQ(matches(m, c.query), c.found) << c.query;
  use("de");
  // "jump" is nowhere on the German page, so the English texts stay searchable beside it.
  EXPECT_TRUE(matches(m, "SPRINGEN jump"));
}

TEST_F(MechanicDocs, CategoriesHaveNamesAndOtherKeysNone) {
  ASSERT_EQ(categories().size(), 6u);
  EXPECT_EQ(categories().front(), "movement");
  EXPECT_STREQ(categoryName("camera"), "Camera");
  // An unknown key gives an empty string rather than null, which EXPECT_STREQ would tell apart.
  EXPECT_STREQ(categoryName("x"), "");
}

}  // namespace
}  // namespace tvu::mechanics
