// Tile chips and colour swatches in the lines: which tuples get one, the room
// their inlays take, the cell a grid map's chip shows, their buttons and drawing.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"

namespace tvu::code::test {
namespace {

// Shows short programs in a code view attached to a game session with sample assets, and checks
// the tile chips and colour swatches found in them. The constructor writes the assets before it
// attaches the session. show() sets the text and builds a frame at time 1, after which tests read
// the view's chip and swatch lists, its press targets or, from a later frame, the decor layer.
// chips_on() hands out copies, so a result stays valid when the next show() replaces the view's
// list.
class Inlays : public CodeViewTest {
 protected:
  game::Session session;
  Inlays() {
    tvu_code_test::writeAssetProject(session);
    view.attachGame(&session);
  }
  void show(std::string_view text) {
    view.set_text(text);
    frame(1);
  }
  std::vector<CodeView::TileChip> chips_on(int32_t line) {
    std::vector<CodeView::TileChip> out;
    for (const CodeView::TileChip& c : view.tile_chips) {
      if (c.line == line) out.push_back(c);
    }
    return out;
  }
  std::vector<CodeView::ColourSwatch> swatches() { return view.colour_swatch_list; }
};

TEST_F(Inlays, ALiteralTileTupleGetsAChipThatPushesTheRestOfTheLineRight) {
  const std::string line = "s = Sprite(\"hero\", tile=(16, 0, 16, 16))";
  show(line);
  const std::vector<CodeView::TileChip> chips = chips_on(0);
  ASSERT_EQ(chips.size(), 1u);
  // The parenthesis is at column 24. Column 23 keeps its plain place at 161 points, while column
  // 25 moves from 175 to 189, because the chip takes two advances of 7 just before the tuple.
  const auto paren = static_cast<int32_t>(line.find("(16"));
  EXPECT_EQ(chips[0].column, paren);
  EXPECT_EQ(chips[0].rect, (TileRect{16, 0, 16, 16}));
  EXPECT_EQ(chips[0].image, "hero");
  const Layout& layout = view.editor.layout;
  EXPECT_FLOAT_EQ(layout.x_of(view.editor.buffer, {0, paren - 1}), 7.0f * (paren - 1));
  EXPECT_FLOAT_EQ(layout.x_of(view.editor.buffer, {0, paren + 1}), 7.0f * (paren + 1) + 14) << "two advances";
  ASSERT_TRUE(has_target("code.tile.0"));
  EXPECT_EQ(target_value("code.tile.0"), "0");

  // The chip shows that part of the picture over a checkerboard.
  const auto layers = frame(2);
  const ProbeLayer* decor = find_layer(layers, kLayerDecor);
  ASSERT_NE(decor, nullptr);
  const auto drawn = decor->of_kind(TVU_CMD_PIXELS);
  // Commands are in drawing order, so the checkerboard comes first and the picture second.
  ASSERT_EQ(drawn.size(), 2u);
  const TVUPixels* part = view.pixels(drawn[1].picture);
  ASSERT_NE(part, nullptr);
  // 16 is the width of the tile's own part; the whole hero picture is 32 wide. It is drawn 14
  // points wide, which is the room the inlay makes.
  EXPECT_EQ(part->width, 16u);
  EXPECT_FLOAT_EQ(drawn[1].x1 - drawn[1].x0, 14);
}

TEST_F(Inlays, OnlyAClosedAllLiteralTupleOfATileKeywordGetsAChip) {
  struct Case {
    const char* text;
    size_t chips;
  };
  // In order: a name among the numbers, two keywords that merely contain "tile", a comparison and
  // an unclosed tuple give no chip. A closed tuple gives one even while its call is still open.
  // Two numbers are enough in a grid map's set call, also with spaces round the equals sign, but
  // not in a Sprite.
  for (const Case& c : {Case{"TILE = 16\ns = Sprite(\"hero\", tile=(TILE, 0, 16, 16))", 0},
                        Case{"s = Sprite(\"hero\", tiles=(1, 2, 3, 4))", 0},
                        Case{"s = Sprite(\"hero\", mytile=(1, 2, 3, 4))", 0},
                        Case{"if tile == (1, 2, 3, 4): pass", 0},
                        Case{"s = Sprite(\"hero\", tile=(0, 0, 16", 0},
                        Case{"s = Sprite(\"hero\", tile=(0, 0, 16, 16)", 1},
                        Case{"m = GridMap(image=\"tiles\", size=8)\nm.set(row=1, column=2, tile = (1, 2))", 1},
                        Case{"s = Sprite(\"hero\", tile=(1, 2))", 0}}) {
    show(c.text);
    EXPECT_EQ(view.tile_chips.size(), c.chips) << c.text;
  }
}

TEST_F(Inlays, AGridMapsChipShowsItsCellOfItsSheet) {
  show("level = GridMap(image=\"tiles\", size=8)\nlevel.set(row=1, column=2, tile=(3, 1))");
  const std::vector<CodeView::TileChip> chips = chips_on(1);
  ASSERT_EQ(chips.size(), 1u);
  EXPECT_EQ(chips[0].unit, TileUnit::cells);
  EXPECT_EQ(chips[0].image, "tiles");
  // Column 3 and row 1 times the cell size of 8 give the corner (24, 8).
  EXPECT_EQ(chips[0].rect, (TileRect{24, 8, 8, 8}));
  view.ensureLayout();
  // The number in the id is the zero-based line, here the second one.
  const int32_t t = view.targets.find(targetId("code.tile.1"));
  ASSERT_GE(t, 0);
  EXPECT_STREQ(view.targets.text(view.targets.targets[t].label), "tiles, column 3, row 1");

  // This map names neither image nor size, so both have to come from the tilemap it refers to.
  show("level = GridMap(tilemap=\"world\")\nlevel.set(row=1, column=2, tile=(3, 1))");
  ASSERT_EQ(chips_on(1).size(), 1u);
  EXPECT_EQ(chips_on(1)[0].image, "tiles") << "the tilemap's tileset";
  EXPECT_EQ(chips_on(1)[0].rect, (TileRect{24, 8, 8, 8})) << "its cell size";
}

// A line's chips and swatches are kept by its text, so edits elsewhere that
// change what they read must still be seen.
TEST_F(Inlays, EditsOnOtherLinesReachAnUnchangedLine) {
  show("level = GridMap(image=\"tiles\", size=8)\nlevel.set(row=1, column=2, tile=(3, 1))\nr = Rect(1, 1, fill=(1, 0, 0))");
  ASSERT_EQ(chips_on(1).size(), 1u);
  ASSERT_EQ(swatches().size(), 1u);
  // Column 37 is just after the 8, so the typed 0 makes the size 80 and the cell's corner becomes
  // (3 × 80, 1 × 80) = (240, 80).
  view.editor.set_caret({0, 37}, false);
  view.editor.type("0");  // size=80
  // The edit goes straight to the editor, so the view has to be told of it. The lists are read
  // next with no frame in between, which means after_edit itself must bring them up to date.
  view.after_edit(true);
  ASSERT_EQ(chips_on(1).size(), 1u);
  EXPECT_EQ(chips_on(1)[0].rect, (TileRect{240, 80, 80, 80}));

  view.editor.set_caret({0, 0}, false);
  // Opens a triple-quoted string that nothing closes, so every line after it becomes string text.
  // The lines also move down by one, which is why the whole list is checked and not chips_on(1).
  view.editor.type("s = \"\"\"\n");
  view.after_edit(true);
  EXPECT_TRUE(view.tile_chips.empty()) << "inside a string now";
  EXPECT_TRUE(swatches().empty());
}

TEST_F(Inlays, OnlyTheFirstChipOfALineAndNoneUnderTheGutterCanBePressed) {
  show("a = Sprite(\"hero\", tile=(0, 0, 16, 16)); b = Sprite(\"hero\", tile=(16, 0, 16, 16))");
  ASSERT_EQ(chips_on(0).size(), 2u);
  view.ensureLayout();
  const int32_t t = view.targets.find(targetId("code.tile.0"));
  ASSERT_GE(t, 0);
  const Box first = view.tile_chip_rect(0, chips_on(0)[0].column);
  EXPECT_FLOAT_EQ(view.targets.targets[t].x0, first.x);
  int count = 0;
  // The id holds only the line, so two chips on one line would share it. Counting by action shows
  // that the second chip added no target under any id.
  for (uint32_t i = 0; i < view.targets.count; ++i) count += view.targets.targets[i].data[0] == kActionTileChip;
  EXPECT_EQ(count, 1);

  // The long trailing comment makes the line wider than the view; without it there would be
  // nothing to scroll across.
  show("a = Sprite(\"hero\", tile=(0, 0, 16, 16))  # " + std::string(200, 'x'));
  view.scroll_to(200, 0);
  frame(2);
  // The chip's right edge, its left plus 14, has passed under the gutter.
  EXPECT_LT(view.tile_chip_rect(0, chips_on(0)[0].column).x + 14, 44);
  EXPECT_FALSE(has_target("code.tile.0"));
}

TEST_F(Inlays, SwatchesStandBeforeColourLiteralsInColourPlaces) {
  struct Case {
    const char* text;
    const char* anchor;  // the swatch stands at its first match; null for none
    uint32_t colour;
  };
  // Colours are written as RGBA bytes, with full alpha where none is given: (0, 1, 0) becomes
  // 0x00FF00FF. For Color the swatch stands before the name, for a keyword or attribute before the
  // tuple. A plain call, a plain variable and a component above 1 give none.
  for (const Case& c : {Case{"c = Color(1, 0, 0)", "Color", 0xFF0000FFu},
                        Case{"r = Rect(16, 16, fill=(0, 1, 0))", "(0, 1", 0x00FF00FFu},
                        Case{"t = Text(\"a\", color=(0, 0, 1))", "(0, 0, 1", 0x0000FFFFu},
                        Case{"sprite.color = (1, 1, 0)", "(1, 1", 0xFFFF00FFu},
                        Case{"foo(1, 0, 0)", nullptr, 0}, Case{"x = (1, 0, 0)", nullptr, 0},
                        Case{"r = Rect(16, 16, fill=(2, 0, 0))", nullptr, 0}}) {
    show(c.text);
    const auto list = swatches();
    if (c.anchor == nullptr) {
      EXPECT_TRUE(list.empty()) << c.text;
      continue;
    }
    ASSERT_EQ(list.size(), 1u) << c.text;
    EXPECT_EQ(list[0].column, static_cast<int32_t>(std::string_view(c.text).find(c.anchor))) << c.text;
    EXPECT_EQ(list[0].colour, c.colour) << c.text;
    char id[48];
    // Unlike a chip's id, a swatch's also holds the column, so several on one line stay apart. The
    // first case gives "code.colour.0.4".
    std::snprintf(id, sizeof id, "code.colour.0.%d", list[0].column);
    EXPECT_TRUE(has_target(id)) << c.text;
  }
}

TEST_F(Inlays, ATranslucentSwatchIsDrawnOverACheckerboard) {
  show("r = Rect(16, 16, fill=(1, 0, 0, 0.5))\nq = Rect(16, 16, fill=(1, 0, 0))");
  ASSERT_EQ(swatches().size(), 2u);
  const auto layers = frame(2);
  const ProbeLayer* decor = find_layer(layers, kLayerDecor);
  ASSERT_NE(decor, nullptr);
  const auto& cs = decor->commands;
  const auto half = std::find_if(cs.begin(), cs.end(), [](const ProbeCommand& c) {
    // An alpha of 0.5 becomes 0x80 in the low byte: 0.5 × 255 = 127.5, rounded up to 128.
    return c.kind == TVU_CMD_RECT && c.colour == 0xFF000080u;
  });
  ASSERT_NE(half, cs.end());
  // The check below steps back one command, so the match must not be the first. The command just
  // before is the one painted directly beneath.
  ASSERT_NE(half, cs.begin());
  EXPECT_EQ((half - 1)->kind, TVU_CMD_PIXELS) << "a checkerboard under it";
  EXPECT_FLOAT_EQ((half - 1)->x1 - (half - 1)->x0, 11);
  const auto solid = std::find_if(cs.begin(), cs.end(), [](const ProbeCommand& c) {
    return c.kind == TVU_CMD_RECT && c.colour == 0xFF0000FFu;
  });
  ASSERT_NE(solid, cs.end());
  EXPECT_NE((solid - 1)->kind, TVU_CMD_PIXELS) << "an opaque one has none";
}

}  // namespace
}  // namespace tvu::code::test
