// The help library: its file store, locale choice, page lookup with English
// fallback, the contents, links, pictures and archives.
#include <gtest/gtest.h>

#include "editor/home/library/help_library.h"
#include "editor/home/library/tests/help_test_files.h"
#include "test-support/zip_writer.h"

namespace tvu::help {
namespace {

TEST(HelpLibrary, NormalisesPathsAndMovesItsGeneration) {
  Library lib;
  const uint32_t start = lib.generation();
  // The leading slash and the Help folder come off the path, so the file is found under the name
  // that begins with its locale.
  put(lib, "/Help/en/docs/start.md", "x");
  EXPECT_NE(lib.file("en/docs/start.md"), nullptr);
  EXPECT_EQ(lib.generation(), start + 1);
  // The first three paths name no file once the slashes and the Help folder are gone, and the last
  // lies in a __MACOSX folder. None is stored, and the generation must not move, since it stands
  // for a change of the content.
  for (const char* ignored : {"Help/", "/", "", "en/__MACOSX/docs/start.md"}) {
    put(lib, ignored, "y");
    EXPECT_EQ(lib.generation(), start + 1) << ignored;
  }
  EXPECT_EQ(lib.fileCount(), 1u);
  // Null bytes with a length of zero remove the file, and the removal counts as a change of its
  // own.
  lib.setFile("en/docs/start.md", nullptr, 0);
  EXPECT_EQ(lib.fileCount(), 0u);
  EXPECT_EQ(lib.generation(), start + 2);
}

TEST(HelpLibrary, ChoosesTheHelpLocale) {
  struct Case {
    const char* code;
    const char* locale;
  };
  // Only the language part decides, in any case and with either separator after it. Both Chinese
  // codes lead to zh-Hans, even the one for the traditional script. The part must match as a
  // whole: "english" is not read as "en" but falls back to English like "pt".
  const Case cases[] = {{"fr_CA", "fr"},   {"zh_Hant", "zh-Hans"}, {"zh-TW", "zh-Hans"}, {"pt-BR", "en"},
                        {"", "en"},        {"DE-de", "de"},        {"ja", "ja"},         {"english", "en"}};
  for (const Case& c : cases) {
    Library lib;
    lib.setLocale(c.code);
    EXPECT_EQ(lib.locale(), c.locale) << c.code;
  }
  Library lib;
  const uint32_t start = lib.generation();
  lib.setLocale("de");
  // "de-AT" comes down to the German already chosen, so the second call changes nothing and the
  // generation has moved by one, not two.
  lib.setLocale("de-AT");
  EXPECT_EQ(lib.generation(), start + 1);
}

TEST(HelpLibrary, FindsPagesInTheLocaleThenEnglish) {
  Library lib;
  put(lib, "en/docs/start.md", "---\nsymbol: tavlo.start\n---\n# Start here");
  put(lib, "en/docs/guide.md", "---\ntitle: Guide\n---\nEnglish");
  // A page may be a file of its own name or the index.md of a folder with that name: this one
  // answers to docs/guide, the same slug as the English guide.md, and wins over it while the
  // locale is German.
  put(lib, "de/docs/guide/index.md", "---\ntitle: Anleitung\n---\nDeutsch");
  put(lib, "en/reference/net/lobby.md", "# Lobby");
  lib.setLocale("de");
  // The anchor is cut off before the lookup, and below a closing slash is too. Both spellings must
  // give the very same Page, as the pointers are compared, not the contents.
  const Page* start = lib.page("docs/start#install");
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->slug, "docs/start");
  // Without a title key the title is the last part of the slug; the heading "Start here" is not
  // used.
  EXPECT_EQ(start->title, "start");
  EXPECT_EQ(start->symbol, "tavlo.start");
  EXPECT_EQ(start->locale, "en");
  EXPECT_EQ(lib.page("docs/start/"), start);
  const Page* guide = lib.page("docs/guide");
  ASSERT_NE(guide, nullptr);
  EXPECT_EQ(guide->title, "Anleitung");
  EXPECT_EQ(guide->locale, "de");
  // The file is stored, but its slug has the part net, which is hidden in this build, so the
  // lookup answers as if there were no page.
  EXPECT_EQ(lib.page("reference/net/lobby"), nullptr);
  EXPECT_EQ(lib.page("docs/missing"), nullptr);
  // A remembered miss is forgotten on the next change.
  put(lib, "en/docs/missing.md", "now here");
  EXPECT_NE(lib.page("docs/missing"), nullptr);
}

TEST(HelpLibrary, HiddenSlugs) {
  struct Case {
    const char* path;
    bool hidden;
  };
  // A slug is hidden when net stands as a whole part between slashes, dots or the ends, in any
  // case. Words that merely contain the letters, such as network and cabinet, stay visible, and so
  // does a page whose anchor alone is net.
  const Case cases[] = {{"reference/net/lobby", true}, {"docs/net", true},         {"reference/tavlo.net", true},
                        {"NET", true},                 {"docs/network", false},    {"docs/start#net", false},
                        {"docs/cabinet", false},       {"reference/tavlo.net.host", true}};
  for (const Case& c : cases) EXPECT_EQ(hiddenSlug(c.path), c.hidden) << c.path;
}

TEST(HelpLibrary, BuildsTheContents) {
  Library lib;
  // Slugs in the contents lack their group, so "start" under docs means docs/start. The page
  // "gone" has no file: it drops out of the first section and takes the whole second section with
  // it, which would be left empty.
  put(lib, "help-toc.json",
      R"json({"docs": [{"title": "Getting Started", "pages": [{"slug": "start"}, {"slug": "gone"}]},
                   {"title": "Empty", "pages": [{"slug": "gone"}]}],
          "reference": [{"title": "Tavlo Modules", "items": [
             {"slug": "tavlo/world", "title": "world", "children": [{"slug": "tavlo/world/spawn", "title": "world.spawn()"}]},
             {"slug": "tavlo/missing", "title": "missing", "children": [{"slug": "tavlo/world/spawn", "title": "again"}]},
             {"slug": "net/lobby", "title": "lobby"}]}]})json");
  put(lib, "en/docs/start.md", "---\ntitle: Creating a Project\n---\n");
  put(lib, "en/reference/tavlo/world.md", "# world");
  put(lib, "en/reference/tavlo/world/spawn.md", "# spawn");
  put(lib, "en/reference/net/lobby.md", "# lobby");
  const std::vector<TocSection>& toc = lib.toc();
  ASSERT_EQ(toc.size(), 2u);
  EXPECT_EQ(toc[0].title, "Getting Started");
  EXPECT_FALSE(toc[0].reference);
  ASSERT_EQ(toc[0].entries.size(), 1u);
  // The contents give this entry no title, so it comes from the page's front matter.
  EXPECT_EQ(toc[0].entries[0].title, "Creating a Project");
  EXPECT_EQ(toc[0].entries[0].slug, "docs/start");
  EXPECT_TRUE(toc[1].reference);
  // Children follow their parent in one flat list, marked by the child flag. Two entries remain:
  // world and its spawn. The missing page is left out, the child below it adds no second spawn
  // entry, and the lobby is hidden with net.
  ASSERT_EQ(toc[1].entries.size(), 2u);
  EXPECT_EQ(toc[1].entries[1].title, "world.spawn()");
  EXPECT_TRUE(toc[1].entries[1].child);
  // Four page files are stored but three count: start, world and spawn, without the hidden lobby.
  EXPECT_EQ(lib.pages().size(), 3u);

  // There are no French pages here, so the English ones keep the section alive and only its title
  // changes.
  lib.setLocale("fr");
  EXPECT_EQ(lib.toc()[0].title, "Premiers pas");  // the known titles are translated
  // A broken contents file replaces the good one: the list becomes empty, and the earlier sections
  // are not kept.
  put(lib, "help-toc.json", "{not json");
  EXPECT_TRUE(lib.toc().empty());
}

TEST(HelpLibrary, ResolvesLinks) {
  Library lib;
  put(lib, "en/docs/engine/world.md", "# World");
  put(lib, "en/docs/guide/intro/setup.md", "# Setup");
  put(lib, "en/reference/tavlo.md", "# tavlo");
  struct Case {
    const char* from;
    const char* href;
    int result;
    const char* target;
    const char* anchor;
  };
  // The result is 1 for a help page, 2 for an outside address and 0 for a link that leads nowhere.
  // Stored pages decide how a relative link is read: "../engine/world.md" is taken from the folder
  // docs/guide, while "setup" is found below the page itself, in docs/guide/intro. A locale in
  // front and the .md or .mdx ending come off. A page that is not stored still gives 1 with its
  // slug, but a hidden one gives 0.
  const Case cases[] = {
      {"docs/guide/intro", "../engine/world.md#spawn", 1, "docs/engine/world", "spawn"},
      {"docs/guide/intro", "setup", 1, "docs/guide/intro/setup", ""},
      {"docs/start", "#setup", 1, "docs/start", "setup"},
      {"docs/start", "/fr/reference", 1, "reference/tavlo", ""},
      {"docs/start", "/en/docs/engine/world.mdx", 1, "docs/engine/world", ""},
      {"docs/start", "https://example.org/a#b", 2, "https://example.org/a#b", ""},
      {"docs/start", "mailto:a@b.c", 2, "mailto:a@b.c", ""},
      {"docs/start", "../reference/net/lobby", 0, "", ""},
      {"reference/net/x", "#a", 0, "", "a"},
      {"docs/start", "nowhere.md", 1, "docs/nowhere", ""},
      {"docs/start", "", 0, "", ""},
  };
  for (const Case& c : cases) {
    // The stale texts show that resolve writes both outputs even when it returns 0; a caller never
    // reads the values of an earlier link.
    std::string target = "stale", anchor = "stale";
    EXPECT_EQ(lib.resolve(c.from, c.href, target, anchor), c.result) << c.href;
    EXPECT_EQ(target, c.target) << c.href;
    EXPECT_EQ(anchor, c.anchor) << c.href;
  }
}

TEST(HelpLibrary, FindsPicturesLocally) {
  Library lib;
  put(lib, "en/docs/start/img/a.png", "in page folder");
  put(lib, "img/b.png", "bare");
  put(lib, "en/docs/img/c.png", "in docs");
  // No French file is stored, so the pictures under en are found only through the English
  // fallback.
  lib.setLocale("fr");
  const auto bytes = [&](std::string_view src) {
    const std::string* found = lib.image("docs/start", src);
    // A picture that is not found comes back as a null pointer, which must be tested before the
    // bytes are read.
    return found ? *found : std::string("none");
  };
  EXPECT_EQ(bytes("img/a.png"), "in page folder");
  EXPECT_EQ(bytes("img/b.png"), "bare");
  EXPECT_EQ(bytes("img/c.png"), "in docs");
  EXPECT_EQ(bytes("/img/b.png"), "bare");
  // An outside address is not cut down to its path: img/b.png is stored, yet this gives nothing.
  EXPECT_EQ(bytes("https://example.org/img/b.png"), "none");
}

TEST(HelpLibrary, AddsArchives) {
  Library lib;
  // The page is deflated, so storing it needs the unpacking, and its Help folder comes off as it
  // does in setFile.
  const std::vector<uint8_t> zip = tavlo_test::ZipWriter()
                                       .add("Help/en/docs/a.md", "# A", tavlo_test::ZipMethod::deflate)
                                       .add("en/docs/", "")
                                       .add("__MACOSX/en/docs/._a.md", "junk")
                                       .finish();
  const uint32_t start = lib.generation();
  EXPECT_EQ(lib.addArchive("", zip.data(), zip.size()), 1u);  // neither the folder nor the junk is stored
  EXPECT_EQ(lib.fileCount(), 1u);
  EXPECT_NE(lib.page("docs/a"), nullptr);
  EXPECT_GT(lib.generation(), start);
  const std::string junk = "not a zip";
  // Bytes that are no archive, and a null pointer with no length, add nothing and are reported as
  // a count of 0.
  EXPECT_EQ(lib.addArchive("", junk.data(), junk.size()), 0u);
  EXPECT_EQ(lib.addArchive("", nullptr, 0), 0u);
}

}  // namespace
}  // namespace tvu::help
