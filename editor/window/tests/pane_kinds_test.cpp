// The pane-kind table's lookups and the order in which the localisation tables enumerate the window's strings.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

// Checks the pane-kind table by number, by key and by asset type, then the strings it adds to the
// localisation list. Kinds are plain numbers that index the rows, so a round trip from number to
// key and back must return the same number. A number past the last kind gives an empty row, never
// null, while a failed search by key or asset type gives -1. The last test gathers the listed
// strings into a vector and checks their order by looking at neighbours.
TEST(PaneKinds, RowsAndTheEmptyRowAboveSixteen) {
  const PaneKindRow* preview = paneKindInfo(11);
  EXPECT_STREQ(preview->key, "preview");
  EXPECT_EQ(preview->group, 4);
  EXPECT_EQ(preview->follows, kFollowsRun | kFollowsPick);
  // This stops the test before actions[2] is read if the row has fewer actions.
  ASSERT_EQ(preview->actionCount, 3);
  EXPECT_STREQ(preview->actions[2].command, "preview.view-settings");
  EXPECT_EQ(preview->actions[2].glyph, 31u);
  EXPECT_EQ(paneKindInfo(5)->trayCount, 4);
  EXPECT_STREQ(paneKindInfo(5)->trayTabs[1], "Colour");
  for (uint32_t kind = 0; kind < kPaneKindCount; ++kind) {
    // Glyphs start at 1, which leaves 0 for the empty row.
    EXPECT_EQ(paneKindInfo(kind)->glyph, kind + 1);
    EXPECT_EQ(paneKindInfo(kind)->unlisted, kind == kPaneAssistant ? 1 : 0) << kind;
    // The document kinds are code and the unbroken run from sprite to audio. A new kind placed
    // inside that run would count as a document here.
    const bool document = kind == kPaneCode || (kind >= kPaneSprite && kind <= kPaneAudio);
    EXPECT_EQ(paneKindIsDocument(kind), document) << kind;
    EXPECT_EQ(paneKindByKey(paneKindInfo(kind)->key), static_cast<int>(kind));
  }
  // 17 is the first number past the table; the largest 32-bit value shows that no arithmetic on
  // the number wraps into it.
  for (uint32_t kind : {17u, 99u, 0xFFFFFFFFu}) {
    const PaneKindRow* row = paneKindInfo(kind);
    ASSERT_NE(row, nullptr);
    EXPECT_STREQ(row->title, "");
    EXPECT_STREQ(row->key, "");
    EXPECT_EQ(row->group + row->glyph + row->document + row->follows + row->actionCount + row->trayCount, 0);
    EXPECT_STREQ(paneKindName(kind), "");
  }
  EXPECT_STREQ(paneKindName(11), "Preview");
}

TEST(PaneKinds, KeysAndAssetTypesMatchExactly) {
  EXPECT_EQ(paneKindByKey("sound-bank"), 9);
  // The cast gives the null the same type as the string literals, without which the list's element
  // type can't be deduced.
  for (const char* key : {"Sound Bank", "SOUND-BANK", "", "sound-bank ", static_cast<const char*>(nullptr)})
    EXPECT_EQ(paneKindByKey(key), -1) << (key ? key : "null");
  // Asset types have their own names, separate from the keys: sounds leads to the kind whose key
  // is sound-bank.
  EXPECT_EQ(paneKindForAssetType("sounds"), 9);
  EXPECT_EQ(paneKindForAssetType("sfx"), 8);
  EXPECT_EQ(paneKindForAssetType("script"), 2);
  EXPECT_EQ(paneKindForAssetType("font"), 7);
  EXPECT_EQ(paneKindForAssetType("music"), -1);
  EXPECT_EQ(paneKindForAssetType(nullptr), -1);
}

TEST(PaneKinds, TableStringsListCommandsMenusThenPaneKindsWithTheirLabels) {
  std::vector<std::string> seen;
  // Key and text are joined with an equals sign, so one comparison covers both.
  auto collect = [](const L10nString& s, void* user) {
    static_cast<std::vector<std::string>*>(user)->push_back(std::string(s.key) + "=" + s.text);
  };
  registerChromeL10nSources();
  l10nTableStrings(collect, &seen);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front(), "cmd.app.about=About Tavlo");
  // The Windows title of quitting follows the common title.
  const auto quit = std::find(seen.begin(), seen.end(), "cmd.app.quit=Quit Tavlo");
  // The iterator is followed by quit + 1 below, so a failed search has to end the test here.
  ASSERT_NE(quit, seen.end());
  EXPECT_EQ(*(quit + 1), "cmd.app.quit.windows=Exit");
  EXPECT_NE(std::find(seen.begin(), seen.end(), "View=View"), seen.end());
  EXPECT_NE(std::find(seen.begin(), seen.end(), "Open Recent=Open Recent"), seen.end());
  const auto files = std::find(seen.begin(), seen.end(), "pane.files=Files");
  ASSERT_NE(files, seen.end());
  // A pane kind's own labels come right after its title and before the next kind.
  EXPECT_EQ(*(files + 1), "New Asset=New Asset");
  EXPECT_EQ(*(files + 2), "pane.find=Find");
  const auto code = std::find(seen.begin(), seen.end(), "pane.code=Code");
  ASSERT_NE(code, seen.end());
  EXPECT_EQ(*(code + 1), "Keys=Keys");
  EXPECT_EQ(seen.back(), "pane.assistant=Assistant");
}

}  // namespace
}  // namespace tvu
