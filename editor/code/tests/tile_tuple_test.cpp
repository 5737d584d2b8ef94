// The constant folder, module constants, tile tuples read and written, the
// words for a tile, the picker's zoom and a floating picker's place.
#include "editor/code/tile_tuple.h"

#include <gtest/gtest.h>

namespace tvu::code {
namespace {

// Each case starts with v at 0, and a refused expression is checked only for its return value, so
// these loops say nothing about what a failed fold leaves in v.
TEST(FoldInt, ExpressionsThatFoldAndThoseThatDoNot) {
  const Constants none;
  struct Case {
    const char* text;
    int32_t value;
  };
  // Division rounds down, not towards zero: -7 // 2 is -4, where C++ integer division would give
  // -3. Blanks around the expression, digit separators and leading zeros are accepted.
  for (const Case& c : {Case{"1_000", 1000}, Case{"(2 + 3) * 4", 20}, Case{"-7 // 2", -4}, Case{"--5", 5},
                        Case{"1000000000", 1000000000}, Case{" 7 // 2  ", 3}, Case{"007", 7},
                        Case{"-1000000000 + 5", -999999995}}) {
    int32_t v = 0;
    EXPECT_TRUE(fold_int(c.text, none, &v)) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // The limit of 1000000000 holds for results as well as for literals. 999999999 + 2 gives
  // 1000000001 and is refused, and so is 40000 * 40000, although 1600000000 would still fit an
  // int32_t.
  for (const char* text : {"1000000001", "7 // 0", "2 ** 3", "7 / 2", "40000 * 40000", "3.5", "0x10", "1e3",
                           "True", "", "   ", "(1 + 2", "1 +", "1_", "5 % 2", "f(1)", "999999999 + 2"}) {
    int32_t v = 0;
    EXPECT_FALSE(fold_int(text, none, &v)) << text;
  }
  const Constants tile = {{"TILE", 16}};
  int32_t v = 0;
  EXPECT_TRUE(fold_int("TILE * 2 + 1", tile, &v));
  EXPECT_EQ(v, 33);
}

TEST(FoldInt, DeepNestingFailsWithoutExhaustingTheStack) {
  const Constants none;
  int32_t v = 0;
  // This text never closes its brackets, so it would be refused at any depth; what matters is that
  // the call returns. The run of minus signs below is well formed, so only the depth limit can
  // refuse it.
  EXPECT_FALSE(fold_int(std::string(100000, '(') + "1", none, &v));
  EXPECT_FALSE(fold_int(std::string(100000, '-') + "1", none, &v));
  EXPECT_TRUE(fold_int(std::string(32, '(') + "1" + std::string(32, ')'), none, &v));
  // The limit is inclusive: kFoldDepth signs fold and one more does not.
  EXPECT_TRUE(fold_int(std::string(kFoldDepth, '-') + "1", none, &v));
  EXPECT_FALSE(fold_int(std::string(kFoldDepth + 1, '-') + "1", none, &v));
}

// Fills the lines directly, without sanitising and without touching utf16_lengths, so the buffer
// suits only code that reads lines.
Constants constants_of(const char* text) {
  TextBuffer buffer;
  buffer.lines.clear();
  std::string_view rest = text;
  // When no line feed is left, nl is npos and substr takes the whole rest, so the last line is
  // stored before the loop ends. Empty text gives one empty line.
  for (size_t nl = rest.find('\n'); ; nl = rest.find('\n')) {
    buffer.lines.emplace_back(rest.substr(0, nl));
    if (nl == std::string_view::npos) break;
    rest.remove_prefix(nl + 1);
  }
  return module_constants(buffer);
}

TEST(ModuleConstants, OnlyEarlierSingleTopLevelAssignmentsCount) {
  EXPECT_EQ(constants_of("TILE = 16\nW = TILE * 2"), (Constants{{"TILE", 16}, {"W", 32}}));
  // W reads TILE before it is assigned, so W is left out and TILE still counts.
  EXPECT_EQ(constants_of("W = TILE * 2\nTILE = 16"), (Constants{{"TILE", 16}}));
  // A is assigned twice and drops out, yet B keeps 1 + 1 = 2, worked out from the value A had at
  // that point.
  EXPECT_EQ(constants_of("A = 1\nB = A + 1\nA = 5"), (Constants{{"B", 2}}));
  EXPECT_EQ(constants_of("X = 5  # five"), (Constants{{"X", 5}}));
  // Each line fails for its own reason: indentation, a comparison, a keyword as the name, an
  // annotation, an augmented assignment and a string value.
  EXPECT_EQ(constants_of("    Y = 3\nX == 5\ndef = 3\nN: int = 4\nM += 1\nS = \"a\""), Constants{});
}

TEST(TileTuple, ReadingTuplesInCellsAndPixels) {
  const Constants tile = {{"TILE", 16}};
  const TileTuple cell = parse_tile_tuple("(1, 2)", TileUnit::cells, tile);
  EXPECT_TRUE(cell.ok && cell.literal() && cell.known());
  // computed() gives the index of a part that is not a literal, or -1 when there is none. In
  // "(TILE, 0)" below it is 0.
  EXPECT_EQ(cell.computed(), -1);
  EXPECT_TRUE(parse_tile_tuple("(1, 2, 3, 4,)", TileUnit::pixels, tile).ok);
  EXPECT_FALSE(parse_tile_tuple("(1, 2, 3)", TileUnit::pixels, tile).ok);
  const TileTuple empty = parse_tile_tuple("( )", TileUnit::pixels, tile);
  EXPECT_TRUE(empty.ok && empty.empty);
  EXPECT_FALSE(empty.literal());

  const TileTuple named = parse_tile_tuple("(TILE, 0)", TileUnit::cells, tile);
  EXPECT_TRUE(named.known());
  EXPECT_FALSE(named.literal());
  EXPECT_EQ(named.computed(), 0);
  EXPECT_EQ(named.parts[0].value, 16);

  // The comma inside foo(1, 2) does not split the tuple. The tuple reads as ok with two parts, but
  // the call has no value, so it is not known.
  const TileTuple call = parse_tile_tuple("(foo(1, 2), 3)", TileUnit::cells, tile);
  ASSERT_TRUE(call.ok);
  ASSERT_EQ(call.parts.size(), 2u);
  EXPECT_EQ(call.parts[0].text, "foo(1, 2)");
  EXPECT_FALSE(call.known());
  EXPECT_FALSE(parse_tile_tuple("(1, , 2, 3)", TileUnit::pixels, tile).ok);
  EXPECT_FALSE(parse_tile_tuple("1, 2", TileUnit::cells, tile).ok);
  const TileTuple plus = parse_tile_tuple("(+5, -3)", TileUnit::cells, tile);
  EXPECT_TRUE(plus.known());
  // A plus sign makes a part computed though its value is known, while a minus sign still counts
  // as part of a literal.
  EXPECT_FALSE(plus.parts[0].literal);
  EXPECT_TRUE(plus.parts[1].literal);
  EXPECT_FALSE(parse_tile_tuple("(99999999999, 0)", TileUnit::cells, tile).known()) << "no int32 value";
}

TEST(TileTuple, TheEndOfATupleBeingTyped) {
  // The result is one past the closing bracket, here at byte 10. An unclosed tuple ends after its
  // last character that is not blank, so the next line gives 8 of 9 bytes.
  EXPECT_EQ(tile_tuple_end("(1, (2), 3) + x", 15, 0), 11);
  EXPECT_EQ(tile_tuple_end("(16, 32, ", 9, 0), 8);
  EXPECT_EQ(tile_tuple_end("x(", 2, 0), 0);
  EXPECT_EQ(tile_tuple_end("(", 1, 0), 1);
}

TEST(TileTuple, RectanglesSpansAndTheirTexts) {
  // The corners may come in either order: columns 1 to 3 and rows 0 to 2 at 16 pixels give x 16, y
  // 0 and sides of 48.
  EXPECT_EQ(tile_span(3, 2, 1, 0, 16, 64, 64), (TileRect{16, 0, 48, 48}));
  EXPECT_EQ(tile_span(9, 0, 9, 0, 16, 64, 64), (TileRect{48, 0, 16, 16})) << "clamped to the last column";
  // With a sheet size of 0 there is nothing to clamp to, so column 9 stays at 9 * 16 = 144.
  EXPECT_EQ(tile_span(9, 0, 9, 0, 16, 0, 0), (TileRect{144, 0, 16, 16}));
  EXPECT_EQ(format_tile({48, 16, 16, 16}, TileUnit::cells, 16), "(3, 1)");
  EXPECT_EQ(format_tile({48, 16, 16, 16}, TileUnit::pixels, 16), "(48, 16, 16, 16)");
  EXPECT_EQ(format_tile({3, 1, 1, 1}, TileUnit::cells, 0), "(3, 1)");
  // An explicit grid wins, then the side of the square tile, then 16.
  EXPECT_EQ(tile_grid(0, nullptr), 16);
  const TileRect square{0, 0, 8, 8};
  EXPECT_EQ(tile_grid(0, &square), 8);
  EXPECT_EQ(tile_grid(32, &square), 32);
  const Constants none;
  EXPECT_EQ(tile_rect(parse_tile_tuple("(2, 3)", TileUnit::cells, none), TileUnit::cells, 8), (TileRect{16, 24, 8, 8}));
  EXPECT_EQ(tile_rect(parse_tile_tuple("(x, 3)", TileUnit::cells, none), TileUnit::cells, 8), TileRect{});
  EXPECT_TRUE(on_grid({16, 0, 32, 16}, 16));
  EXPECT_FALSE(on_grid({16, 0, 30, 16}, 16));
}

TEST(TileTuple, WordsForATile) {
  // A single tile is named by its place, a larger area on the grid by its count of tiles, and one
  // off the grid by its size in pixels.
  EXPECT_EQ(tile_words({16, 0, 16, 16}, 16), "Column 1, row 0");
  EXPECT_EQ(tile_words({0, 0, 32, 16}, 16), "2 \u00D7 1 tiles");
  EXPECT_EQ(tile_words({0, 0, 10, 12}, 16), "10 \u00D7 12");
  EXPECT_EQ(tile_chip_words("", {16, 0, 16, 16}, 16), "Column 1, row 0");
  EXPECT_EQ(tile_chip_words("hero", {16, 0, 16, 16}, 16), "hero, column 1, row 0");
  EXPECT_EQ(tile_chip_words("hero", {0, 0, 32, 16}, 16), "hero, 2 \u00D7 1 tiles");
}

TEST(TileTuple, ZoomAndPlacement) {
  // The width allows 300 / 32 = 9.375 here, yet the zoom is 8. For the next image 300 / 128 = 2.34
  // becomes 2, but a zoom below 1 keeps its fraction.
  EXPECT_FLOAT_EQ(tile_zoom(32, 32, 300, 400), 8);
  EXPECT_FLOAT_EQ(tile_zoom(128, 64, 300, 400), 2);
  EXPECT_NEAR(tile_zoom(512, 512, 300, 400), 300.0f / 512, 1e-4);
  EXPECT_FLOAT_EQ(tile_zoom(0, 32, 300, 400), 1);

  PickerRoom room;
  room.anchor_x = 100;
  room.anchor_top = 100;
  room.line_height = 20;
  room.top_limit = 0;
  room.bottom_limit = 600;
  room.view_width = 800;
  const PickerBox below = place_picker(300, 200, room);
  // The box starts 14 left of the anchor, and its top is 2 below the line: 100 + 20 + 2 = 122.
  EXPECT_FLOAT_EQ(below.x, 86);
  EXPECT_FLOAT_EQ(below.y, 122);
  EXPECT_FLOAT_EQ(below.h, 200);
  // Below the line the box would reach 500 + 20 + 2 + 200 = 722, past the limit of 600, so it goes
  // above and ends 2 over the line.
  room.anchor_top = 500;
  const PickerBox above = place_picker(300, 200, room);
  EXPECT_FLOAT_EQ(above.y + above.h, 498);
  EXPECT_FLOAT_EQ(above.h, 200);
  room.anchor_x = 790;
  EXPECT_FLOAT_EQ(place_picker(300, 200, room).x, 800 - 300 - 4);
  // A card above the line: the box above ends over the card.
  room.card_top = 440;
  room.card_height = 50;
  // The box must clear the card's top by 4, so it ends at 440 - 4 = 436 instead of 498.
  const PickerBox over_card = place_picker(300, 200, room);
  EXPECT_FLOAT_EQ(over_card.y + over_card.h, 436);
}

}  // namespace
}  // namespace tvu::code
