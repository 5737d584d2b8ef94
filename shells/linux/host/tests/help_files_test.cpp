// Help handed to the help library once per process, dot-named files left out,
// and the language it is told: the interface's, never the system's over it.
#include <gtest/gtest.h>

#include <map>

#include "editor/capi/tvu_global.h"
#include "editor/capi/tvu_help.h"
#include "editor/capi/tvu_prefs.h"
#include "editor/home/library/help_library.h"
#include "shells/linux/host/help_files.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/preferred_languages.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_host::HelpFiles;

// Gives HelpFiles folders to load and watches what reaches its sink. The fixture's sink records
// each announced locale and keeps a map from file name to text, so a test can compare all that was
// loaded at once. One test swaps in a sink that fills the real help library and searches it. The
// last test needs no fixture: it feeds made-up environments to the language lookup.
class HelpFilesTest : public tavlo_host_test::HostScratch {
 protected:
  void SetUp() override {
    HostScratch::SetUp();
    HelpFiles::setSink({[this](const std::string& locale) { locales.push_back(locale); },
                        [this](const std::string& name, std::span<const std::uint8_t> data) {
                          files[name] = std::string(data.begin(), data.end());
                        }});
  }
  void TearDown() override {
    // The recording sink captured this fixture, so it is replaced before the fixture goes; a later
    // load would otherwise write through a dead pointer.
    HelpFiles::setSink({[](const std::string&) {}, [](const std::string&, std::span<const std::uint8_t>) {}});
    HostScratch::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
    // Makes the folders above the file first, so that names such as "help/guide/start.md" can be
    // written directly.
    std::filesystem::create_directories(std::filesystem::path(path(name)).parent_path());
    put(path(name), text);
  }

  std::vector<std::string> locales;
  std::map<std::string, std::string> files;
};

TEST_F(HelpFilesTest, TheFirstFolderIsLoadedOnceWithoutItsDotNamedFiles) {
  write("help/index.md", "home");
  write("help/guide/start.md", "start");
  write("help/.x", "hidden");
  write("help/guide/.x", "hidden too");
  // The dot rule looks at the file's own name only: this page is loaded although its folder starts
  // with a dot, while ".x" is left out at both depths.
  write("help/.d/page.md", "in a dot folder");
  write("other/index.md", "other");

  // A start without a folder does not use up the one load; the next call still counts as the
  // first.
  HelpFiles::loadOnce(std::nullopt);
  EXPECT_TRUE(locales.empty());
  HelpFiles::loadOnce(path("help"));
  HelpFiles::loadOnce(path("other"));

  EXPECT_EQ(locales.size(), 1u);
  const std::map<std::string, std::string> expected{
      {"index.md", "home"}, {"guide/start.md", "start"}, {".d/page.md", "in a dot folder"}};
  EXPECT_EQ(files, expected);
}

TEST_F(HelpFilesTest, AFolderThatCannotBeWalkedStillCountsAsLoaded) {
  // The missing folder uses up the load: its locale is announced once, and the good folder given
  // afterwards adds no files.
  HelpFiles::loadOnce(path("missing"));
  write("help/index.md", "home");
  HelpFiles::loadOnce(path("help"));
  EXPECT_EQ(locales.size(), 1u);
  EXPECT_TRUE(files.empty());
}

TEST_F(HelpFilesTest, AStartWithFrenchSavedOverAnEnglishSystemShowsAndSearchesTheFrenchManual) {
  // The application's start: the saved choice decides the interface language, then the shipped help loads.
  ::setenv("LANGUAGE", "en_US.UTF-8", 1);
  // The saved choice must win over the "en-US" passed in on the next line; the library's locale
  // below shows that it does.
  ASSERT_TRUE(tvu_prefs_set("tavlo.language", "fr"));
  tvu_set_locale("en-US");
  HelpFiles::setSink({[](const std::string& locale) { tvu_help_set_locale(locale.c_str()); },
                      [](const std::string& name, std::span<const std::uint8_t> data) {
                        tvu_help_set_file(name.c_str(), data.data(), static_cast<std::uint32_t>(data.size()));
                      }});
  HelpFiles::loadOnce(tavlo_host::HostResources::help());
  ::unsetenv("LANGUAGE");

  tvu::help::Library& library = tvu::help::library();
  EXPECT_EQ(library.locale(), "fr");
  const std::vector<tvu::help::SearchHit> hits = library.search("saut", 3);
  ASSERT_FALSE(hits.empty()) << "\"saut\" found nothing";
  EXPECT_EQ(hits[0].slug, "docs/collisions-and-physics");
  const tvu::help::Page* page = library.page(hits[0].slug);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->locale, "fr");

  // Preference, locale and help pages outlive the fixture, so they are put back by hand.
  tvu_prefs_set("tavlo.language", "");
  tvu_set_locale("en");
  tvu_help_clear();
}

TEST(PreferredLanguages, GettextsOrderWrittenAsLanguageTags) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> languages;
  };
  // The variables are asked in the order LANGUAGE, LC_ALL, LC_MESSAGES, LANG. An empty value or a
  // LANGUAGE of only "C" passes on to the next, but "POSIX" in LC_ALL ends the search with no
  // language, even with Spanish in LANG. "fr_CA.UTF-8:de:C" loses its encoding and its "C" and
  // becomes "fr-CA", "de".
  const Case cases[] = {
      {{{"LANGUAGE", "fr_CA.UTF-8:de:C"}, {"LANG", "es_ES.UTF-8"}}, {"fr-CA", "de"}},
      {{{"LANGUAGE", ""}, {"LC_ALL", "de_DE.UTF-8@euro"}, {"LANG", "es_ES"}}, {"de-DE"}},
      {{{"LANGUAGE", "C"}, {"LC_MESSAGES", "ja_JP.UTF-8"}, {"LANG", "es_ES"}}, {"ja-JP"}},
      {{{"LANG", "pt_BR.UTF-8"}}, {"pt-BR"}},
      {{{"LC_ALL", "POSIX"}, {"LANG", "es_ES"}}, {}},
      {{{"LC_ALL", "C.UTF-8"}}, {}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    // An unset name gives null and a name set to nothing gives an empty text, as getenv does.
    const auto languages = tavlo_host::preferredLanguages([&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(languages, c.languages) << (c.environment.empty() ? "" : c.environment.begin()->second);
  }
}

}  // namespace
