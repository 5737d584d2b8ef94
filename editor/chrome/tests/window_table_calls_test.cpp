// The layout, pane-kind, command and menu families as a host calls them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace {

// The exact bytes expected for workspace 0 at size class 0. The tests compare whole strings, so
// key order, number formatting and pane ids all count. Walking each split's "a" side before its
// "b" side gives the panes as ids 2, 1, 3, 4, the order that index-based calls use below.
constexpr const char* kCodeDesktop =
    R"({"focused":1,"maximized":0,"root":{"a":{"id":2,"pane":"files"},"b":{"a":{"id":1,"main":true,"pane":"code","tab":0,"tabs":["main"]},"b":{"a":{"id":3,"pane":"preview"},"b":{"id":4,"pane":"console"},"ratio":0.52,"split":"v"},"ratio":0.6,"split":"h"},"ratio":0.17,"split":"h"},"version":1})";

std::string encoded(TVULayout* layout) {
  // The first call has no buffer and only asks for the length, which leaves out the terminator.
  // The second call therefore gets length + 1 bytes, and the resize drops the terminator so that
  // results compare cleanly with plain strings.
  const uint32_t length = tvu_layout_encode(layout, nullptr, 0);
  std::string text(length + 1, '\0');
  EXPECT_EQ(tvu_layout_encode(layout, text.data(), length + 1), length);
  text.resize(length);
  return text;
}

TEST(PaneKindCalls, KeysGroupsAndNames) {
  // Lookup wants the exact key, so the display form "Sound Bank" finds nothing. Unknown, empty and
  // null keys all answer -1, while numbers past the last kind answer an empty key or group 0
  // instead of failing.
  EXPECT_EQ(tvu_pane_kind_by_key("sound-bank"), 9);
  EXPECT_EQ(tvu_pane_kind_by_key("Sound Bank"), -1);
  EXPECT_EQ(tvu_pane_kind_by_key(""), -1);
  EXPECT_EQ(tvu_pane_kind_by_key(nullptr), -1);
  EXPECT_STREQ(tvu_pane_kind_key(17), "");
  EXPECT_STREQ(tvu_pane_kind_key(13), "timeline");
  EXPECT_EQ(tvu_pane_kind_group(99), 0u);
  EXPECT_EQ(tvu_pane_kind_group(8), 3u);
  EXPECT_STREQ(tvu_pane_kind_name(11), "Preview");
}

TEST(LayoutCalls, PresetEncodesExactlyAndCutsToTheBuffer) {
  TVULayout* layout = tvu_layout_preset(0, 0);
  EXPECT_EQ(encoded(layout), kCodeDesktop);
  char small[8];
  // The answer is the full length even when the text was cut, so a host can tell that its buffer
  // was too small. Eight bytes hold seven characters and the terminator.
  EXPECT_EQ(tvu_layout_encode(layout, small, sizeof small), std::string(kCodeDesktop).size());
  EXPECT_STREQ(small, "{\"focus");
  tvu_layout_destroy(layout);
  // Workspaces and size classes out of range count as 0.
  layout = tvu_layout_preset(7, 9);
  EXPECT_EQ(encoded(layout), kCodeDesktop);
  tvu_layout_destroy(layout);
}

TEST(LayoutCalls, PanesAndChanges) {
  TVULayout* layout = tvu_layout_preset(0, 0);
  ASSERT_EQ(tvu_layout_pane_count(layout), 4);
  TVULayoutPane pane{};
  // The second argument is a position in the pane order, not an id. Position 1 happens to hold id
  // 1 here because the files pane, id 2, comes first.
  ASSERT_EQ(tvu_layout_pane(layout, 1, &pane), 1);
  EXPECT_EQ(pane.id, 1u);
  EXPECT_EQ(pane.kind, 2u);
  EXPECT_EQ(pane.main, 1u);
  EXPECT_EQ(pane.focused, 1u);
  EXPECT_EQ(pane.tab_count, 1u);
  EXPECT_EQ(pane.shown_tab, 0u);
  EXPECT_EQ(pane.locked, 0u);
  EXPECT_STREQ(tvu_layout_pane_tab(layout, 1, 0), "main");
  EXPECT_STREQ(tvu_layout_pane_tab(layout, 1, 1), "");
  EXPECT_STREQ(tvu_layout_pane_tab(layout, 9, 0), "");
  // With four panes, position 4 is the first one past the end.
  EXPECT_EQ(tvu_layout_pane(layout, 4, &pane), 0);
  EXPECT_EQ(tvu_layout_pane(layout, 0, nullptr), 0);

  // Snapshot taken before a run of calls that must be refused. Comparing encodings afterwards
  // proves that a refused change leaves no partial edit behind.
  const std::string before = encoded(layout);
  EXPECT_EQ(tvu_layout_split(layout, 1, 0, 17), 0u);
  EXPECT_EQ(tvu_layout_split(layout, 1, 2, 0), 0u);
  EXPECT_EQ(tvu_layout_dock(layout, 2, 1, 5), 0);
  EXPECT_EQ(tvu_layout_set_kind(layout, 2, 17), 0);
  EXPECT_EQ(tvu_layout_set_share(layout, 2, 2, 0.5), 0);
  EXPECT_EQ(encoded(layout), before);

  EXPECT_EQ(tvu_layout_set_kind(layout, 1, 5), 1);  // a sprite pane cannot show "main"
  ASSERT_EQ(tvu_layout_pane(layout, 1, &pane), 1);
  EXPECT_EQ(pane.shown_tab, 1u);
  // A split answers the new pane's id, here 5 because 1 to 4 are taken, and 0 when refused. The
  // new pane follows the one it was split from, so it is found at position 3, ahead of the
  // console.
  EXPECT_EQ(tvu_layout_split(layout, 3, 1, 15), 5u);
  EXPECT_EQ(tvu_layout_set_maximized(layout, 5), 1);
  ASSERT_EQ(tvu_layout_pane(layout, 3, &pane), 1);
  EXPECT_EQ(pane.id, 5u);
  EXPECT_EQ(pane.maximized, 1u);
  EXPECT_EQ(tvu_layout_set_focused(layout, 2), 1);
  EXPECT_EQ(tvu_layout_set_share(layout, 2, 0, 0.25), 1);
  EXPECT_EQ(tvu_layout_dock(layout, 5, 0, 3), 1);
  EXPECT_EQ(tvu_layout_close(layout, 5), 1);
  EXPECT_EQ(tvu_layout_close(layout, 5), 0);
  // A failed decode answers 0. The good decode then replaces everything changed above, including
  // ids, kinds, focus and shares, so the encoding matches the preset again.
  EXPECT_EQ(tvu_layout_decode(layout, "{}", 2), 0);
  EXPECT_EQ(tvu_layout_decode(layout, kCodeDesktop, static_cast<uint32_t>(std::string(kCodeDesktop).size())), 1);
  EXPECT_EQ(encoded(layout), kCodeDesktop);
  tvu_layout_destroy(layout);

  EXPECT_EQ(tvu_layout_pane_count(nullptr), 0);
  EXPECT_EQ(tvu_layout_split(nullptr, 1, 0, 0), 0u);
  EXPECT_EQ(tvu_layout_decode(nullptr, "{}", 2), 0);
  // Filled beforehand so that the empty string below shows the terminator was written even though
  // there was no layout to encode.
  char buffer[4] = "xyz";
  EXPECT_EQ(tvu_layout_encode(nullptr, buffer, sizeof buffer), 0u);
  EXPECT_STREQ(buffer, "");
  tvu_layout_destroy(nullptr);
}

TEST(CommandCalls, InfoFindKeysAndChords) {
  ASSERT_GT(tvu_command_count(), 80);
  TVUCommandInfo info{};
  // A marker that a refused call must leave alone. Platform 4 is refused here, just as the menu
  // calls answer 0 rows for it.
  info.name = "untouched";
  EXPECT_EQ(tvu_command_info(0, 4, &info), 0);
  EXPECT_STREQ(info.name, "untouched");
  EXPECT_EQ(tvu_command_info(static_cast<uint32_t>(tvu_command_count()), 0, &info), 0);
  EXPECT_EQ(tvu_command_info(0, 0, nullptr), 0);

  const int quit = tvu_command_find("app.quit");
  // Stops the test on -1, which the cast to unsigned below would turn into a huge index.
  ASSERT_GE(quit, 0);
  ASSERT_EQ(tvu_command_info(static_cast<uint32_t>(quit), TVU_PLATFORM_WINDOWS, &info), 1);
  EXPECT_STREQ(info.name, "app.quit");
  EXPECT_EQ(info.handler, 1u);
  EXPECT_EQ(info.scope, 3u);
  // The title stays the same command name while the label is the wording for the platform asked
  // about, so the two differ on Windows.
  EXPECT_STREQ(info.title, "Quit Tavlo");
  EXPECT_STREQ(info.label, "Exit");
  EXPECT_EQ(info.availability, 1u);
  EXPECT_STREQ(info.keys, "ctrl+Q");
  EXPECT_STREQ(info.placement, "File");
  EXPECT_NE(std::string(info.note), "");
  ASSERT_EQ(tvu_command_info(static_cast<uint32_t>(tvu_command_find("file.publish")), 0, &info), 1);
  EXPECT_EQ(info.availability, 3u);
  EXPECT_EQ(tvu_command_find("nope"), -1);

  char text[32];
  EXPECT_EQ(tvu_command_keys_text("ctrl+shift+Return", TVU_PLATFORM_WINDOWS, text, sizeof text), 16u);
  EXPECT_STREQ(text, "Ctrl+Shift+Enter");
  // Lengths are in bytes, not characters. "⌘R" takes 3 + 1 bytes in UTF-8, so with the terminator
  // it exactly fills the 5 bytes offered, while the answer is still the length of both chords.
  EXPECT_EQ(tvu_command_keys_text("cmd+R, cmd+Return", TVU_PLATFORM_MAC, text, 5), std::string("⌘R, ⌘↩").size());
  EXPECT_STREQ(text, "⌘R");

  // A chord answers the same index that a lookup by name gives, and the letter is passed in lower
  // case even with shift held.
  EXPECT_EQ(tvu_command_for_chord(TVU_PLATFORM_MAC, 2, TVU_MOD_COMMAND | TVU_MOD_SHIFT, TVU_KEY_CHARACTER, 'z'),
            tvu_command_find("edit.redo"));
  EXPECT_EQ(tvu_command_for_chord(TVU_PLATFORM_WINDOWS, 1, TVU_MOD_COMMAND, TVU_KEY_RETURN, 0),
            tvu_command_find("run.run"));
  EXPECT_EQ(tvu_command_for_chord(4, 3, TVU_MOD_COMMAND, TVU_KEY_CHARACTER, 'z'), -1);
}

TEST(MenuCalls, AHostReadsTheMenuBarAndChecksWhatItBuilt) {
  EXPECT_EQ(tvu_menu_count(TVU_PLATFORM_MAC), 90);
  EXPECT_EQ(tvu_menu_count(TVU_PLATFORM_WEB), 74);
  EXPECT_EQ(tvu_menu_count(4), 0);
  EXPECT_EQ(tvu_menu_find(0, "app.install"), -1);
  const int undo = tvu_menu_find(0, "edit.undo");
  ASSERT_GE(undo, 0);

  std::vector<TVUMenuBuilt> built;
  for (int row = 0; row < tvu_menu_count(TVU_PLATFORM_MAC); ++row) {
    TVUMenuEntry entry{};
    ASSERT_EQ(tvu_menu_entry(TVU_PLATFORM_MAC, static_cast<uint32_t>(row), &entry), 1);
    ASSERT_NE(entry.id, nullptr);
    ASSERT_NE(entry.title, nullptr);
    ASSERT_NE(entry.keys, nullptr);
    if (row == undo) {
      EXPECT_STREQ(entry.id, "edit.undo");
      EXPECT_STREQ(entry.keys, "cmd+Z");
      EXPECT_EQ(entry.command, tvu_command_find("edit.undo"));
    }
    // Rows that a host does not build as items of its own are left out, as the check expects:
    // hidden rows, submenu end markers and the recent-files placeholder.
    if (!entry.shown || entry.kind == TVU_MENU_ROW_SUBMENU_END || entry.kind == TVU_MENU_ROW_RECENT) continue;
    // Rows without an id carry an empty string, which is handed back as null.
    built.push_back(TVUMenuBuilt{entry.kind, entry.depth, entry.id[0] ? entry.id : nullptr, entry.title});
  }
  TVUMenuEntry entry{};
  // The Mac menu has 90 rows, so row 90 is one past the end.
  EXPECT_EQ(tvu_menu_entry(TVU_PLATFORM_MAC, 90, &entry), 0);
  EXPECT_EQ(tvu_menu_entry(TVU_PLATFORM_MAC, 0, nullptr), 0);

  char report[64] = "x";
  EXPECT_EQ(tvu_menu_check(TVU_PLATFORM_MAC, built.data(), static_cast<uint32_t>(built.size()), report, sizeof report), 0);
  EXPECT_STREQ(report, "");
  // Dropping the last item must count as exactly one difference and be named in the report. With 9
  // bytes the report is cut to "missing:", eight characters and a terminator, but the count stays
  // 1.
  built.pop_back();
  EXPECT_EQ(tvu_menu_check(TVU_PLATFORM_MAC, built.data(), static_cast<uint32_t>(built.size()), report, sizeof report), 1);
  EXPECT_STREQ(report, "missing: help.read-me\n");
  EXPECT_EQ(tvu_menu_check(TVU_PLATFORM_MAC, built.data(), static_cast<uint32_t>(built.size()), report, 9), 1);
  EXPECT_STREQ(report, "missing:");
}

}  // namespace
