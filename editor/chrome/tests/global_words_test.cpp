// The handle-free calls: feature flags, the account hook, the locale and the
// host's localised words, interned safely from many threads.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "editor/window/command_table.h"
#include "editor/capi/tvu.h"
#include "editor/base/l10n.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/home/library/help_library.h"
#include "editor/prefs/prefs.h"

namespace tvu {
namespace {

// The locale is shared by the whole process, so it is put back after each test. Otherwise a test
// that chose German would change the words in the next one.
class GlobalWords : public ::testing::Test {
 protected:
  void TearDown() override { l10nSetLocale(0); }
};

TEST_F(GlobalWords, FlagsTextIsTheBuildsFeatureSet) {
  // Compares the whole line, so a flag added, moved or changed in the build must be changed here
  // as well.
  EXPECT_STREQ(tvu_flags(),
               "tavlo-flags release=1 net=1/0 starters=1/1 mechanics=1/1 mcp=1/1 folder_projects=1/1 direct=1/1 "
               "account=0/0 debugger_values=0/0");
}

TEST_F(GlobalWords, AccountOverrideChangesNothingAndOtherNamesAnswerZero) {
  // Even the name "account" answers 0, the same as another flag's name or null, so the call gives
  // no sign of a change.
  EXPECT_EQ(tvu_test_flag_override("account", 1), 0);
  EXPECT_EQ(tvu_test_flag_override("net", 1), 0);
  EXPECT_EQ(tvu_test_flag_override(nullptr, 1), 0);
  const int publish = commandFind("file.publish");
  // The command must be in the table first, since a negative index would make the loop below
  // meaningless. It exists but is offered on none of the four platforms.
  ASSERT_GE(publish, 0);
  for (uint32_t platform = 0; platform < 4; ++platform) EXPECT_FALSE(commandHere(publish, platform)) << platform;
}

TEST_F(GlobalWords, LocaleFollowsTheSystemTagsAndFallsBackToEnglish) {
  // The host passes its list of tags as it is. "de-DE" matches "de" by its language part, "pt-BR"
  // has no match and gives "en", and so does null.
  EXPECT_STREQ(tvu_set_locale("de-DE,en"), "de");
  EXPECT_STREQ(tvu_locale(), "de");
  EXPECT_STREQ(tvu_set_locale("pt-BR"), "en");
  EXPECT_STREQ(tvu_locale(), "en");
  EXPECT_STREQ(tvu_set_locale(nullptr), "en");
}

TEST_F(GlobalWords, LocaleReachesHelpOnceAndPagesFallBackToEnglish) {
  // Sets a known start, so that the switch to German below is a real change and can be counted.
  tvu_set_locale("en");
  tvu_help_clear();
  const std::string page = "---\ntitle: Start\n---\n# Start\n";
  tvu_help_set_file("en/docs/start.md", page.data(), static_cast<uint32_t>(page.size()));
  const uint32_t before = help::library().generation();
  tvu_set_locale("de-DE");
  // Exactly one step: a second one would mean that the library was told twice about one change.
  EXPECT_EQ(help::library().generation(), before + 1);
  EXPECT_EQ(help::library().locale(), "de");
  const help::Page* start = help::library().page("docs/start");
  ASSERT_NE(start, nullptr);
  // Only an English file was stored, so the German library still finds the page and marks it as
  // English.
  EXPECT_EQ(start->locale, "en");
  // The language preference, changed later, reaches help through the hook.
  prefs::set(prefs::kRowLanguage, 4);  // the language row's word "es"
  EXPECT_EQ(help::library().locale(), "es");
  // Preferences, locale and help library are all shared state, so each is put back for the tests
  // that follow.
  prefs::reset();
  tvu_set_locale("en");
  EXPECT_EQ(help::library().locale(), "en");
  tvu_help_clear();
}

TEST_F(GlobalWords, UntranslatedTextsAreInternedOnce) {
  EXPECT_STREQ(tvu_words(nullptr), "");
  std::string first = "A host text no table knows";
  std::string second = first;  // another buffer with the same text
  const char* a = tvu_words(first.c_str());
  // Overwriting the caller's buffer shows that the words were copied: the pointer handed out
  // before still reads the old text.
  first = "overwritten";
  EXPECT_STREQ(a, "A host text no table knows");
  EXPECT_NE(a, second.c_str());
  // Equal text gives the same pointer even from another buffer, so a host may keep the pointer and
  // need not free or copy it.
  EXPECT_EQ(tvu_words(second.c_str()), a);
  EXPECT_NE(tvu_words("Another host text"), a);
}

TEST_F(GlobalWords, TranslatedTextComesFromTheTable) {
  tvu_set_locale("de");
  const char* english = "January";
  const char* table = l10nLookup(l10nHash(english), english);
  // Guards the last check: if the table had no German word, the lookup would hand back the English
  // and the comparison would prove little.
  ASSERT_STRNE(table, english);
  // Compares pointers and not text, so a translated word must come straight from the table and not
  // from an interned copy.
  EXPECT_EQ(tvu_words(english), table);
}

TEST_F(GlobalWords, ManyThreadsGetTheSamePointerForOneText) {
  constexpr int kThreads = 8;
  constexpr int kTexts = 200;
  // Every row has its full size before a thread starts, so each thread writes only its own row and
  // the test needs no lock.
  std::vector<std::vector<const char*>> seen(kThreads, std::vector<const char*>(kTexts));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    // The thread number is captured by value because the loop goes on changing it. The results are
    // captured by reference and outlive the threads, which are joined below.
    threads.emplace_back([t, &seen] {
      for (int i = 0; i < kTexts; ++i) {
        const std::string text = "threaded host text " + std::to_string(i);
        seen[t][i] = tvu_words(text.c_str());
      }
    });
  }
  // All threads must finish before the rows are read, or the comparison would race with the
  // writes.
  for (std::thread& thread : threads) thread.join();
  for (int i = 0; i < kTexts; ++i) {
    EXPECT_STREQ(seen[0][i], ("threaded host text " + std::to_string(i)).c_str());
    // Every thread asked for the same 200 texts at about the same time, so two copies of one text
    // would show up here as different pointers.
    for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[t][i], seen[0][i]) << t << " " << i;
  }
}

}  // namespace
}  // namespace tvu

extern "C" int tvuWordsAndViewsInC(void);

TEST(WordsAndViewsInC, EveryCallAnswersNeutrallyForNullArguments) {
  // The C checks expect the code editor's typing bar; other suites of this program
  // put their own pane services in and take them out again.
  tvu::code::registerCodeEditor();
  EXPECT_EQ(tvuWordsAndViewsInC(), 0);
}

extern "C" int tvuChromeCallsInC(void);

TEST(ChromeCallsInC, EveryCallAnswersNeutrallyForNullArguments) { EXPECT_EQ(tvuChromeCallsInC(), 0); }
