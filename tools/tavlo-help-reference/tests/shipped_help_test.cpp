// The help folder the build ships, loaded as a host loads it: every engine
// name has a page, every fixed reference of the code editor and every link
// reaches a page and heading that exist, and the code editor reads real text.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "editor/code/api_table.h"
#include "editor/code/help_reference.h"
#include "editor/code/navigation.h"
#include "editor/home/library/help_library.h"
#include "test-support/test_paths.h"
#include "tools/tavlo-help-reference/docs_pages.h"
#include "tools/tavlo-help-reference/help_folder.h"
#include "tools/tavlo-help-reference/reference_owners.h"

namespace tavlo_help_reference {
namespace {

using tvu::help::library;

// The library is one object shared by the whole process and is filled once for all these tests. A
// test that changes its locale therefore sets "en" again at its end, since the others expect
// English.
class ShippedHelp : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_GT(loadHelpFolder(defaultHelpFolder()), 0u) << defaultHelpFolder(); }
  static void TearDownTestSuite() { tvu::help::library().clear(); }

  // Whether a "page#anchor" target names a page, and a heading of it when it has an anchor.
  static bool reaches(const std::string& target) {
    // The page lookup gets the whole target, anchor included, and the anchor is then compared with
    // the headings here. For "docs/exporting#instant-share" the page must exist and must also have
    // a heading whose anchor is "instant-share".
    const size_t hash = target.find('#');
    const tvu::help::Page* page = library().page(target);
    if (!page) return false;
    if (hash == std::string::npos) return true;
    const std::string anchor = target.substr(hash + 1);
    for (const tvu::help::Block& b : page->doc.blocks) {
      if (b.kind == tvu::help::BlockKind::Heading && b.anchor == anchor) return true;
    }
    return false;
  }

  // Finds the name under which the help files a row. The page of the receiver comes first, then
  // the list of loose names, and last the part before the final dot, so a "world.spawn" that
  // neither of the first two claims gives "World". A name without a dot gives an empty string.
  static std::string owner(const tavlo_script::NativeEntry& row) {
    if (const ReceiverPage* page = receiverPage(row.receiver)) return std::string(page->owner);
    for (const LoosePage& loose : kLooseNames) {
      if (loose.name == row.name) return std::string(loose.owner);
    }
    const size_t dot = row.name.rfind('.');
    if (dot == std::string_view::npos) return {};
    std::string module(row.name.substr(0, dot));
    // Shifts the first letter to upper case by its ASCII distance, which holds for module names
    // that begin with a lower-case letter: 'w' becomes 'W'.
    module[0] = static_cast<char>(module[0] - 'a' + 'A');
    return module;
  }
};

TEST_F(ShippedHelp, EveryEngineNameHasAPage) {
  int count = 0;
  const tavlo_script::NativeEntry* rows = tavlo_script::native_table(&count);
  for (int i = 0; i < count; ++i) {
    const tavlo_script::NativeEntry& row = rows[i];
    // Rows that are left undocumented on purpose, or whose slug is hidden, have no page to look
    // for.
    if (undocumented(row) || tvu::help::hiddenSlug(row.name)) continue;
    // A global name without a dot that is not a property is looked up with no module. Every other
    // row goes through owner(), which may still answer with an empty string.
    const std::string module = row.receiver == tavlo_script::Receiver::global && row.name.find('.') == std::string::npos &&
                                       row.kind != tavlo_script::NativeKind::property
                                   ? std::string()
                                   : owner(row);
    // Keeps what follows the last dot, "spawn" for "world.spawn". Without a dot rfind gives npos,
    // and adding 1 to that would wrap round to 0 anyway, but the case is spelled out.
    std::string name(row.name.substr(row.name.rfind('.') == std::string_view::npos ? 0 : row.name.rfind('.') + 1));
    // With no module to narrow the search, the full name is used, dots included.
    if (module.empty()) name = std::string(row.name);
    const std::string target = library().referenceFor(module, name);
    EXPECT_FALSE(target.empty()) << module << " " << name;
    EXPECT_TRUE(reaches(target)) << target;
    // A member stands under a heading of its own on the page that documents its owner.
    if (row.receiver != tavlo_script::Receiver::global) {
      EXPECT_NE(target.find('#'), std::string::npos) << module << "." << name << " -> " << target;
    }
  }
  // The lookup takes the capitalised module and a name with "()" and still gives the lower-case
  // slug.
  EXPECT_EQ(library().referenceFor("World", "spawn()"), "reference/tavlo/world/spawn");
  EXPECT_EQ(library().page("reference/net/net"), nullptr);
}

TEST_F(ShippedHelp, FixedReferencesOfTheCodeEditorExist) {
  size_t count = 0;
  const tvu::code::ApiRow* rows = tvu::code::api_signature_rows(&count);
  int fixed = 0;
  for (size_t i = 0; i < count; ++i) {
    std::string_view reference = rows[i].reference;
    // A reference may carry a leading "~", which is not part of the slug and has to go before the
    // prefix test. Rows whose reference does not then start with "reference/" are not fixed ones
    // and are passed over.
    if (reference.starts_with('~')) reference.remove_prefix(1);
    if (!reference.starts_with("reference/")) continue;
    ++fixed;
    EXPECT_TRUE(reaches(std::string(reference))) << reference;
  }
  // Without this the test would pass with nothing checked if no row had a fixed reference.
  EXPECT_GT(fixed, 0);
}

TEST_F(ShippedHelp, EveryLinkReachesAPageOrAnOutsideAddress) {
  std::set<std::string> slugs;
  // Contents entries can point at a heading inside a page. Cutting at "#" and collecting in a set
  // leaves each page once; a slug without "#" stays whole, because substr takes npos as "to the
  // end".
  for (const tvu::help::TocEntry* entry : library().pages()) slugs.insert(entry->slug.substr(0, entry->slug.find('#')));
  ASSERT_FALSE(slugs.empty());
  for (const std::string& slug : slugs) {
    const tvu::help::Page* page = library().page(slug);
    ASSERT_NE(page, nullptr) << slug;
    for (const std::string& link : page->doc.links) {
      std::string target, anchor;
      // The answer 0 means the link leads nowhere and 1 means a help page, whose slug and anchor
      // come back separately. Other values are taken as outside addresses and are not followed.
      const int kind = library().resolve(slug, link, target, anchor);
      EXPECT_NE(kind, 0) << slug << ": " << link;
      if (kind == 1) {
        EXPECT_TRUE(reaches(anchor.empty() ? target : target + "#" + anchor)) << slug << ": " << link;
      }
    }
  }
  const std::vector<tvu::help::TocSection>& toc = library().toc();
  // An assertion that stops the test, because the sections are indexed right below.
  ASSERT_EQ(toc.size(), 6u);
  EXPECT_EQ(toc[0].title, "Getting Started");
  EXPECT_TRUE(toc[4].reference);
  EXPECT_TRUE(reaches("docs/getting-started#creating-a-project"));
  EXPECT_TRUE(reaches("docs/exporting#instant-share"));
  for (const char* page : {"docs/projects-and-assets", "docs/tavlo-script", "docs/sprites", "docs/sound",
                           "docs/input", "docs/panes", "reference/tavlo"}) {
    EXPECT_TRUE(reaches(page)) << page;
  }
}

// The help carries the docs folder's language page as it stands, under the
// contents' "Game Engine" and linked from the Tavlo Script page.
TEST_F(ShippedHelp, TheLanguagePageIsTheDocsFolders) {
  // Reads in binary so that line endings are compared as they are stored. A file that cannot be
  // opened gives an empty string.
  const auto text = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream read;
    read << in.rdbuf();
    return read.str();
  };
  // The shipped page must equal, byte for byte, what languageHelpPage makes of the docs page. A
  // change to the docs page therefore needs the help folder written again.
  EXPECT_EQ(text(defaultHelpFolder() + "/" + kLanguageHelpPath), languageHelpPage(text(TAVLO_DOCS_LANGUAGE_PAGE)));
  const tvu::help::Page* page = library().page("docs/language");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->title, "Tavlo Script and Python");
  EXPECT_TRUE(reaches("docs/language#what-behaves-differently"));
  const tvu::help::Page* tavloScript = library().page("docs/tavlo-script");
  ASSERT_NE(tavloScript, nullptr);
  // The page's links are kept as they are written in its Markdown, so the search is for the file
  // name "language.md" and not for the slug.
  EXPECT_NE(std::find(tavloScript->doc.links.begin(), tavloScript->doc.links.end(), "language.md"),
            tavloScript->doc.links.end());
}

TEST_F(ShippedHelp, TheCodeEditorReadsRealText) {
  tvu::code::Signature shake;
  ASSERT_TRUE(tvu::code::api_signature("Camera", "shake", shake, true));
  std::string meaning, second;
  // The reference found in the signature is the key to the parameter's line on the help page, so
  // this checks the path from code editor to help text as a whole. `second` receives the default
  // value, 8.
  EXPECT_TRUE(tvu::code::reference_param_line(shake.reference, "duration", meaning, second)) << shake.reference;
  EXPECT_NE(meaning.find("frames"), std::string::npos) << meaning;
  EXPECT_EQ(second, "8");

  tvu::code::Signature spawn;
  ASSERT_TRUE(tvu::code::api_signature("World", "spawn", spawn, true));
  EXPECT_EQ(spawn.reference, "reference/tavlo/world/spawn");

  bool listsSpawn = false;
  for (const tvu::code::NavEntry& e : tvu::code::api_entries()) {
    // Name, module and reference must match in the same entry; three entries with one match each
    // would not do.
    listsSpawn = listsSpawn || (e.name == "spawn" && e.detail == "world" && e.reference == spawn.reference);
  }
  EXPECT_TRUE(listsSpawn);
}

TEST_F(ShippedHelp, GermanFallsBackToEnglishPages) {
  const uint32_t before = library().generation();
  library().setLocale("de-DE");
  // One change of locale raises the counter by exactly one, so a holder of an older number can
  // tell that the pages have changed.
  EXPECT_EQ(library().generation(), before + 1);
  // The reference is English in every language.
  const tvu::help::Page* page = library().page("reference/tavlo/world/spawn");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->locale, "en");
  const tvu::help::Page* german = library().page("docs/getting-started");
  ASSERT_NE(german, nullptr);
  EXPECT_EQ(german->locale, "de");
  EXPECT_EQ(german->title, "Erste Schritte");
  // The contents titles change with the locale too, not just the pages.
  EXPECT_EQ(library().toc()[0].title, "Erste Schritte");
  library().setLocale("en");
}

// The help follows the interface language: a French search finds the French
// pages and quotes their French text, while the reference, which stays
// English, is still found.
TEST_F(ShippedHelp, AFrenchSearchFindsFrenchPages) {
  library().setLocale("fr");
  // The first hit must be the page on physics, and its snippet must quote the accented word, so
  // both the search and the quoted text are French here.
  const std::vector<tvu::help::SearchHit> hits = library().search("gravité saut", 60);
  ASSERT_FALSE(hits.empty());
  EXPECT_EQ(hits[0].slug, "docs/collisions-and-physics");
  EXPECT_EQ(hits[0].title, "Collisions et physique");
  EXPECT_NE(hits[0].snippet.find("gravité"), std::string::npos) << hits[0].snippet;
  EXPECT_EQ(library().page(hits[0].slug)->locale, "fr");
  // The French page's prose has no English words to find it by.
  for (const tvu::help::SearchHit& hit : library().search("landing", 60)) {
    EXPECT_NE(hit.slug, "docs/collisions-and-physics");
  }
  const std::vector<tvu::help::SearchHit> reference = library().search("spawn", 60);
  ASSERT_FALSE(reference.empty());
  EXPECT_EQ(reference[0].slug, "reference/tavlo/world/spawn");
  EXPECT_EQ(library().page(reference[0].slug)->locale, "en");
  library().setLocale("en");
  // Back in English the French word finds nothing, which shows that the search looks through the
  // pages of the current locale and not those of the one before.
  EXPECT_EQ(library().search("gravité", 60).size(), 0u);
}

// Every link of every translated page reaches a page and heading, as the
// English pages' links do.
TEST_F(ShippedHelp, TranslatedPagesLinkToPagesThatExist) {
  for (const char* locale : {"fr", "de", "es", "ja", "ko", "zh-Hans"}) {
    library().setLocale(locale);
    int own = 0;
    for (const tvu::help::TocEntry* entry : library().pages()) {
      const tvu::help::Page* page = library().page(entry->slug);
      // A page without a translation comes back in another locale, English for instance. It is
      // skipped here, so what is counted and checked is the language's own text.
      if (page == nullptr || page->locale != locale) continue;
      ++own;
      for (const std::string& link : page->doc.links) {
        std::string target, anchor;
        const int kind = library().resolve(entry->slug, link, target, anchor);
        EXPECT_NE(kind, 0) << locale << " " << entry->slug << ": " << link;
        if (kind == 1) {
          EXPECT_TRUE(reaches(anchor.empty() ? target : target + "#" + anchor)) << locale << " " << link;
        }
      }
    }
    // A language in which every page fell back would otherwise pass without a single link checked.
    EXPECT_GT(own, 0) << locale;
  }
  library().setLocale("en");
}

}  // namespace
}  // namespace tavlo_help_reference
