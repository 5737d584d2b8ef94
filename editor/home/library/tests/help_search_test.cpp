// Search ranking and snippets, and the lookup of the page documenting an engine name.
#include <gtest/gtest.h>

#include "editor/capi/tvu_help.h"
#include "editor/home/library/help_library.h"
#include "editor/home/library/tests/help_test_files.h"

namespace tvu::help {
namespace {

// Docs pages a to e and two reference pages, listed in that order.
class HelpSearch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The all() entry points at an anchor inside the world page, not at a page of its own. Its
    // anchor also differs from the one the heading there gets, worldallcomponents, and the
    // reference lookup below must return the heading's.
    put(lib, "help-toc.json",
        R"json({"docs": [{"title": "Guides", "pages": [{"slug": "a"}, {"slug": "b"}, {"slug": "c"}, {"slug": "d"}]}],
            "reference": [{"title": "Modules", "items": [{"slug": "tavlo/world", "title": "world",
                "children": [{"slug": "tavlo/world/spawn", "title": "spawn()"},
                             {"slug": "tavlo/world#worldall", "title": "all()"}]},
                {"slug": "tavlo/Entity", "title": "Entity"}]}]})json");
    put(lib, "en/docs/a.md", "---\ntitle: Moving sprites\n---\nNothing here.");
    put(lib, "en/docs/b.md", "---\ntitle: Sprites\n---\nNothing here.");
    put(lib, "en/docs/c.md", "---\ntitle: Sound\n---\n# Sound\nsprite sprite\n## Volume\nA SPRITE again.");
    put(lib, "en/docs/d.md", "---\ntitle: Long\n---\n" + longLine);
    put(lib, "en/reference/tavlo/world.md",
        "---\nsymbol: tavlo.world\n---\n# world\n## `world.destroy(entity)`\n## `world.all(*components)`");
    put(lib, "en/reference/tavlo/world/spawn.md", "---\nsymbol: tavlo.world.spawn\n---\nMakes an entity.");
    put(lib, "en/reference/tavlo/Entity.md", "---\nsymbol: tavlo.Entity\n---\n# Entity\n## `has(component)`");
  }

  // The needle starts at byte 399, after 200 bytes of letters, the x and 198 bytes of y, and 200
  // more bytes follow it. The line is thus longer than a snippet on both sides. Members are
  // initialised before SetUp runs, which puts this text into page d.
  std::string longLine = [] {
    std::string s;
    for (int i = 0; i < 100; ++i) s += "\xC3\xA9";  // 200 bytes of two-byte letters
    s += "x";
    for (int i = 0; i < 99; ++i) s += "yy";
    return s + "needle" + std::string(200, 'z');
  }();
  Library lib;
};

TEST_F(HelpSearch, RanksTitlesBodiesAndExactNames) {
  // A title that starts with the word gives 120, one that contains it elsewhere 100, and each
  // match in the body 2. Page c has two matches in one line and one under Volume, in capitals, so
  // 3 * 2 = 6.
  const std::vector<SearchHit> hits = lib.search("Sprite", 10);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].slug, "docs/b");  // title prefix 120
  EXPECT_EQ(hits[0].score, 120);
  EXPECT_EQ(hits[1].slug, "docs/a");  // title contains 100
  EXPECT_EQ(hits[1].score, 100);
  EXPECT_EQ(hits[2].slug, "docs/c");  // three body matches
  EXPECT_EQ(hits[2].score, 6);
  EXPECT_EQ(hits[2].snippet, "sprite sprite");
  EXPECT_EQ(hits[2].anchor, "");  // under the first heading
  EXPECT_EQ(hits[2].section, "Guides");
  // The match stands below the second heading, so the hit leads there; matches under the first
  // heading lead to the top of the page with an empty anchor.
  EXPECT_EQ(lib.search("again", 10)[0].anchor, "volume");

  // Parentheses, case and closing spaces do not count. The title's 120 and another 200 for the
  // exact name make 320, which puts a named function far ahead of pages that mention it.
  for (const char* query : {"spawn", "spawn()", "SPAWN  "}) {
    const std::vector<SearchHit> named = lib.search(query, 10);
    ASSERT_EQ(named.size(), 1u) << query;
    EXPECT_EQ(named[0].score, 120 + 200) << query;
    EXPECT_TRUE(named[0].snippet.empty()) << query;
  }
  // A query without words finds nothing instead of listing each page, and a limit of 0 gives no
  // hits.
  EXPECT_TRUE(lib.search(" \t ", 10).empty());
  EXPECT_TRUE(lib.search("sprite", 0).empty());
  // Every word must be found in the page: three pages have sprite, but only c has volume too.
  EXPECT_TRUE(lib.search("sprite volume", 10).size() == 1);
  EXPECT_EQ(lib.search("sprite", 1).size(), 1u);
}

TEST_F(HelpSearch, SnippetsNeverSplitACharacter) {
  const std::vector<SearchHit> hits = lib.search("needle", 10);
  ASSERT_EQ(hits.size(), 1u);
  const std::string& snippet = hits[0].snippet;
  ASSERT_TRUE(snippet.starts_with("\xE2\x80\xA6")) << snippet;
  ASSERT_TRUE(snippet.ends_with("\xE2\x80\xA6")) << snippet;
  EXPECT_NE(snippet.find("needle"), std::string::npos);
  // The ellipsis is three bytes in UTF-8, so this takes one off each end; the length bound below
  // is for the text between them.
  const std::string inner = snippet.substr(3, snippet.size() - 6);
  EXPECT_LE(inner.size(), 140u);
  // In UTF-8 the bytes that continue a character have 10 as their top bits. The snippet must not
  // start with one, or it would begin in the middle of a letter.
  EXPECT_NE(static_cast<uint8_t>(inner[0]) & 0xC0, 0x80);

  // A match whose start falls inside a two-byte letter steps back to its lead byte.
  put(lib, "en/docs/d.md", std::string(60, 'a') + "\xC3\xA9" + std::string(38, 'b') + "k" + std::string(300, 'c'));
  // The letter takes bytes 60 and 61 and the k stands at byte 100, so the snippet opens 40 bytes
  // before the match with the letter whole. Page d must also rank before the spawn page, whose
  // word "Makes" holds a k as well.
  const std::string moved = lib.search("k", 10)[0].snippet;
  EXPECT_TRUE(moved.starts_with("\xE2\x80\xA6\xC3\xA9")) << moved;
}

// Words a page lists for search find it as its title would, in its own
// language and, through the English page, in every other.
TEST_F(HelpSearch, APagesSearchWordsFindItInEveryLanguage) {
  put(lib, "en/docs/a.md", "---\ntitle: Moving sprites\nsearch: highscore, save game\n---\nNothing here.");
  put(lib, "de/docs/a.md", "---\ntitle: Sprites bewegen\nsearch: Spielstand\n---\nNichts hier.");
  // In English the word stands in the page's own list; in German the shown page lists only
  // Spielstand, so the match has to come through its English counterpart.
  for (const char* locale : {"en", "de"}) {
    lib.setLocale(locale);
    const std::vector<SearchHit> hits = lib.search("HighScore", 10);
    ASSERT_EQ(hits.size(), 1u) << locale;
    EXPECT_EQ(hits[0].slug, "docs/a") << locale;
    // A listed word scores like a title that contains it, 100, even though it comes first in the
    // list. It is no part of the body, so there is no snippet.
    EXPECT_EQ(hits[0].score, 100) << locale;
    EXPECT_TRUE(hits[0].snippet.empty()) << locale;
  }
  // The loop has left the locale at German, which this needs: one word comes from the search list
  // and the other from the body, and together they count as one page's words.
  EXPECT_EQ(lib.search("spielstand hier", 10).size(), 1u) << "with a word of the body";
  lib.setLocale("en");
  EXPECT_TRUE(lib.search("spielstand", 10).empty()) << "the German words are the German page's";
}

TEST_F(HelpSearch, FindsTheReferenceOfAnEngineName) {
  struct Case {
    const char* module;
    const char* name;
    const char* reference;
  };
  // A page whose symbol fits the name is taken first, as for spawn. Otherwise a heading on the
  // module's page gives the anchor: `world.destroy(entity)` becomes worlddestroyentity. A member
  // not found there leaves the page alone. Tweens has no page here, yet its "has" leads to the one
  // on Entity. An unknown module, an empty name and anything called net give an empty text.
  const Case cases[] = {
      {"World", "spawn()", "reference/tavlo/world/spawn"},
      {"World", "destroy", "reference/tavlo/world#worlddestroyentity"},
      {"World", "all", "reference/tavlo/world#worldallcomponents"},  // an entry's anchor is not the page's key
      {"World", "nothing", "reference/tavlo/world"},
      {"Entity", "has", "reference/tavlo/Entity#hascomponent"},
      {"Tweens", "has", "reference/tavlo/Entity#hascomponent"},
      {"", "world", "reference/tavlo/world"},
      {"", "Entity", "reference/tavlo/Entity"},
      {"Camera", "shake", ""},
      {"World", "", ""},
      {"net", "spawn", ""},
      {"World", "net", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(lib.referenceFor(c.module, c.name), c.reference) << c.module << "." << c.name;
  lib.clear();
  EXPECT_EQ(lib.referenceFor("World", "spawn"), "");
}

TEST(HelpCalls, ReferenceForCutsToTheBuffer) {
  // The C calls share one library per process, so files left by another test would change the
  // count below. The test clears it before and after, and sets the locale back to English.
  tvu_help_clear();
  const std::string toc = R"json({"reference": [{"title": "M", "items": [{"slug": "tavlo/world/spawn", "title": "spawn()"}]}]})json";
  const std::string page = "---\nsymbol: tavlo.world.spawn\n---\n";
  tvu_help_set_file("help-toc.json", toc.data(), static_cast<uint32_t>(toc.size()));
  tvu_help_set_file("Help/en/reference/tavlo/world/spawn.md", page.data(), static_cast<uint32_t>(page.size()));
  // A null path is ignored even with bytes beside it, so the count stays at two.
  tvu_help_set_file(nullptr, page.data(), 1);
  EXPECT_EQ(tvu_help_file_count(), 2u);
  char buffer[8] = "zzzzzzz";
  // The result is the full length, 27 for "reference/tavlo/world/spawn", whatever fits. With a
  // size of 4 the buffer gets three letters and the end mark, and the byte after them keeps its z.
  EXPECT_EQ(tvu_help_reference_for("World", "spawn()", buffer, 4), 27u);
  EXPECT_STREQ(buffer, "ref");
  EXPECT_EQ(buffer[4], 'z');
  // A null buffer of size 0 is allowed and gives the same length, so a caller can ask first how
  // much room it needs.
  EXPECT_EQ(tvu_help_reference_for("World", "spawn", nullptr, 0), 27u);
  // Null names read as empty ones. Nothing is found, but the buffer is still written, so no
  // earlier text stays in it.
  EXPECT_EQ(tvu_help_reference_for(nullptr, nullptr, buffer, 8), 0u);
  EXPECT_STREQ(buffer, "");
  tvu_help_set_locale("fr_CA");
  EXPECT_EQ(library().locale(), "fr");
  tvu_help_set_locale(nullptr);
  EXPECT_EQ(library().locale(), "en");
  tvu_help_clear();
  EXPECT_EQ(tvu_help_file_count(), 0u);
}

}  // namespace
}  // namespace tvu::help
