/*
 * Checks what the GridMap constructor builds from a tilemap file, from keywords, and from both
 * together. The file's text is placed in the test delegate before the script runs, and the script
 * assigns the map to an entity, where the test reads it back from the World. Missing files and
 * images only warn, whereas a map too large for the frame raises a MemoryError.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/binding/tests/engine_ticker.h"

namespace tavlo_script::binding_test {
namespace {

const char* const kGridMaps =
    "def from_file(e):\n    e.map = GridMap(tilemap='level')\n"
    "def resized(e):\n    e.map = GridMap(tilemap='level', rows=2, columns=2, size=(-3, 70000), wrap_y=1)\n"
    "def by_hand(e, rows, columns):\n    e.map = GridMap(rows=rows, columns=columns)\n"
    "def made(rows, columns):\n    return GridMap(rows=rows, columns=columns)\n";

class GridMapConstructor : public ::testing::Test {
 protected:
  // Must run before the script call that names 'level'; without it the file counts as missing.
  void file(const std::string& text) {
    game.delegate.files["level.tilemap"] = std::vector<std::uint8_t>(text.begin(), text.end());
  }
  std::vector<std::string> warnings() {
    std::vector<std::string> firsts;
    // Keeps the first line of each warning and drops the lines that tell where in the script it
    // arose. Without a line break, find gives npos and the whole text stays.
    for (const std::string& w : game.log_at(kTvLogWarning)) firsts.push_back(w.substr(0, w.find('\n')));
    return firsts;
  }

  Game game{kGridMaps};
};

// Two of the five cells and one of the three things lie inside the 4 x 5 map; the others sit just
// past an edge.
const char* const kLevel =
    R"({"image": "tiles", "cell": [8, 12], "rows": 4, "columns": 5,)"
    R"( "cells": [{"r": 1, "c": 2, "tile": [3, 4], "tag": 7}, {"r": 0, "c": 0, "tile": [1, 0]},)"
    R"( {"r": 4, "c": 0, "tile": [1, 1]}, {"r": 0, "c": 5}, {"r": -1, "c": 1}],)"
    R"( "things": [{"name": "door", "row": 1, "column": 1, "props": {"to": {"column": 9, "row": 3}}},)"
    R"( {"name": "far", "row": 4, "column": 0}, {"name": "left", "row": 0, "column": -1}]})";

TEST_F(GridMapConstructor, ATilemapGivesItsSizeCellsAndThingsInsideTheMap) {
  file(kLevel);
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("from_file", {Game::entity(e)}), "ok");
  // The missing image costs only the tileset, which stays 0; size, cells and things are still
  // taken from the file.
  EXPECT_EQ(warnings(), std::vector<std::string>{"tilemap 'level' references missing image 'tiles'"});
  const TvGridMapData& map = game.world().maps.at(e);
  EXPECT_EQ(map.rows, 4);
  EXPECT_EQ(map.columns, 5);
  EXPECT_EQ(map.cellWidth, 8);
  EXPECT_EQ(map.cellHeight, 12);
  EXPECT_EQ(map.tileset, 0u);
  EXPECT_EQ(map.active, 1);
  ASSERT_EQ(map.cells.size(), 20u);
  int painted = 0;
  for (const TvGridCell& cell : map.cells) painted += cell.kind != 0;
  EXPECT_EQ(painted, 2);  // the cells on row 4, column 5 and row -1 are outside
  // Cells are stored row by row, so row 1, column 2 is index 1 x 5 + 2 = 7. A tile packs its first
  // number into the high byte: [3, 4] becomes 3 x 256 + 4 = 772.
  EXPECT_EQ(map.cells[1 * 5 + 2], (TvGridCell{1, 7, (3 << 8) | 4}));
  EXPECT_EQ(map.cells[0], (TvGridCell{1, 0, 1 << 8}));
  ASSERT_EQ(map.things.size(), 1u);
  EXPECT_EQ(map.things[0].name, "door");
  ASSERT_EQ(map.things[0].properties.size(), 1u);
  const TvThingProperty& to = map.things[0].properties[0];
  EXPECT_EQ(to.kind, kTvThingPair);
  EXPECT_EQ(to.pair[0], 3);  // row first, however the file orders them
  EXPECT_EQ(to.pair[1], 9);
}

TEST_F(GridMapConstructor, KeywordsOverrideTheFile) {
  file(kLevel);
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("resized", {Game::entity(e)}), "ok");
  const TvGridMapData& map = game.world().maps.at(e);
  EXPECT_EQ(map.rows, 2);
  EXPECT_EQ(map.columns, 2);
  // The cell size is clamped to 16 bits, not wrapped: -3 becomes 0 and 70000 becomes 65535.
  EXPECT_EQ(map.cellWidth, 0);
  EXPECT_EQ(map.cellHeight, 65535);
  EXPECT_EQ(map.wrapY, 1);
  EXPECT_EQ(map.wrapX, 0);
  // The first four of the file's cells in row order: only (0, 0) was painted.
  ASSERT_EQ(map.cells.size(), 4u);
  EXPECT_EQ(map.cells[0].kind, 1);
  // The file's other painted cell has index 7, past the four that are kept.
  EXPECT_EQ(map.cells[1].kind + map.cells[2].kind + map.cells[3].kind, 0);
  ASSERT_EQ(map.things.size(), 1u);  // the door on (1, 1) is still inside
  EXPECT_EQ(map.things[0].name, "door");
}

TEST_F(GridMapConstructor, SizesBeyondSixteenBitsOfTheReaderAreKept) {
  // 40000 is above 32767, the largest signed 16-bit number, but still fits an unsigned one.
  file(R"({"rows": 40000, "columns": 1})");
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("from_file", {Game::entity(e)}), "ok");
  EXPECT_EQ(game.world().maps.at(e).rows, 40000);
  EXPECT_EQ(game.world().maps.at(e).cells.size(), 40000u);
}

TEST_F(GridMapConstructor, AMissingFileWarnsAndGivesTheDefaults) {
  const TvEntityId e = game.spawn();
  // The call still succeeds, and the entity gets a map with no cells.
  ASSERT_EQ(game.outcome("from_file", {Game::entity(e)}), "ok");
  EXPECT_EQ(warnings(), std::vector<std::string>{"tilemap 'level' does not exist"});
  const TvGridMapData& map = game.world().maps.at(e);
  EXPECT_EQ(map.rows, 0);
  EXPECT_EQ(map.cellWidth, 16);
  EXPECT_EQ(map.cellHeight, 16);
  EXPECT_TRUE(map.cells.empty());
}

TEST_F(GridMapConstructor, MapsByHandAndMapsTooLargeForTheFrame) {
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("by_hand", {Game::entity(e), Value::integer(2), Value::integer(3)}), "ok");
  // 2 x 3 cells, all in their default state.
  EXPECT_EQ(game.world().maps.at(e).cells, std::vector<TvGridCell>(6));
  EXPECT_TRUE(game.world().maps.at(e).things.empty());
  // Rows and columns keep their low 16 bits; a non-int is 0.
  ASSERT_EQ(game.outcome("by_hand", {Game::entity(e), Value::integer(65536 + 2), game.values().s("3")}), "ok");
  EXPECT_EQ(game.world().maps.at(e).rows, 2);
  EXPECT_EQ(game.world().maps.at(e).columns, 0);

  // 16 + 4 x 65535 x 65535 bytes does not fit 32 bits.
  EXPECT_EQ(game.outcome("made", {Value::integer(65535), Value::integer(65535)}),
            "MemoryError: frame budget exhausted");
  // Nor does a map larger than what the frame may still hold.
  game.vm->heap().set_frame_budget(std::uint64_t{1} << 20);
  // By the same sum this map takes 16 + 4 x 1000000 = 4000016 bytes, more than the 1048576 now
  // allowed.
  EXPECT_EQ(game.outcome("made", {Value::integer(1000), Value::integer(1000)}), "MemoryError: frame budget exhausted");
  // 40016 bytes fit, so the refusals before it did not use up the frame.
  EXPECT_EQ(game.outcome("made", {Value::integer(100), Value::integer(100)}), "ok");
}

}  // namespace
}  // namespace tavlo_script::binding_test
