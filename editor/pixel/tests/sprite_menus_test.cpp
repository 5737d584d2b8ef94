// The sprite view's menus, their answers, the activation of its controls and
// the text fields it asks the host for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/platforms.h"
#include "editor/picture/palette.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
using testing::shown;
using testing::spriteView;
using testing::targetsTagged;

// Opens the view's menus and fields as its controls do, copies what the view asks the host to
// show, and sends back the answer a host would give. Menus are answered with menuChosen() and a
// row's id, fields with fieldEnded() and the text, and the tests then check the document. Row ids
// are plain numbers shared with the view, and some carry a value, such as 140 plus a grid size.
// Target positions come from the last build, so a test that adds layers or clips builds again
// before it looks for their rows or tabs.
struct Row {
  uint32_t id;
  std::string title;
  uint16_t flags;
};

// The rows of the menu the view last asked for.
std::vector<Row> menuOf(const SpriteView& view) {
  std::vector<Row> rows;
  // A serial of 0 means the view has not asked for a menu yet, so there are no rows to read.
  if (view.menuSerial == 0) return rows;
  for (uint32_t i = 0; i < view.menuRows.count; ++i) {
    const TVUMenuItem& item = view.menuRows.data[i];
    // The title is copied into a string, so the list stays readable after the view opens another
    // menu. A row without a title becomes an empty one.
    rows.push_back(Row{item.id, item.title ? item.title : "", item.flags});
  }
  return rows;
}

// Returns a pointer into the list it was given, so it is good only as long as that list is. Null
// means there is no such row, which tests use to show that a row is absent.
const Row* rowWithId(const std::vector<Row>& rows, uint32_t id) {
  for (const Row& row : rows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

TEST(SpriteMenus, CanvasMenuListsTheCommandsAndTheMoveRowsOnlyWhileFloating) {
  auto view = shown(8, 8);
  // This first menu is opened with no selection and nothing floating, so the cut row is there but
  // disabled, and rows 315 and 316 are missing altogether.
  view->openCanvasMenu(100, 100);
  std::vector<Row> rows = menuOf(*view);
  ASSERT_NE(rowWithId(rows, 300), nullptr);
  EXPECT_EQ(rows.front().title, "Select All\t\u2318A");
  EXPECT_EQ(rowWithId(rows, 313)->title, "Rotate 180\u00B0");
  EXPECT_FALSE(rowWithId(rows, 303)->flags & TVU_MENU_ENABLED);  // no selection to cut
  EXPECT_EQ(rowWithId(rows, 315), nullptr);
  EXPECT_EQ(rowWithId(rows, 316), nullptr);

  // Copying a selection and pasting it leaves floating pixels, the state that brings in the two
  // move rows.
  view->doc.selectAll();
  view->command(TVU_PIXEL_COPY);
  view->command(TVU_PIXEL_PASTE);
  // The shortcut is the part of the title after the tab and follows the host platform, so the menu
  // has to be opened again after the platform is changed.
  view->hostPlatform = kPlatformWindows;
  view->openCanvasMenu(100, 100);
  rows = menuOf(*view);
  EXPECT_EQ(rows.front().title, "Select All\tCtrl+A");
  ASSERT_NE(rowWithId(rows, 315), nullptr);
  EXPECT_EQ(rowWithId(rows, 315)->title, "Apply Move\tEnter");
  EXPECT_EQ(rowWithId(rows, 316)->title, "Cancel Move\tEsc");
  EXPECT_EQ(rowWithId(rows, 302)->title, "Invert Selection\tCtrl+Shift+I");
  EXPECT_EQ(rowWithId(rows, 307)->title, "Fill with Colour\tCtrl+Backspace");
  EXPECT_EQ(rowWithId(rows, 311)->title, "Rotate 90\u00B0 Clockwise\tCtrl+]");
  // The settings menu wants a target to open from. The first one serves here, since only the rows
  // are read.
  view->openSettings(view->targets.targets[0]);
  EXPECT_EQ(rowWithId(menuOf(*view), 132)->title, "Zoom to Fit\tCtrl+0");
  // The iPad gets the Command sign, as in the first menu, and not the spelled out Ctrl of Windows.
  view->hostPlatform = kPlatformIpad;
  view->openSettings(view->targets.targets[0]);
  EXPECT_EQ(rowWithId(menuOf(*view), 132)->title, "Zoom to Fit\t\u23180");
  view->openCanvasMenu(100, 100);
  // Row 315 commits the paste, so nothing floats afterwards.
  view->menuChosen(315);
  EXPECT_FALSE(view->doc.floating.pixels);
}

TEST(SpriteMenus, SettingsOfferGridSizesUpToTheLargerSideAndTheirAnswersApply) {
  auto view = shown(20, 10);
  view->openSettings(view->targets.targets[0]);
  const std::vector<Row> rows = menuOf(*view);
  std::vector<uint32_t> sizes;
  for (const Row& row : rows) {
    // Rows 141 to 204 stand for grid sizes 1 to 64, so taking 140 away gives the size back. The
    // larger side is 20 here, which allows 4, 8 and 16 but not 32.
    if (row.id > 140 && row.id <= 204) sizes.push_back(row.id - 140);
  }
  EXPECT_EQ(sizes, (std::vector<uint32_t>{4, 8, 16}));
  EXPECT_EQ(rowWithId(rows, 144)->title, "4 px");

  // The preference outlives the view, so it is set to off first. The two answers then have to turn
  // it on and off again.
  prefs::set(prefs::kRowPixelSnapZoom, 0);
  view->menuChosen(133);
  EXPECT_EQ(tvu_pixel_snap_zoom(), 1);
  view->menuChosen(133);
  EXPECT_EQ(tvu_pixel_snap_zoom(), 0);

  // Choosing a size also leaves the grid switched on, so the choice can be seen at once.
  view->menuChosen(144);
  EXPECT_EQ(view->doc.gridSize, 4);
  EXPECT_TRUE(view->doc.gridEnabled);
}

TEST(SpriteMenus, LayerMenuMakesTheLayerActiveAndSetsItsOpacity) {
  auto view = shown(8, 8);
  view->doc.addLayer();
  view->doc.setActiveLayer(1);
  // The menu is opened for layer 0 while layer 1 is active. Opening it moves the active mark, so
  // the answers below act on the layer the menu was opened for.
  view->openLayerMenu(0, 10, 10);
  EXPECT_EQ(view->doc.image.active, 0);
  const std::vector<Row> rows = menuOf(*view);
  // A new layer is fully opaque, so the row for full opacity carries the check mark.
  EXPECT_TRUE(rowWithId(rows, 414)->flags & TVU_MENU_CHECKED);
  EXPECT_FALSE(rowWithId(rows, 422)->flags & TVU_MENU_ENABLED);  // the bottom layer
  const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f};
  // The four ids run in quarter steps. Id 412, for example, has index 412 - 411 = 1 and sets 0.5.
  for (uint32_t id = 411; id <= 414; ++id) {
    view->menuChosen(id);
    EXPECT_FLOAT_EQ(view->doc.image.layers[0].opacity, expected[id - 411]);
  }
}

TEST(SpriteMenus, SecondaryClickOnAVisibleBoxOpensThatLayersMenu) {
  auto view = shown(8, 8);
  view->doc.addLayer();
  view->doc.setActiveLayer(1);
  // The targets still describe the picture with one layer. The view is told of the edit and built
  // again so that the new layer's controls exist too.
  view->edited();
  view->build(2);
  const std::vector<const Target*> boxes = targetsTagged(*view, kTagLayerVisible);
  ASSERT_FALSE(boxes.empty());
  const Target* box = nullptr;
  for (const Target* t : boxes) {
    // The second data word of a layer control is the layer's index. Layer 0 is wanted because it
    // is not the active one, so a change of the active layer can be seen.
    if (t->data[1] == 0) box = t;
  }
  ASSERT_NE(box, nullptr);
  // The click goes to the middle of the box in view coordinates. Pressing the secondary button
  // there opens the layer's menu, marked by row 400, and makes that layer active.
  TVUEvent e{};
  e.kind = TVU_EVENT_SECONDARY_PRESS;
  e.x = (box->x0 + box->x1) / 2;
  e.y = (box->y0 + box->y1) / 2;
  EXPECT_TRUE(view->event(e));
  EXPECT_EQ(view->doc.image.active, 0);
  EXPECT_NE(rowWithId(menuOf(*view), 400), nullptr);
}

TEST(SpriteFields, DoubleClickOnALayerRowAsksForItsName) {
  auto view = shown(8, 8);
  const std::vector<const Target*> rowsTagged = targetsTagged(*view, kTagLayerRow);
  ASSERT_FALSE(rowsTagged.empty());
  const Target* row = rowsTagged.front();
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  // The count of two is what makes this press a request to rename.
  e.clicks = 2;
  e.x = (row->x0 + row->x1) / 2;
  e.y = (row->y0 + row->y1) / 2;
  EXPECT_TRUE(view->event(e));
  ASSERT_NE(view->fieldSerial, 0u);
  EXPECT_STREQ(view->fieldLabel.data, "Layer Name");
  // Spaces around the typed name are trimmed before it is stored.
  view->fieldEnded("  Sky ", kFieldReturn);
  EXPECT_EQ(view->doc.image.layers[row->data[1]].name, "Sky");
}

TEST(SpriteFields, ColourText) {
  struct Case {
    const char* text;
    bool read;
    uint32_t colour;
  };
  // Three digits are doubled, so abc becomes AABBCC, and three or six digits get full alpha. Eight
  // digits bring their own alpha. A leading # and outer spaces are accepted, while four digits,
  // letters past f and empty text are not read.
  const Case cases[] = {
      {"#ff0000", true, 0xFF0000FFu}, {" abc ", true, 0xAABBCCFFu}, {"12345678", true, 0x12345678u},
      {"ffff", false, 0},             {"#gg0000", false, 0},        {"", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto view = shown(8, 8);
    // A colour that no case produces, so text that cannot be read is seen to leave it alone.
    view->doc.colour = 0x01020304u;
    view->fieldKind = kFieldColour;
    view->fieldEnded(c.text, kFieldReturn);
    EXPECT_EQ(view->doc.colour, c.read ? c.colour : 0x01020304u);
    // The field is finished whether or not its text could be read, so the kind goes back to 0 in
    // both cases.
    EXPECT_EQ(view->fieldKind, 0);
  }
  auto view = shown(8, 8);
  view->fieldKind = kFieldColour;
  // The text itself is valid, so only the cancelled ending keeps it from being used. The colour
  // stays at the opaque black the view started with.
  view->fieldEnded("#00ff00", kFieldCancelled);
  EXPECT_EQ(view->doc.colour, 0x000000FFu);
}

TEST(SpriteActivation, NewImageAsksTheHostToOpenAnImage) {
  auto view = shown(8, 8);
  Target t{};
  t.data[0] = kTagNewImage;
  EXPECT_TRUE(view->activate(t, 0));
  // The view does not make the image itself. It raises a request, with a serial, a kind and a
  // suggested name, for the host to act on.
  ASSERT_NE(view->openSerial, 0u);
  EXPECT_EQ(view->openKind, 6u);
  EXPECT_STREQ(view->openName.data, "image");
}

TEST(SpriteActivation, AnimationControls) {
  auto view = shown(32, 8);  // 4 cells of 8
  Target t{};
  // Adding a clip first asks for a name and suggests one. The clip is there once the field has
  // been answered.
  t.data[0] = kTagClipAdd;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_STREQ(view->fieldLabel.data, "Animation Name");
  EXPECT_STREQ(view->fieldText.data, "Animation 1");
  view->fieldEnded("Walk", kFieldReturn);
  ASSERT_EQ(view->doc.clips.size(), 1u);
  // The cells are set directly, in place of clicks with Tile Select. Adding them appends them to
  // the current clip in order and then clears the selection.
  view->selectedCells = {2, 3};
  t.data[0] = kTagAddTiles;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.clips[0].frames, (std::vector<int32_t>{2, 3}));
  EXPECT_TRUE(view->selectedCells.empty());
  // The sheet tab means no clip is chosen, written as -1. Choosing the clip's tab, whose second
  // data word is the clip's index, returns to it at frame 0.
  t.data[0] = kTagSheetTab;
  view->activate(t, 0);
  EXPECT_EQ(view->doc.currentClip, -1);
  t.data[0] = kTagClipTab;
  t.data[1] = 0;
  view->activate(t, 0);
  EXPECT_EQ(view->doc.currentClip, 0);
  EXPECT_EQ(view->doc.currentFrame, 0);
}

TEST(SpriteMenus, FpsAndFrameMenusAnswer) {
  auto view = shown(32, 8);
  view->doc.addClip("Walk");
  view->doc.selectClip(0);
  view->doc.addTiles({1, 2, 3});
  Target t{};
  t.data[0] = kTagFps;
  EXPECT_TRUE(view->activate(t, 0));
  std::vector<Row> rows = menuOf(*view);
  // Speed rows are numbered 500 plus the frames per second, so 512 is the 12 a new clip starts
  // with and 524 sets 24.
  ASSERT_NE(rowWithId(rows, 512), nullptr);
  EXPECT_EQ(rowWithId(rows, 512)->title, "12 fps");
  EXPECT_TRUE(rowWithId(rows, 512)->flags & TVU_MENU_CHECKED);
  view->menuChosen(524);
  EXPECT_EQ(view->doc.clips[0].fps, 24);

  // Frame 2 is the last of three, so row 452 is disabled. Row 451 moves the frame one place
  // earlier, which turns 1, 2, 3 into 1, 3, 2.
  view->openFrameMenu(2, 0, 0);
  rows = menuOf(*view);
  EXPECT_FALSE(rowWithId(rows, 452)->flags & TVU_MENU_ENABLED);  // the last frame
  view->menuChosen(451);
  EXPECT_EQ(view->doc.clips[0].frames, (std::vector<int32_t>{1, 3, 2}));
  view->openClipMenu(0, 0, 0);
  view->menuChosen(602);  // no export sheet yet: nothing changes
  EXPECT_EQ(view->doc.clips.size(), 1u);
  view->menuChosen(601);
  EXPECT_TRUE(view->doc.clips.empty());
}

TEST(SpriteActivation, GridButtonFlipsTheGridAndLeavesNoSettingsMark) {
  auto view = shown(8, 8);
  Target t{};
  t.data[0] = kTagGrid;
  const bool before = view->doc.gridEnabled;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_NE(view->doc.gridEnabled, before);
  // Flipping the grid by the button or by menu row 130 must leave this mark unset when the call is
  // over.
  EXPECT_FALSE(view->settingsOnly);
  view->menuChosen(130);
  EXPECT_EQ(view->doc.gridEnabled, before);
  EXPECT_FALSE(view->settingsOnly);
}

TEST(SpriteActivation, CapsuleButtonsRunTheirCommands) {
  auto view = shown(8, 8);
  view->doc.colour = kRed;
  view->doc.selectAll();
  // The fill gives the Undo and Redo buttons one step to work on: pixel (0, 0) goes back to empty
  // and then to red again.
  view->command(TVU_PIXEL_FILL_SELECTION);
  Target t{};
  t.data[0] = kTagUndo;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.image.composited(0, 0), 0u);
  t.data[0] = kTagRedo;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.image.composited(0, 0), kRed);
}


TEST(SpriteMenus, RenameRowsAskForAFieldOverTheRowOrTab) {
  auto view = shown(32, 8);
  view->doc.addLayer();
  view->doc.addClip("Walk");
  view->doc.addTiles({1, 2});
  view->edited();
  view->build(2);
  const Target* row = nullptr;
  for (const Target* t : targetsTagged(*view, kTagLayerRow)) {
    if (t->data[1] == 0) row = t;
  }
  ASSERT_NE(row, nullptr);
  // The edges are copied now because the pointer belongs to the view's target list, which a later
  // build replaces.
  const float rowTop = row->y0;
  const float rowBottom = row->y1;
  view->openLayerMenu(0, 10, 10);
  const uint32_t generation = view->doc.generation;
  view->menuChosen(400);
  ASSERT_NE(view->fieldSerial, 0u);
  EXPECT_STREQ(view->fieldLabel.data, "Layer Name");
  EXPECT_EQ(std::string(view->fieldText.data), view->doc.image.layers[0].name);
  // The field lies over the row's name: it starts 40 in from the side pane's left edge, ends 8
  // before its right edge and keeps the row's own top and bottom.
  EXPECT_EQ(view->fieldRect[0], view->sideArea[0] + 40);
  EXPECT_EQ(view->fieldRect[2], view->sideArea[2] - 8);
  EXPECT_EQ(view->fieldRect[1], rowTop);
  EXPECT_EQ(view->fieldRect[3], rowBottom);
  EXPECT_EQ(view->doc.generation, generation);  // asking changes nothing
  view->fieldEnded("Sky", kFieldReturn);
  EXPECT_EQ(view->doc.image.layers[0].name, "Sky");
  // The other layer keeps its name, so the answer went to the layer the menu was opened for.
  EXPECT_EQ(view->doc.image.layers[1].name, "Layer 2");

  view->build(3);
  const std::vector<const Target*> tabs = targetsTagged(*view, kTagClipTab);
  ASSERT_EQ(tabs.size(), 1u);
  const float tabLeft = tabs[0]->x0;
  view->openClipMenu(0, 0, 0);
  view->menuChosen(600);
  EXPECT_STREQ(view->fieldLabel.data, "Animation Name");
  EXPECT_STREQ(view->fieldText.data, "Walk");
  EXPECT_EQ(view->fieldRect[0], tabLeft);
  // The field starts at the tab's left edge and has a fixed width of 160, whatever the width of
  // the tab.
  EXPECT_EQ(view->fieldRect[2], tabLeft + 160);
  view->fieldEnded("Run", kFieldReturn);
  EXPECT_EQ(view->doc.clips[0].name, "Run");
}

TEST(SpriteActivation, SwatchesRecentColoursAndThePaneButtons) {
  auto view = shown(8, 8);
  const Palette& palette = paletteNamed(view->doc.palette.c_str());
  // Swatch 3 is used below, so the palette has to hold at least four colours.
  ASSERT_GT(palette.count, 3u);
  Target t{};
  t.data[0] = kTagSwatch;
  t.data[1] = 3;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.colour, palette.colours[3]);
  // The count is one past the last swatch. The press is still taken, shown by the true result, but
  // the colour does not change.
  t.data[1] = palette.count;  // past the palette: nothing
  view->doc.colour = kRed;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.colour, kRed);

  view->doc.recentColours = {0x112233FFu, 0x445566FFu};
  t.data[0] = kTagRecent;
  t.data[1] = 1;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.colour, 0x445566FFu);
  // The list holds two recent colours, so index 2 is past its end and is ignored in the same way.
  t.data[1] = 2;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.colour, 0x445566FFu);
  // Clear chooses the colour word 0, which is fully transparent.
  t.data[0] = kTagClear;
  EXPECT_TRUE(view->activate(t, 0));
  EXPECT_EQ(view->doc.colour, 0u);

  const uint32_t serial = view->menuSerial;
  t.data[0] = kTagPaneMore;
  t.data[1] = 0;
  EXPECT_TRUE(view->activate(t, 0));
  // Another menu may have been opened before, so a changed serial is what shows that this press
  // asked for a new one.
  EXPECT_NE(view->menuSerial, serial);
  EXPECT_NE(rowWithId(menuOf(*view), kMenuClose), nullptr);
}

}  // namespace
}  // namespace tvu::pixel
