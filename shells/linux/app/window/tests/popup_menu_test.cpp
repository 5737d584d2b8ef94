// Popup menus from a view's rows: nesting, separators, key equivalents, placing
// inside the window, and choosing by pointer and keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shells/linux/app/window/overlay_frame.h"
#include "shells/linux/app/window/popup_menu.h"

namespace {

using tavlo_app::buildMenu;
using tavlo_app::MenuOwner;
using tavlo_app::PopupMenu;

// TVUMenuItem holds its flags in sixteen bits, so the shared constant has that width and needs no
// cast in row().
constexpr std::uint16_t kEnabled = TVU_MENU_ENABLED;

// The braces fill TVUMenuItem by position, so the order is id, depth, flags, title. Depth and
// flags have the same type: swapped arguments would still compile and build another tree.
TVUMenuItem row(std::uint32_t id, std::uint16_t depth, std::uint16_t flags, const char* title) {
  return TVUMenuItem{id, depth, flags, title};
}

TEST(PopupMenuRows, DepthsNestRowsAndASeparatorNeverOwnsASubmenu) {
  // The depths run 0, 1, 1, 0. The rows at depth 0 form menu 0, and the two at depth 1 form menu
  // 1, which hangs from the row just before them.
  const std::vector<TVUMenuItem> rows = {row(1, 0, kEnabled, "Arrange"), row(2, 1, kEnabled, "Front"),
                                         row(3, 1, kEnabled, "Back"), row(4, 0, kEnabled, "Delete")};
  const auto tree = buildMenu(rows.data(), static_cast<std::uint32_t>(rows.size()), MenuOwner::PaneView);
  // Sizes are asserted, not expected, because the lines after them index into the menus.
  ASSERT_EQ(tree.menus.size(), 2u);
  ASSERT_EQ(tree.menus[0].size(), 2u);
  EXPECT_EQ(tree.menus[0][0].title, "Arrange");
  // A submenu is named by its index in tree.menus, with -1 for a row that has none.
  EXPECT_EQ(tree.menus[0][0].submenu, 1);
  EXPECT_EQ(tree.menus[0][1].title, "Delete");
  EXPECT_EQ(tree.menus[0][1].submenu, -1);
  ASSERT_EQ(tree.menus[1].size(), 2u);
  EXPECT_EQ(tree.menus[1][0].title, "Front");
  EXPECT_EQ(tree.menus[1][1].title, "Back");

  // A separator before deeper rows: the submenu belongs to the last real item.
  const std::vector<TVUMenuItem> separated = {row(1, 0, kEnabled, "Top"), row(0, 0, TVU_MENU_SEPARATOR, ""),
                                              row(2, 1, kEnabled, "Inner"), row(3, 0, kEnabled, "After")};
  const auto other = buildMenu(separated.data(), 4, MenuOwner::PaneView);
  ASSERT_EQ(other.menus.size(), 2u);
  // The separator stands directly before the deeper row, yet entry 0 gets the submenu and the
  // separator at index 1 keeps -1.
  EXPECT_EQ(other.menus[0][0].submenu, 1);
  EXPECT_TRUE(other.menus[0][1].separator);
  EXPECT_EQ(other.menus[0][1].submenu, -1);
  EXPECT_EQ(other.menus[0][2].title, "After");
}

TEST(PopupMenuRows, KeyEquivalentsShowInPaneMenusOnly) {
  struct Case {
    const char* title;
    MenuOwner owner;
    const char* shown;
    const char* key;
  };
  // A tab splits the title, and what follows it is never shown as title text. In a pane's menu it
  // becomes the key when it is a single character, in lower case: "K" gives "k", "KL" gives none.
  // The two bytes of é count as one character.
  const Case cases[] = {
      {"Word\tK", MenuOwner::PaneView, "Word", "k"},
      {"Word\tK", MenuOwner::WindowRoot, "Word", ""},
      {"Word\tKL", MenuOwner::PaneView, "Word", ""},
      {"Word\tKL", MenuOwner::WindowRoot, "Word", ""},
      {"Word\t\xC3\xA9", MenuOwner::PaneView, "Word", "\xC3\xA9"},
      {"Plain", MenuOwner::PaneView, "Plain", ""},
  };
  for (const Case& c : cases) {
    const TVUMenuItem item = row(7, 0, kEnabled, c.title);
    const auto tree = buildMenu(&item, 1, c.owner);
    ASSERT_EQ(tree.menus.size(), 1u);
    EXPECT_EQ(tree.menus[0][0].title, c.shown) << c.title;
    EXPECT_EQ(tree.menus[0][0].key, c.key) << c.title;
  }
  // A null row pointer yields an empty tree even when the count says 3, so the count alone must
  // not lead to a read.
  EXPECT_TRUE(buildMenu(nullptr, 3, MenuOwner::PaneView).menus.empty());
}

TEST(PopupMenuPlacing, AMenuMovesOrFlipsToStayInsideTheWindow) {
  // 100 + 50 ends at 150, inside 400, so the start stays. In the next case 380 + 50 passes 400 and
  // the menu flips to 380 - 50 = 330. In a length of 60, neither 30 + 50 nor 30 - 50 fits, so it
  // is pushed to 60 - 50 = 10.
  EXPECT_EQ(tavlo_app::placeAlong(100, 100, 50, 400), 100);
  // No room below: it opens above the point.
  EXPECT_EQ(tavlo_app::placeAlong(380, 380, 50, 400), 330);
  // Room neither way: pushed inside, never before the window's start.
  EXPECT_EQ(tavlo_app::placeAlong(30, 30, 50, 60), 10);
  // A menu longer than the window would be pushed to 400 - 500 = -100; the start is held at 0 and
  // the far end overflows instead.
  EXPECT_EQ(tavlo_app::placeAlong(10, 10, 500, 400), 0);

  const std::vector<TVUMenuItem> rows = {row(1, 0, kEnabled, "Arrange"), row(2, 1, kEnabled, "Front")};
  // The point leaves 100 to the right edge and 20 to the bottom, so the menu has to be placed
  // against both limits.
  PopupMenu popup(buildMenu(rows.data(), 2, MenuOwner::PaneView), MenuOwner::PaneView, 700, 580, 800, 600, {});
  const auto top = popup.boxes().front();
  EXPECT_LE(top.x + top.width, 800);
  EXPECT_LE(top.y + top.height, 600);
  EXPECT_EQ(popup.key(SDLK_DOWN).kind, PopupMenu::Outcome::Changed);
  // Right acts on the highlighted row, so Down has to come first to highlight "Arrange". The
  // submenu then appears as a second box after the top one.
  ASSERT_EQ(popup.key(SDLK_RIGHT).kind, PopupMenu::Outcome::Changed);
  ASSERT_EQ(popup.boxes().size(), 2u);
  const auto& sub = popup.boxes()[1];
  EXPECT_LE(sub.x + sub.width, 800) << "a submenu at the right edge opens on the left";
  EXPECT_LT(sub.x, top.x);
}

TEST(PopupMenuDrawing, EveryTitleShowsWholeInTheWidthTheMenuTakes) {
  // Rows wider than the narrowest menu (a home card's among them), one with a key, one with a submenu.
  const std::vector<TVUMenuItem> rows = {row(1, 0, kEnabled, "Open"), row(2, 0, kEnabled, "Show in File Manager"),
                                         row(3, 0, kEnabled, "Remove from Recents"),
                                         row(4, 0, kEnabled, "A much longer title for a row\tK"),
                                         row(5, 0, kEnabled, "Arrange every thing in the sheet"),
                                         row(6, 1, kEnabled, "Front")};
  // Both owners are drawn because the same rows show a key in a pane's menu and none in the window
  // root's, so what shares the row's width differs.
  for (const MenuOwner owner : {MenuOwner::PaneView, MenuOwner::WindowRoot}) {
    PopupMenu popup(buildMenu(rows.data(), static_cast<std::uint32_t>(rows.size()), owner), owner, 10, 10, 800, 600,
                    {});
    tavlo_app::OverlayFrame overlay(1);
    popup.draw(overlay, 800, 600);
    const TVUFrame& frame = overlay.frame();
    ASSERT_EQ(frame.layer_count, 1u);
    const TVULayer& layer = frame.layers[0];
    std::vector<std::string> drawn;
    // Text commands carry an offset and a length into the layer's shared text, so each string is
    // cut out by length and not read up to a terminator.
    for (std::uint32_t i = 0; i < layer.command_count; ++i) {
      const TVUCommand& command = layer.commands[i];
      if (command.kind != 2) continue;
      const std::string text(layer.text + command.text_offset, command.text_length);
      drawn.push_back(text);
      EXPECT_EQ(command.flags & TVU_CLIP_END, 0) << "cut: " << text;
    }
    // Without this the loop would pass on a layer that drew no text at all.
    EXPECT_NE(std::find(drawn.begin(), drawn.end(), "Show in File Manager"), drawn.end());
  }
}

// The tests address rows by index: in the top menu 0 is Open, 1 Disabled, 2 the separator, 3 Label
// and 4 More; Inner is index 0 of the submenu.
class PopupMenuChoosing : public ::testing::Test {
 protected:
  // Open (enabled), a disabled row, a separator, a label, then a submenu.
  PopupMenu make(MenuOwner owner) {
    rows = {row(10, 0, kEnabled, "Open\tO"), row(11, 0, 0, "Disabled\tD"), row(0, 0, TVU_MENU_SEPARATOR, ""),
            row(12, 0, kEnabled | TVU_MENU_HEADER, "Label"), row(13, 0, kEnabled, "More"),
            row(14, 1, kEnabled, "Inner")};
    return PopupMenu(buildMenu(rows.data(), static_cast<std::uint32_t>(rows.size()), owner), owner, 10, 10, 800, 600,
                     {});
  }
  // The middle of a top-menu row.
  static std::pair<float, float> centre(const PopupMenu& popup, int box, int index) {
    // Boxes are the menus now open, in opening order, and each names its menu in the tree. The box
    // index and the menu index are therefore kept apart.
    const auto& shown = popup.boxes()[static_cast<std::size_t>(box)];
    const auto& entry = popup.tree().menus[static_cast<std::size_t>(shown.menu)][static_cast<std::size_t>(index)];
    // Row tops are relative to the box, and the height is asked for each entry, so the point stays
    // right when rows differ in height.
    return {shown.x + shown.width / 2, shown.y + popup.rowTop(shown.menu, index) + popup.rowHeight(entry) / 2};
  }
  // make() refills this on each call, so a second popup in one test replaces the rows the first
  // was built from.
  std::vector<TVUMenuItem> rows;
};

TEST_F(PopupMenuChoosing, PressingChoosesEnabledRowsOnlyAndOutsideDismisses) {
  PopupMenu popup = make(MenuOwner::PaneView);
  auto [dx, dy] = centre(popup, 0, 1);
  EXPECT_EQ(popup.press(dx, dy).kind, PopupMenu::Outcome::Nothing) << "a disabled row cannot be chosen";
  auto [lx, ly] = centre(popup, 0, 3);
  EXPECT_EQ(popup.press(lx, ly).kind, PopupMenu::Outcome::Nothing) << "a label chooses nothing";
  auto [mx, my] = centre(popup, 0, 4);
  // The submenu's box exists only after this hover, and the press on Inner below takes its point
  // from that box.
  EXPECT_EQ(popup.hover(mx, my).kind, PopupMenu::Outcome::Changed);
  ASSERT_EQ(popup.boxes().size(), 2u) << "resting on a row with a submenu opens it";
  auto [ix, iy] = centre(popup, 1, 0);
  const auto inner = popup.press(ix, iy);
  EXPECT_EQ(inner.kind, PopupMenu::Outcome::Chosen);
  EXPECT_EQ(inner.id, 14u);
  // The popup still answers after reporting a choice; this point lies outside both of its boxes.
  EXPECT_EQ(popup.press(790, 590).kind, PopupMenu::Outcome::Dismissed);
}

TEST_F(PopupMenuChoosing, KeysMoveOverUsableRowsOpenAndCloseSubmenusAndChoose) {
  PopupMenu popup = make(MenuOwner::PaneView);
  popup.key(SDLK_DOWN);
  EXPECT_EQ(popup.boxes()[0].highlighted, 0);
  popup.key(SDLK_DOWN);
  // The label at index 3 is a stop for the arrow keys, although a press on it chooses nothing.
  EXPECT_EQ(popup.boxes()[0].highlighted, 3) << "the disabled row and the separator are skipped";
  popup.key(SDLK_DOWN);
  EXPECT_EQ(popup.boxes()[0].highlighted, 4);
  popup.key(SDLK_RIGHT);
  ASSERT_EQ(popup.boxes().size(), 2u);
  EXPECT_EQ(popup.boxes()[1].highlighted, 0);
  popup.key(SDLK_LEFT);
  EXPECT_EQ(popup.boxes().size(), 1u);
  // Two steps up go from 4 to 3 and then, past the separator and the disabled row, to 0.
  popup.key(SDLK_UP);
  popup.key(SDLK_UP);
  EXPECT_EQ(popup.boxes()[0].highlighted, 0);
  const auto chosen = popup.key(SDLK_RETURN);
  EXPECT_EQ(chosen.kind, PopupMenu::Outcome::Chosen);
  EXPECT_EQ(chosen.id, 10u);
  EXPECT_EQ(popup.key(SDLK_ESCAPE).kind, PopupMenu::Outcome::Dismissed);
}

TEST_F(PopupMenuChoosing, ALabelOverAGroupOpensItsSubmenuButADisabledRowDoesNot) {
  // Neither top row has the enabled flag; the header flag alone is what lets "Opacity" open its
  // group.
  rows = {row(1, 0, TVU_MENU_HEADER, "Opacity"), row(2, 1, kEnabled, "50 %"), row(3, 0, 0, "Grid"),
          row(4, 1, kEnabled, "8 px")};
  PopupMenu popup(buildMenu(rows.data(), 4, MenuOwner::PaneView), MenuOwner::PaneView, 10, 10, 800, 600, {});
  auto [gx, gy] = centre(popup, 0, 1);
  EXPECT_EQ(popup.press(gx, gy).kind, PopupMenu::Outcome::Nothing);
  EXPECT_EQ(popup.boxes().size(), 1u);
  auto [ox, oy] = centre(popup, 0, 0);
  EXPECT_EQ(popup.press(ox, oy).kind, PopupMenu::Outcome::Changed);
  ASSERT_EQ(popup.boxes().size(), 2u);
  auto [ix, iy] = centre(popup, 1, 0);
  EXPECT_EQ(popup.press(ix, iy).id, 2u);
}

TEST_F(PopupMenuChoosing, AKeyEquivalentChoosesInAPaneMenuButNotOnADisabledRowOrTheWindowRoot) {
  PopupMenu pane = make(MenuOwner::PaneView);
  // "Disabled" carries the key "d" in a pane's menu, but its row lacks the enabled flag, so the
  // key finds nothing to choose.
  EXPECT_EQ(pane.key(SDLK_d).kind, PopupMenu::Outcome::Nothing);
  const auto chosen = pane.key(SDLK_o);
  EXPECT_EQ(chosen.kind, PopupMenu::Outcome::Chosen);
  EXPECT_EQ(chosen.id, 10u);
  // The rows are the same, but the tree built for the window root holds no keys, so "o" matches no
  // row.
  PopupMenu root = make(MenuOwner::WindowRoot);
  EXPECT_EQ(root.key(SDLK_o).kind, PopupMenu::Outcome::Nothing);
}

}  // namespace
