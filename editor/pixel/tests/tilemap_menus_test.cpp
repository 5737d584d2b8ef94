// The tilemap view's settings and tileset menus: their rows as the host gets
// them, the cell-size and column rows, choosing a tileset from the project
// (the cell size it suggests), taking the picture up at the next build, and
// the undo and redo states the window asks for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

using testing::addPicture;
using testing::mapText;
using testing::shownMap;
using testing::targetNamed;
using testing::tilemapView;
using testing::tilesetPng;

// Picks menu rows by their numeric ids and checks the open menu, the document and its undo steps
// afterwards. menuOf turns the view's rows into MenuRow values, so a whole menu compares in one
// expectation and a mismatch prints readably. Tests that look a target up by name build a frame
// first. Where a session is attached it is declared before the view, so it is destroyed after the
// view that was given its address.
struct MenuRow {
  uint32_t id;
  uint16_t depth;
  uint16_t flags;
  std::string title;
  bool operator==(const MenuRow&) const = default;
};

// gtest finds this by argument-dependent lookup, so it has to stay in MenuRow's namespace. The
// quotes make an empty title visible in a failure.
std::ostream& operator<<(std::ostream& out, const MenuRow& r) {
  return out << "{" << r.id << ", " << r.depth << ", " << r.flags << ", \"" << r.title << "\"}";
}

// Titles are copied into strings, so the result does not depend on what the view does with its
// rows when a menu is opened again.
std::vector<MenuRow> menuOf(const View& view) {
  std::vector<MenuRow> rows;
  for (uint32_t i = 0; i < view.menuRows.count; ++i) {
    const TVUMenuItem& item = view.menuRows[i];
    rows.push_back({item.id, item.depth, item.flags, item.title});
  }
  return rows;
}

constexpr uint16_t kOn = TVU_MENU_ENABLED;
constexpr uint16_t kOnChecked = TVU_MENU_ENABLED | TVU_MENU_CHECKED;
// Flags are compared whole, so a heading must carry the enabled bit as well as the header bit.
constexpr uint16_t kHeading = TVU_MENU_ENABLED | TVU_MENU_HEADER;

TEST(TilemapMenus, TheSettingsMenuListsTilesetsCellSizesAndMapRows) {
  game::Session session;
  addPicture(session, "tiles.png", 32, 32);
  addPicture(session, "art/hero.png", 16, 16);
  addPicture(session, "cover.png", 16, 16);
  auto view = shownMap(4, 6);
  view->attachGame(&session);
  view->buildFrame(1);
  const Target* settings = targetNamed(*view, "tilemap.settings");
  ASSERT_NE(settings, nullptr);
  view->activate(*settings, 1);
  // Cell size rows have the id 100 plus the size, so 108 is 8 px and 132 is 32 px. Tileset rows
  // count up from 301 in the order of the choices, with 300 for none. cover.png gets no row,
  // although art/hero.png of the same size does.
  const std::vector<MenuRow> expected = {
      {0, 0, kHeading, "Tileset"},
      {300, 1, kOn, "None"},
      {301, 1, kOnChecked, "tiles"},
      {302, 1, kOn, "art/hero"},
      {205, 0, kOn, "Resize Map\u2026"},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {0, 0, kHeading, "Cell Size"},
      {108, 1, kOn, "8 px"},
      {112, 1, kOn, "12 px"},
      {116, 1, kOnChecked, "16 px"},
      {118, 1, kOn, "18 px"},
      {124, 1, kOn, "24 px"},
      {132, 1, kOn, "32 px"},
      {200, 0, kOn, "Add Column"},
      {201, 0, kOn, "Remove Column"},
      {202, 0, kOn, "Add Row"},
      {203, 0, kOn, "Remove Row"},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {204, 0, kOn, "Zoom to Fit\t\u23180"},
  };
  EXPECT_EQ(menuOf(*view), expected);

  // The menu is opened again after the platform changes, and the shortcut after the tab then reads
  // Ctrl+0.
  view->setHostPlatform(kPlatformWindows);
  view->openSettings(*settings);
  EXPECT_EQ(menuOf(*view).back().title, "Zoom to Fit\tCtrl+0");
}

TEST(TilemapMenus, RowsAnswerCellSizesAndMapSides) {
  auto view = tilemapView(900, 700);
  // 256 columns is the widest map, so Add Column stays listed with no flags while Remove Column is
  // still enabled.
  const std::string text = mapText(3, 256);
  ASSERT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  view->buildFrame(1);
  view->openSettings(*targetNamed(*view, "tilemap.settings"));
  for (const MenuRow& row : menuOf(*view)) {
    if (row.id == 200) {
      EXPECT_EQ(row.flags, 0) << "no column past 256";
    }
    if (row.id == 201) {
      EXPECT_EQ(row.flags, kOn);
    }
  }
  // 112 is 100 + 12: both cell sides change and the map keeps its 3 rows and 256 columns.
  view->menuChosen(112);
  EXPECT_EQ(view->document.cellWidth, 12);
  EXPECT_EQ(view->document.cellHeight, 12);
  EXPECT_EQ(view->document.rows, 3);
  EXPECT_EQ(view->document.columns, 256);
  view->menuChosen(201);
  view->menuChosen(202);
  EXPECT_EQ(view->document.columns, 255);
  EXPECT_EQ(view->document.rows, 4);
  view->menuChosen(9001);  // the pane menu's
  EXPECT_EQ(view->document.rows, 4);
  // One step each for the cell size, the column and the row; the foreign id 9001 recorded none.
  EXPECT_EQ(view->document.undoSteps.size(), 3u);
}

TEST(TilemapMenus, ChoosingATilesetGuessesTheCellSizeOnlyFromSixteen) {
  struct Case {
    int width, height, cell;
    int after;
  };
  // 96 x 64 divides by 16 (6 x 4 cells), so 16 stays. 72 / 16 is 4.5, so the size falls to 8,
  // which gives 9 x 6 cells. A map already at 12 is left alone, and 50 x 50 fits neither 16 nor 8,
  // so 16 stays.
  for (const Case c : {Case{96, 64, 16, 16}, Case{72, 48, 16, 8}, Case{72, 48, 12, 12}, Case{50, 50, 16, 16}}) {
    game::Session session;
    addPicture(session, "ground.png", c.width, c.height);
    auto view = tilemapView(900, 700);
    const std::string text = mapText(4, 4, c.cell, "");
    ASSERT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
    view->attachGame(&session);
    view->buildFrame(1);
    view->openTilesetMenu(0, 0);
    // Asserted because 301 below stands for the first choice.
    ASSERT_EQ(view->tilesetChoices, std::vector<std::string>{"ground"});
    view->menuChosen(301);
    EXPECT_EQ(view->document.image, "ground");
    EXPECT_EQ(view->document.cellWidth, c.after) << c.width << " x " << c.height << " from " << c.cell;
    EXPECT_EQ(view->document.cellHeight, c.after);
    // No frame is built between the choice and this check, so choosing itself has to load the
    // picture.
    EXPECT_EQ(view->document.tilesetWidth, c.width) << "the chosen picture is taken up at once";
    view->document.undo();
    EXPECT_EQ(view->document.image, "");
    EXPECT_EQ(view->document.cellWidth, c.cell) << "one undo step takes back name and size";
  }
}

TEST(TilemapMenus, TheBuildTakesUpTheNamedPictureFromTheProject) {
  game::Session session;
  addPicture(session, "tiles.png", 48, 32);
  // The map names a picture but has no pixels yet; the first build after a session is attached
  // finds tiles.png there.
  auto view = shownMap(4, 4, 0, 0);
  EXPECT_FALSE(view->document.tileset);
  view->attachGame(&session);
  view->buildFrame(2);
  EXPECT_EQ(view->document.tilesetWidth, 48);
  EXPECT_NE(targetNamed(*view, "tilemap.tiles"), nullptr);
  // 300 is the None row. After the next build the target for choosing a tileset is there.
  view->menuChosen(300);
  view->buildFrame(3);
  EXPECT_FALSE(view->document.tileset);
  EXPECT_NE(targetNamed(*view, "tilemap.chooseTileset"), nullptr);
}

TEST(TilemapMenus, UndoAndRedoStatesForTheWindow) {
  auto view = shownMap(4, 4);
  const char* why = nullptr;
  EXPECT_EQ(view->commandState("edit.undo", &why), 0u);
  EXPECT_STREQ(why, "Nothing to undo");
  EXPECT_EQ(view->commandState("edit.redo", &why), 0u);
  EXPECT_STREQ(why, "Nothing to redo");
  // Neither 0 (disabled, with a reason) nor 1 (enabled): the view gives this value for a command
  // it does not answer.
  EXPECT_EQ(view->commandState("edit.copy", &why), 0xFFFFFFFFu);
  view->document.setCell(0, 0, 1, 1, 0);
  view->document.resize(5, 5, 16, 16);
  EXPECT_EQ(view->commandState("edit.undo", &why), 1u);
}

}  // namespace
}  // namespace tvu::pixel
