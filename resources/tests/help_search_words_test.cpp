// What newcomers type into the help's search field finds the page they need,
// in every language the help is written in.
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

}  // namespace
}  // namespace tvu::home
