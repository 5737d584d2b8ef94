// Help handed to the help library once per process, dot-named files left out,
// and the language it is told, from the locale variables.
#include <gtest/gtest.h>

#include <map>

#include "shells/linux/host/help_files.h"
#include "shells/linux/host/preferred_languages.h"
#include "shells/linux/host/tests/host_scratch.h"

namespace {

using tavlo_host::HelpFiles;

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
    HelpFiles::setSink({[](const std::string&) {}, [](const std::string&, std::span<const std::uint8_t>) {}});
    HostScratch::TearDown();
  }
  void write(const std::string& name, const std::string& text) {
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
  write("help/.d/page.md", "in a dot folder");
  write("other/index.md", "other");
  ::setenv("LANGUAGE", "fr_CA.UTF-8:de", 1);

  HelpFiles::loadOnce(std::nullopt);
  EXPECT_TRUE(locales.empty());
  HelpFiles::loadOnce(path("help"));
  HelpFiles::loadOnce(path("other"));
  ::unsetenv("LANGUAGE");

  EXPECT_EQ(locales, std::vector<std::string>{"fr-CA"});
  const std::map<std::string, std::string> expected{
      {"index.md", "home"}, {"guide/start.md", "start"}, {".d/page.md", "in a dot folder"}};
  EXPECT_EQ(files, expected);
}

TEST_F(HelpFilesTest, AFolderThatCannotBeWalkedStillCountsAsLoaded) {
  HelpFiles::loadOnce(path("missing"));
  write("help/index.md", "home");
  HelpFiles::loadOnce(path("help"));
  EXPECT_EQ(locales.size(), 1u);
  EXPECT_TRUE(files.empty());
}

TEST(PreferredLanguages, GettextsOrderWrittenAsLanguageTags) {
  struct Case {
    std::map<std::string, std::string> environment;
    std::vector<std::string> languages;
  };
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
    const auto languages = tavlo_host::preferredLanguages([&c](const char* name) -> const char* {
      const auto found = c.environment.find(name);
      return found == c.environment.end() ? nullptr : found->second.c_str();
    });
    EXPECT_EQ(languages, c.languages) << (c.environment.empty() ? "" : c.environment.begin()->second);
  }
}

}  // namespace
