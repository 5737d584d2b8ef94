// What the help says, in every language it is written in: newcomers' words
// find the page they need, and the sprite editor's page says what the wheel does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/library/help_library.h"
#include "resources/tests/shipped_files.h"
#include "tools/tavlo-help-reference/help_folder.h"

namespace tvu::home {
namespace {

TEST(HelpSearchWords, KeepingAHighScoreIsFoundInEveryLanguage) {
  ASSERT_GT(tavlo_help_reference::loadHelpFolder((kShare / "Help").string()), 0u);
  struct Case {
    const char* locale;
    std::vector<const char*> queries;  // besides the English ones every locale answers
  };
  const Case cases[] = {
      {"en", {}},
      {"de", {"Highscore speichern", "Spielstand"}},
      {"es", {"guardar récord", "guardar partida"}},
      {"fr", {"meilleur score", "sauvegarder"}},
      {"ja", {"ハイスコア", "セーブ"}},
      {"ko", {"최고 점수", "저장"}},
      {"zh-Hans", {"最高分", "存档"}},
  };
  for (const Case& c : cases) {
    help::library().setLocale(c.locale);
    std::vector<const char*> queries = {"save high score", "highscore"};
    queries.insert(queries.end(), c.queries.begin(), c.queries.end());
    for (const char* query : queries) {
      const std::vector<help::SearchHit> hits = help::library().search(query, help::kViewSearchLimit);
      ASSERT_FALSE(hits.empty()) << c.locale << ": " << query;
      EXPECT_EQ(hits[0].slug, "docs/storage") << c.locale << ": " << query;
    }
  }
  help::library().setLocale("en");
  help::library().clear();
}

// The wheel moves over a picture and zooms it only with Ctrl held: the
// paragraph that names the wheel names Ctrl too.
TEST(HelpWords, TheSpriteEditorsPageSaysCtrlZoomsWithTheWheel) {
  const struct {
    const char* locale;
    const char* wheel;
    const char* ctrl;  // the key as that language's keyboards label it
  } pages[] = {{"en", "wheel", "Ctrl"},    {"de", "Mausrad", "Strg"}, {"es", "rueda", "Ctrl"},
               {"fr", "molette", "Ctrl"},  {"ja", "ホイール", "Ctrl"}, {"ko", "휠", "Ctrl"},
               {"zh-Hans", "滚轮", "Ctrl"}};
  for (const auto& page : pages) {
    const std::string text = readText(kShare / "Help" / page.locale / "docs" / "sprite-editor.md");
    const size_t at = text.find(page.wheel);
    ASSERT_NE(at, std::string::npos) << page.locale;
    const size_t start = text.rfind("\n\n", at);
    const std::string paragraph = text.substr(start, text.find("\n\n", at) - start);
    EXPECT_NE(paragraph.find(page.ctrl), std::string::npos) << page.locale << ":" << paragraph;
  }
}

}  // namespace
}  // namespace tvu::home
