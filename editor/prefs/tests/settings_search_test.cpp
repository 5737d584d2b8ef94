// Ranking the settings rows and sections against queries, in English and in
// French with a test table, and the marks in a shown text.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/prefs/settings_search.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/tests/prefs_fixture.h"

namespace tvu::prefs {
namespace {

using SettingsSearch = PrefsTest;

// A hit written the way a failure is easiest to read: "sound.volume 0", "§privacy 4", "+en" for English only.
std::string describe(const SearchHit& hit) {
  std::string text = hit.row < 0 ? std::string("§") + sectionAt(hit.section).key : rowAt(hit.row).id;
  text += " " + std::to_string(hit.score);
  if (hit.englishOnly) text += " +en";
  return text;
}

std::vector<std::string> found(const char* query, uint32_t platform = kPlatformMac, SearchFilter filter = nullptr,
                               void* user = nullptr) {
  std::vector<std::string> out;
  for (const SearchHit& hit : search(query, platform, filter, user)) out.push_back(describe(hit));
  return out;
}

bool contains(const std::vector<std::string>& hits, const std::string& hit) {
  for (const std::string& h : hits) {
    if (h == hit) return true;
  }
  return false;
}

TEST_F(SettingsSearch, LabelsAtWordStartsRankFirst) {
  EXPECT_EQ(found("vol"), std::vector<std::string>{"sound.volume 0"});
  EXPECT_EQ(found("lume"), std::vector<std::string>{"sound.volume 1"});
  EXPECT_EQ(found("dracula"), std::vector<std::string>{"editor.theme 3"});
  EXPECT_EQ(found("privacy"), (std::vector<std::string>{"about.privacy 0", "§privacy 4"}));
  EXPECT_TRUE(found("v").empty());
  EXPECT_TRUE(found("   ").empty());
  EXPECT_TRUE(found("zzzz").empty());
}

TEST_F(SettingsSearch, EveryWordMustMatchAndTheWorstSetsTheScore) {
  EXPECT_EQ(found("game volume"), std::vector<std::string>{"sound.volume 0"});
  EXPECT_EQ(found("volume players"), std::vector<std::string>{"sound.volume 2"});  // "players" only in the note
  EXPECT_EQ(found("volume dracula"), std::vector<std::string>{});
  // A heading's label finds the rows under it.
  EXPECT_TRUE(contains(found("typing"), "editor.brackets 0"));
}

TEST_F(SettingsSearch, OnlyRowsShownOnThePlatformAreFound) {
  std::vector<int32_t> rows;
  for (const SearchHit& hit : search("command", kPlatformWindows, nullptr, nullptr)) rows.push_back(hit.row);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 38), 1);  // the Windows twin
  EXPECT_EQ(std::count(rows.begin(), rows.end(), 37), 0);  // never the Mac one
  EXPECT_FALSE(contains(found("command", kPlatformIPad), "ai.claude-code 0"));  // no AI section there
  EXPECT_TRUE(contains(found("pencil", kPlatformIPad), "pixel-art.pencil-only 0"));
  EXPECT_FALSE(contains(found("pencil", kPlatformMac), "pixel-art.pencil-only 0"));
  // The projects-folder button is found by the platform's own name.
  EXPECT_TRUE(contains(found("file manager", kPlatformWindows), "general.projects-show 0"));
  EXPECT_TRUE(found("file manager", kPlatformMac).empty());
  EXPECT_TRUE(contains(found("finder", kPlatformMac), "general.projects-show 0"));
}

bool onlyTheVolume(uint32_t row, void* user) {
  *static_cast<int*>(user) += 1;
  return std::string(rowAt(row).id) == "sound.volume";
}

TEST_F(SettingsSearch, TheCallersFilterDecides) {
  int asked = 0;
  EXPECT_EQ(found("sound", kPlatformMac, onlyTheVolume, &asked), std::vector<std::string>{"sound.volume 2"});
  EXPECT_GT(asked, 0);
  // Rejected rows leave their section to be found through its title.
  EXPECT_EQ(found("mute", kPlatformMac, onlyTheVolume, &asked), std::vector<std::string>{});
}

TEST_F(SettingsSearch, GroupsAndLabels) {
  EXPECT_EQ(searchGroupOf(rowFind("editor.brackets")), 12u);
  EXPECT_EQ(searchGroupOf(rowFind("general.appearance")), kNotFound);  // no heading above it in its section
  EXPECT_EQ(searchGroupOf(rowFind("sound.volume")), kNotFound);
  EXPECT_EQ(searchGroupOf(99), kNotFound);
  EXPECT_STREQ(searchLabel(rowFind("general.projects-show"), kPlatformIPad), "Show in Files");
  EXPECT_STREQ(searchLabel(rowFind("privacy.line"), kPlatformMac), "");
}

TEST_F(SettingsSearch, MarksAreMergedByteRangesOfTheShownText) {
  EXPECT_EQ(searchMarks("me", "Game volume", 8), (std::vector<uint32_t>{2, 4, 9, 11}));
  EXPECT_EQ(searchMarks("me", "Game volume", 1), (std::vector<uint32_t>{2, 4}));
  EXPECT_EQ(searchMarks("ga vol", "Game volume", 8), (std::vector<uint32_t>{0, 2, 5, 8}));
  EXPECT_EQ(searchMarks("gam ame", "Game", 8), (std::vector<uint32_t>{0, 4}));  // overlapping words merge
  // "Éte" is 4 bytes: É takes two, so the match ends at byte 4.
  EXPECT_EQ(searchMarks("ete", "Éte, été", 8), (std::vector<uint32_t>{0, 4, 6, 11}));
  EXPECT_TRUE(searchMarks("me", "", 8).empty());
  EXPECT_TRUE(searchMarks("me", nullptr, 8).empty());
  EXPECT_TRUE(searchMarks("me", "Game", 0).empty());
}

// French texts for the volume row; the shipped French table holds none of these yet.
constexpr L10nSource kFrenchVolume[] = {
    {"Game volume", "Volume du jeu", nullptr},
    {"Your game's sounds and music in the Preview. Players set their own.",
     "Les sons et la musique de votre jeu dans l'aperçu. Les joueurs règlent les leurs.", nullptr},
};
constexpr auto kFrenchVolumeRows = l10nSortedTable(kFrenchVolume);

TEST_F(SettingsSearch, AFrenchInterfaceFindsFrenchAndEnglishTexts) {
  l10nSetTestTable(1, kFrenchVolumeRows.data(), static_cast<uint32_t>(kFrenchVolumeRows.size()));
  set(kRowLanguage, 2);
  ASSERT_STREQ(l10nLocaleCode(), "fr");
  EXPECT_STREQ(searchLabel(rowFind("sound.volume"), kPlatformMac), "Volume du jeu");

  EXPECT_EQ(found("jeu"), std::vector<std::string>{"sound.volume 0"});
  const std::vector<std::string> game = found("game");
  EXPECT_TRUE(contains(game, "sound.volume 0 +en"));
  // Untranslated texts count as French ones.
  EXPECT_TRUE(contains(game, "editor.run 2"));
  EXPECT_TRUE(contains(game, "§game-preview 4"));
  EXPECT_EQ(searchMarks("jeu", searchLabel(rowFind("sound.volume"), kPlatformMac), 8),
            (std::vector<uint32_t>{10, 13}));
}

}  // namespace
}  // namespace tvu::prefs
