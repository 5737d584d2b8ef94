// The things side panel and the edit capsule: the palette grid and what it
// shows without sprites, the count rows, and the capsule's width and buttons
// by layer and canvas width at touch density.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "editor/pixel/tests/tilemap_view_fixture.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

using namespace tilemap;
using testing::contains;
using testing::layerTexts;
using testing::mapText;
using testing::shownMap;
using testing::targetNamed;
using testing::tilemapView;
using testing::tilesetPng;

// The name may hold a folder, as in "art/hero.png"; the tests use this to tell offered pictures
// from the others.
void addPicture(game::Session& session, const std::string& name) {
  const std::vector<uint8_t> png = tilesetPng(16, 16);
  session.setFile(name, png.data(), png.size());
}

// The session holds two pictures, yet neither counts as a sprite to place, so the panel must show
// its empty state with the two buttons instead of a grid.
TEST(TilemapThingsSide, WithoutSpritesThePanelOffersToMakeOneOrAddAPack) {
  game::Session session;
  addPicture(session, "tiles.png");
  addPicture(session, "art/hero.png");
  auto view = shownMap(4, 4);
  view->attachGame(&session);
  view->setLayer(true);
  const TVUFrame* frame = view->buildFrame(2);
  EXPECT_TRUE(view->palette.empty()) << "the tileset and pictures in folders are never offered";
  EXPECT_TRUE(contains(layerTexts(*frame, tilemap::kLayerSide), "No sprites yet"));
  const struct {
    const char* id;
    uint32_t kind;
    const char* name;
  } buttons[] = {{"tilemap.things.newSprite", 6, "image"}, {"tilemap.things.addPack", 14, "file.asset-packs"}};
  // Each button only raises a request: a changed serial announces it, and the kind and name say
  // what to open. The serial is read anew for each button, so the second cannot pass on the first
  // one's change.
  for (const auto& b : buttons) {
    const Target* target = targetNamed(*view, b.id);
    ASSERT_NE(target, nullptr) << b.id;
    const uint32_t serial = view->openSerial;
    view->activate(*target, 1);
    EXPECT_NE(view->openSerial, serial) << b.id;
    EXPECT_EQ(view->openKind, b.kind) << b.id;
    EXPECT_STREQ(view->openName.data, b.name) << b.id;
  }

  // A kind may be drawn with a picture that is not offered by itself, and one kind is enough to
  // replace the empty state.
  ASSERT_TRUE(view->document.addKind("guard", "art/hero", 0));
  frame = view->buildFrame(3);
  EXPECT_EQ(targetNamed(*view, "tilemap.things.newSprite"), nullptr) << "a palette of kinds is not empty";
  EXPECT_NE(targetNamed(*view, "tilemap.thing.guard"), nullptr);
  EXPECT_FALSE(contains(layerTexts(*frame, tilemap::kLayerSide), "No sprites yet"));
}

// Follows both lists of the panel: a palette cell sets what is placed and turns to the pencil,
// while a count row selects what is already there and turns to Select.
TEST(TilemapThingsSide, PaletteCellsSetTheBrushAndCountRowsSelectByName) {
  game::Session session;
  addPicture(session, "coin.png");
  addPicture(session, "hero.png");
  auto view = shownMap(6, 6);
  view->attachGame(&session);
  for (const auto& [row, column, name] :
       std::vector<std::tuple<int, int, const char*>>{{0, 0, "coin"}, {1, 1, "hero"}, {2, 2, "coin"}}) {
    view->document.putThing(row, column, TileThing{name, {}, {}});
  }
  view->setLayer(true);
  view->buildFrame(2);
  // Nothing in the test chose a name; the brush took the first entry on its own.
  EXPECT_EQ(view->document.brushName, "coin") << "the first palette entry";
  const Target* hero = targetNamed(*view, "tilemap.thing.hero");
  ASSERT_NE(hero, nullptr);
  // Leaves the pencil first, so that the check below proves the palette cell switched the tool
  // back.
  view->setTool(kToolSelect);
  view->activate(*hero, 1);
  EXPECT_EQ(view->document.brushName, "hero");
  EXPECT_EQ(view->document.tool, kToolPencil);
  // The selected mark belongs to the laid-out target, so it shows only after another frame.
  view->buildFrame(3);
  EXPECT_NE(targetNamed(*view, "tilemap.thing.hero")->flags & kTargetSelected, 0u);

  const Target* coins = targetNamed(*view, "tilemap.count.coin");
  ASSERT_NE(coins, nullptr);
  // The row's value is the number of things with that name and its label is the action. Activating
  // it selects both coins and leaves the hero at (1, 1) out.
  EXPECT_STREQ(view->targets.text(coins->value), "2");
  EXPECT_STREQ(view->targets.text(coins->label), "Select All \u201Ccoin\u201D");
  view->activate(*coins, 1);
  EXPECT_EQ(view->document.thingSelection, (std::vector<CellPair>{{0, 0}, {2, 2}}));
  EXPECT_EQ(view->document.tool, kToolSelect);
}

// One layer and canvas width, with the capsule width and the buttons expected for them.
struct CapsuleCase {
  bool things;
  float canvasWidth;
  float width;  // 0: no capsule
  std::vector<const char*> buttons;
};

// The cases stand in pairs on both sides of each limit. The full capsule needs its own width plus
// 16: 232 fits a canvas of 248 but not 247. The things layer adds Delete, 44 wider, so its limit
// is 292. Below that only undo and redo remain, 92 wide, and below 108 nothing is shown.
TEST(TilemapCapsule, ItsWidthFollowsTheLayerAndTheCanvas) {
  const std::vector<const char*> tiles = {"tilemap.undo", "tilemap.redo", "tilemap.cut", "tilemap.copy",
                                          "tilemap.paste"};
  std::vector<const char*> things = tiles;
  things.push_back("tilemap.delete");
  const std::vector<const char*> few = {"tilemap.undo", "tilemap.redo"};
  const CapsuleCase cases[] = {
      {false, 248, 232, tiles}, {false, 247, 92, few}, {true, 292, 276, things}, {true, 291, 92, few},
      {true, 120, 92, few},     {false, 108, 92, few}, {false, 107, 0, {}},
  };
  for (const CapsuleCase& c : cases) {
    auto view = tilemapView(900, 700, true);
    const std::string text = mapText(4, 4);
    ASSERT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
    view->buildFrame(1);
    if (c.things) view->setLayer(true);
    // The canvas edges are set by hand and the capsule is laid out directly, so the width under
    // test is exact and does not depend on the panels around it.
    view->canvasArea[0] = 10;
    view->canvasArea[2] = 10 + c.canvasWidth;
    // Drops the targets of the frame built above; otherwise its buttons would still be found and a
    // narrow case would seem to show too many.
    view->targets.clear();
    view->layoutCapsule();
    EXPECT_EQ(view->capsuleRect[2] - view->capsuleRect[0], c.width) << c.things << " " << c.canvasWidth;
    std::vector<const char*> found;
    for (const char* id : {"tilemap.undo", "tilemap.redo", "tilemap.cut", "tilemap.copy", "tilemap.paste",
                           "tilemap.delete"}) {
      if (targetNamed(*view, id) != nullptr) found.push_back(id);
    }
    // The names are collected in the fixed order of the list above, so this compares which buttons
    // exist and not where they stand.
    EXPECT_EQ(found, c.buttons) << c.things << " " << c.canvasWidth;
  }
}

// The mouse view has no capsule at all. In the touch view the buttons act on the document's own
// selection and steps, here after one move of two things.
TEST(TilemapCapsule, OnlyTouchShowsItAndItsUndoCarriesTheTitle) {
  auto mouse = shownMap(4, 4);
  EXPECT_EQ(targetNamed(*mouse, "tilemap.edit"), nullptr);

  auto view = tilemapView(900, 700, true);
  const std::string text = mapText(6, 6);
  ASSERT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  view->document.putThing(1, 1, TileThing{"a", {}, {}});
  view->document.putThing(1, 2, TileThing{"b", {}, {}});
  view->setLayer(true);
  view->document.selectAllThings();
  view->event(testing::keyEvent(TVU_KEY_DOWN));
  view->buildFrame(2);
  const Target* undo = targetNamed(*view, "tilemap.undo");
  ASSERT_NE(undo, nullptr);
  EXPECT_STREQ(view->targets.text(undo->label), "Undo Move 2 Things");
  EXPECT_EQ(undo->flags & kTargetDisabled, 0u);
  const Target* redo = targetNamed(*view, "tilemap.redo");
  // Nothing has been undone, so the redo button stays in place with a bare title and is disabled.
  EXPECT_STREQ(view->targets.text(redo->label), "Redo");
  EXPECT_NE(redo->flags & kTargetDisabled, 0u);
  const Target* paste = targetNamed(*view, "tilemap.paste");
  ASSERT_NE(paste, nullptr);
  // The selection followed the two things when they moved down, so Delete removes both, and one
  // undo brings both back.
  view->activate(*targetNamed(*view, "tilemap.delete"), 1);
  EXPECT_TRUE(view->document.things.empty());
  view->activate(*targetNamed(*view, "tilemap.undo"), 1);
  EXPECT_EQ(view->document.things.size(), 2u);
}

}  // namespace
}  // namespace tvu::pixel
