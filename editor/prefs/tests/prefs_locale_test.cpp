// The interface locale chosen from the language row and the system's languages,
// and the help library's hook that follows it.
#include <string>
#include <vector>

#include "editor/prefs/tests/prefs_fixture.h"

namespace tvu::prefs {
namespace {

std::vector<std::string> helpCodes;
void recordHelpCode(const char* code) { helpCodes.emplace_back(code ? code : "(null)"); }

class PrefsLocale : public PrefsTest {
 protected:
  void SetUp() override {
    PrefsTest::SetUp();
    helpCodes.clear();
    setHelpLocaleHook(recordHelpCode);
  }
};

TEST_F(PrefsLocale, TheLanguageRowSelectsTheLocale) {
  EXPECT_TRUE(set(kRowLanguage, 2));
  EXPECT_EQ(l10nLocale(), 1u);
  EXPECT_EQ(helpCodes, std::vector<std::string>{"fr"});

  setSystemLocaleTags("de-CH,en");
  EXPECT_STREQ(systemLocaleTags(), "de-CH,en");
  EXPECT_TRUE(set(kRowLanguage, 0));
  EXPECT_EQ(l10nLocale(), 2u);
  EXPECT_EQ((helpCodes), (std::vector<std::string>{"fr", "de"}));

  EXPECT_TRUE(set(kRowLanguage, 1));
  EXPECT_EQ(l10nLocale(), 0u);
  EXPECT_EQ((helpCodes), (std::vector<std::string>{"fr", "de", "en"}));
}

TEST_F(PrefsLocale, AChoiceThatResolvesToTheCurrentLocaleLeavesTheHelpAlone) {
  setSystemLocaleTags("en-GB");
  EXPECT_TRUE(set(kRowLanguage, 1));  // English, as before
  EXPECT_TRUE(set(kRowLanguage, 0));  // the system's languages: English again
  EXPECT_TRUE(helpCodes.empty());
  EXPECT_EQ(l10nLocale(), 0u);
}

TEST_F(PrefsLocale, TheSystemTagsTakeEffectWhenApplied) {
  setSystemLocaleTags("ja-JP");
  EXPECT_EQ(l10nLocale(), 0u);  // storing the tags applies nothing
  applyLocale();
  EXPECT_EQ(l10nLocale(), 4u);
  EXPECT_EQ(helpCodes, std::vector<std::string>{"ja"});
  setSystemLocaleTags(nullptr);
  EXPECT_STREQ(systemLocaleTags(), "");
}

TEST_F(PrefsLocale, ResetAppliesTheLocaleWhenTheLanguageChanged) {
  set(kRowLanguage, 3);  // de
  helpCodes.clear();
  reset();
  EXPECT_EQ(l10nLocale(), 0u);
  EXPECT_EQ(helpCodes, std::vector<std::string>{"en"});
}

}  // namespace
}  // namespace tvu::prefs
