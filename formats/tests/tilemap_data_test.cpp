// Reading tilemaps: the cell pair, painted cells, named kinds and things (one
// per cell), and typed properties with their accept and drop rules.
#include "formats/tilemap_data.h"

#include <gtest/gtest.h>

#include "formats/tests/exact_text.h"

namespace tvu {
namespace {

// Checks the tilemap reader by running JSON literals through readMap and inspecting the struct
// that comes back. readTilemap dispatches on each top-level key and hands lists to helpers that
// build cells, kinds, things and properties. The earlier tests cover the engine's view, where
// values are narrowed and unusable entries dropped. The last two cover what is kept for editors
// from the same pass: raw members, full-width positions and the marks on lists that were not read
// whole. Many inputs place a plain member after the odd one, to show that the cursor ended up in
// the right place.
TilemapData readMap(std::string_view input) {
  const testing::ExactText text(input);
  JsonCursor cursor = text.cursor();
  return readTilemap(cursor);
}

TEST(TilemapReader, EmptyTextGivesTheDefaults) {
  const TilemapData map = readMap("");
  EXPECT_EQ(map.version, 0);
  EXPECT_EQ(map.image, "");
  EXPECT_EQ(map.cellWidth, 16);
  EXPECT_EQ(map.cellHeight, 16);
  EXPECT_EQ(map.rows, 0);
  EXPECT_EQ(map.columns, 0);
  EXPECT_TRUE(map.cells.empty());
  EXPECT_TRUE(map.kinds.empty());
  EXPECT_TRUE(map.things.empty());
}

TEST(TilemapReader, CellSizeIsAPairWhoseMissingPartsAreZero) {
  // readPair zeroes both parts before looking for the bracket, so "x" gives 0 and 0, and [8]
  // leaves the height at 0. The 16 by 16 default survives only when the key is absent, because
  // readPair is then not called.
  const std::vector<std::tuple<std::string_view, int, int>> cases = {
      {R"({"cell": [8, 12, 99], "rows": 3})", 8, 12},
      {R"({"cell": [8], "rows": 3})", 8, 0},
      {R"({"cell": [], "rows": 3})", 0, 0},
      {R"({"cell": "x", "rows": 3})", 0, 0},
      {R"({"rows": 3})", 16, 16},
  };
  for (const auto& [input, width, height] : cases) {
    SCOPED_TRACE(input);
    const TilemapData map = readMap(input);
    EXPECT_EQ(map.cellWidth, width);
    EXPECT_EQ(map.cellHeight, height);
    EXPECT_EQ(map.rows, 3);  // reading goes on after the pair
  }
}

TEST(TilemapReader, ReadsCellsKindsAndOneNamedThingPerCell) {
  const TilemapData map = readMap(R"({"version": 2, "image": "tiles.png", "rows": 10, "columns": 70000,
    "cells": [{"c": 3, "r": 2, "tile": [5, 1]}, {"r": 40, "c": 50, "tag": 300, "tile": [1, 2, 3], "x": true}],
    "kinds": [{"name": "coin", "sprite": "coin.png", "frame": 2}, {"sprite": "nameless.png"}, 7, {"name": ""}],
    "things": [{"name": "a", "row": 4, "column": 7}, {"name": "b", "row": 4, "column": 7},
               {"name": "", "row": 1, "column": 1}, "x", {"name": "c", "row": 1, "column": 1}]})");
  EXPECT_EQ(map.version, 2);
  EXPECT_EQ(map.image, "tiles.png");
  EXPECT_EQ(map.rows, 10);
  // 70000 keeps its low 16 bits: 70000 - 65536 = 4464.
  EXPECT_EQ(map.columns, 4464);
  ASSERT_EQ(map.cells.size(), 2u);
  EXPECT_EQ(map.cells[0].row, 2);
  EXPECT_EQ(map.cells[0].column, 3);
  EXPECT_EQ(map.cells[0].tileX, 5);
  EXPECT_EQ(map.cells[0].tileY, 1);
  EXPECT_EQ(map.cells[0].tag, 0);
  EXPECT_EQ(map.cells[1].tag, 300);
  EXPECT_EQ(map.cells[1].tileY, 2);
  // The kind without a name, the number 7 and the kind with an empty name are all dropped.
  ASSERT_EQ(map.kinds.size(), 1u);
  EXPECT_EQ(map.kinds[0].name, "coin");
  EXPECT_EQ(map.kinds[0].sprite, "coin.png");
  EXPECT_EQ(map.kinds[0].frame, 2);
  // "b" loses to "a" on cell (4, 7). The nameless thing at (1, 1) is rejected before its cell is
  // marked occupied, so "c" can still take that cell.
  ASSERT_EQ(map.things.size(), 2u);
  EXPECT_EQ(map.things[0].name, "a");
  EXPECT_EQ(map.things[1].name, "c");
}

TEST(TilemapReader, PropertiesAreTypedAndTheFirstOfANameWins) {
  const TilemapData map = readMap(R"({"things": [{"name": "boss", "props":
    {"hp": 10, "speed": 1.5, "big": 2e3, "boss": true, "door": {"row": 3, "column": 9}, "note": "hi", "hp": 99},
    "row": 2}]})");
  ASSERT_EQ(map.things.size(), 1u);
  EXPECT_EQ(map.things[0].row, 2);
  const std::vector<TilemapData::Prop>& props = map.things[0].props;
  // Seven members give six properties: the second "hp" is refused because its name is already in
  // the set, so 10 stays.
  ASSERT_EQ(props.size(), 6u);
  EXPECT_EQ(props[0].name, "hp");
  EXPECT_EQ(props[0].type, TilemapData::kPropNumber);
  EXPECT_EQ(props[0].number, 10.0);
  EXPECT_TRUE(props[0].isInteger);
  EXPECT_EQ(props[1].name, "speed");
  EXPECT_EQ(props[1].number, 1.5);
  EXPECT_FALSE(props[1].isInteger);
  EXPECT_EQ(props[2].name, "big");
  EXPECT_EQ(props[2].number, 2000.0);
  // isInteger follows the spelling, not the value: 2e3 is the whole number 2000, but its exponent
  // makes it false.
  EXPECT_FALSE(props[2].isInteger);
  EXPECT_EQ(props[3].name, "boss");
  EXPECT_EQ(props[3].type, TilemapData::kPropFlag);
  EXPECT_TRUE(props[3].flag);
  EXPECT_EQ(props[4].name, "door");
  EXPECT_EQ(props[4].type, TilemapData::kPropCell);
  EXPECT_EQ(props[4].row, 3);
  EXPECT_EQ(props[4].column, 9);
  EXPECT_EQ(props[5].name, "note");
  EXPECT_EQ(props[5].type, TilemapData::kPropText);
  EXPECT_EQ(props[5].text, "hi");
}

TEST(TilemapReader, UnreadablePropertiesAreDroppedAndReadingGoesOn) {
  const TilemapData map = readMap(R"({"things": [
    {"name": "a", "props": {"half": {"row": 3}, "text": {"row": "3", "column": 9}, "none": null, "yes": yes,
                            "": 1, "off": false, "name\uZZZZ": "-"}},
    {"name": "b", "props": [1, 2], "row": 5}]})");
  ASSERT_EQ(map.things.size(), 2u);
  const std::vector<TilemapData::Prop>& props = map.things[0].props;
  // Two of seven survive. "half" lacks a column, the row in "text" is a string, null and the bare
  // word yes are no property values, and the empty name is refused although its value 1 is
  // readable.
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0].name, "off");
  EXPECT_EQ(props[0].type, TilemapData::kPropFlag);
  EXPECT_FALSE(props[0].flag);
  // The bad escape becomes U+FFFD, written here as its three UTF-8 bytes, and the four letters
  // after it stay as plain text.
  EXPECT_EQ(props[1].name, "name\xEF\xBF\xBDZZZZ");
  // An array for "props" is skipped as one value, so the row after it is still read.
  EXPECT_TRUE(map.things[1].props.empty());
  EXPECT_EQ(map.things[1].row, 5);
}

// What an editor keeps beyond the engine's fields, while the engine's own
// reading of the same text stays as it was.
TEST(TilemapReader, KeepsWhatTheEngineDoesNotRead) {
  const TilemapData map = readMap(R"({"music": [1, 2], "rows": 2, "speed": 1e3,
    "kinds": [{"name": "k", "zoom": {"a": "}"}}],
    "things": [{"name": "t", "row": 70000, "column": -1, "props": {"a": 1, "a": null}, "z": "q\""},
               {"name": "u", "props": 5}]})");
  ASSERT_EQ(map.unread.size(), 2u);
  EXPECT_EQ(map.unread[0], (RawMember{"music", "[1, 2]"}));
  // The raw text keeps the spelling 1e3, so an editor can write it back unchanged.
  EXPECT_EQ(map.unread[1], (RawMember{"speed", "1e3"}));
  ASSERT_EQ(map.kinds.size(), 1u);
  // The brace inside the string does not close the object early.
  EXPECT_EQ(map.kinds[0].extra, (std::vector<RawMember>{{"zoom", R"({"a": "}"})"}}));
  EXPECT_TRUE(map.kinds[0].inWholeList);
  ASSERT_EQ(map.things.size(), 2u);
  const TilemapData::Thing& t = map.things[0];
  EXPECT_EQ(t.fullRow, 70000);
  // The engine's row wraps to 4464 while fullRow keeps 70000; both come from one number read once.
  EXPECT_EQ(t.row, static_cast<std::int16_t>(70000 - 65536));
  EXPECT_EQ(t.fullColumn, -1);
  EXPECT_TRUE(t.propsRead);
  // Raw pairs keep the repeat and the null, while the engine's list below holds just the first
  // "a".
  EXPECT_EQ(t.rawProps, (std::vector<RawMember>{{"a", "1"}, {"a", "null"}}));
  EXPECT_EQ(t.props.size(), 1u);
  EXPECT_EQ(t.extra, (std::vector<RawMember>{{"z", R"("q\"")"}}));
  EXPECT_FALSE(map.things[1].propsRead);
  // A "props" that is no object goes into extra under its own key, with propsRead left false.
  EXPECT_EQ(map.things[1].extra, (std::vector<RawMember>{{"props", "5"}}));
}

TEST(TilemapReader, ListsNotReadWholeStayRaw) {
  const TilemapData map = readMap(R"({"things": 7, "kinds": [{"name": "a"}, 3, {"name": "b"}], "rows": 1})");
  ASSERT_EQ(map.unread.size(), 2u);
  EXPECT_EQ(map.unread[0], (RawMember{"things", "7"}));
  // The 3 makes the list not whole, so its full text is copied from a cursor saved before the
  // array was read.
  EXPECT_EQ(map.unread[1], (RawMember{"kinds", R"([{"name": "a"}, 3, {"name": "b"}])"}));
  ASSERT_EQ(map.kinds.size(), 2u);  // the engine still reads them
  // The mark is set after the whole array is read, so it also reaches "a", which came before the
  // 3.
  EXPECT_FALSE(map.kinds[0].inWholeList);
  EXPECT_FALSE(map.kinds[1].inWholeList);
  EXPECT_TRUE(map.things.empty());
  EXPECT_EQ(map.rows, 1);
}

}  // namespace
}  // namespace tvu
