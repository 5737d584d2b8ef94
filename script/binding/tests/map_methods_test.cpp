/*
 * Checks the methods of an entity's map: setting and reading cells, hit tests with rectangles, and
 * the things and properties read from a tilemap. Most tests build a small map through a script
 * function, call one method and compare the repr of the answer or the error text. Cells are also
 * read straight from the World where the stored form matters. The last test ticks the engine to
 * see a body collide with cells painted by script.
 */
#include <gtest/gtest.h>

#include <string>

#include "script/binding/tests/engine_ticker.h"

namespace tavlo_script::binding_test {
namespace {

// The same method is called by position and by keyword in separate functions, since both forms
// must give the same answer. setup paints the whole bottom row before the child gets its body.
const char* const kMaps =
    "def give(e, rows, columns):\n    e.map = GridMap(rows=rows, columns=columns, size=(16, 16))\n"
    "def solid(e, r, c):\n    e.map.set(row=r, column=c, tile=(0, 0))\n"
    "def paint(e):\n    e.map.set(row=1, column=2, tile=(300, -4), tag=260, type=2)\n"
    "def paint_tile(e):\n    e.map.set(row=1, column=3, tile=(2, 5))\n"
    "def paint_number(e):\n    e.map.set(row=1, column=3, tile=1, tag=3)\n"
    "def tag_only(e):\n    e.map.set(row=0, column=1, tag=5, type=0)\n"
    "def row_only(e):\n    e.map.set(row=1)\n"
    "def outside(e):\n    e.map.set(row=99, column=0)\n"
    "def get(e, r, c):\n    return e.map.get(r, c)\n"
    "def get_named(e, r, c):\n    return e.map.get(row=r, column=c)\n"
    "def hit(e, x, y, w, h):\n    return e.map.hit(x, y, w, h)\n"
    "def hit_tag(e, x, y, tag):\n    return e.map.hit(x=x, y=y, width=1, height=1, tag=tag)\n"
    "def hit_fifth(e, tag):\n    return e.map.hit(0, 0, 16, 16, tag)\n"
    "def hit_everywhere(e, tag):\n    return e.map.hit(-1e9, -1e9, 2e9, 2e9, tag)\n"
    "def wrap(e):\n    e.map.wrap_x = True\n    e.map.wrap_y = True\n"
    "def things(e):\n    return e.map.things()\n"
    "def props(e, r, c):\n    return e.map.props(r, c)\n"
    "def from_file(e):\n    e.map = GridMap(tilemap='level')\n"
    "def setup(e, child, body):\n"
    "    e.map = GridMap(rows=10, columns=10, size=(16, 16))\n"
    "    for c in range(10):\n        e.map.set(row=9, column=c, tile=(0, 0))\n"
    "    child.parent = e\n    child.body = body\n";

class MapMethods : public ::testing::Test {
 protected:
  // The value a function returns as repr text, or its error as kind and message, so that one
  // comparison serves both outcomes.
  std::string result(std::string_view function, std::vector<Value> args) {
    RunResult run = game.call(function, std::move(args));
    if (!run.ok()) return std::string(runtime_error_name(run.error.kind)) + ": " + run.error.message;
    return game.repr(run.value);
  }
  // Spawns an entity whose map is still unpainted, with cells 16 wide and 16 high.
  TvEntityId mapped(int rows = 10, int columns = 10) {
    const TvEntityId e = game.spawn();
    EXPECT_EQ(game.outcome("give", {Game::entity(e), Value::integer(rows), Value::integer(columns)}), "ok");
    return e;
  }

  Game game{kMaps};
};

TEST_F(MapMethods, SetAndGetCells) {
  const TvEntityId e = mapped();
  // Reads by position. A cell with a tile gives ((column, row), tag), one without gives (-1, tag).
  auto get = [&](int r, int c) { return result("get", {Game::entity(e), Value::integer(r), Value::integer(c)}); };
  EXPECT_EQ(get(3, 4), "(-1, 0)");
  EXPECT_EQ(get(-1, 0), "(-1, 0)");
  // Ten columns end at 9, so 10 is the first one outside. Outside cells, unpainted cells and a row
  // that is no integer all give the same answer, not an error.
  EXPECT_EQ(get(0, 10), "(-1, 0)");
  EXPECT_EQ(result("get", {Game::entity(e), game.values().s("1"), Value::integer(1)}), "(-1, 0)");

  ASSERT_EQ(game.outcome("solid", {Game::entity(e), Value::integer(3), Value::integer(4)}), "ok");
  EXPECT_EQ(get(3, 4), "((0, 0), 0)");
  ASSERT_EQ(game.outcome("paint_tile", {Game::entity(e)}), "ok");
  EXPECT_EQ(result("get_named", {Game::entity(e), Value::integer(1), Value::integer(3)}), "((2, 5), 0)");
  // Row 1, column 3 is index 13, and the tile (2, 5) is stored as 2 x 256 + 5 = 517.
  EXPECT_EQ(game.world().maps[e].cells[1 * 10 + 3].tile, (2 << 8) | 5);

  // A lone number names no tile: the cell stays as it was, with a warning that
  // says what a tile is.
  game.world().clearLog();
  // The tag=3 of the same call is dropped too: the cell still reads tag 0.
  ASSERT_EQ(game.outcome("paint_number", {Game::entity(e)}), "ok");
  EXPECT_EQ(result("get", {Game::entity(e), Value::integer(1), Value::integer(3)}), "((2, 5), 0)");
  ASSERT_EQ(game.world().logLines().size(), 1u);
  EXPECT_EQ(game.world().logLines()[0].message, "tile takes a (column, row) pair");
  EXPECT_EQ(game.world().logLines()[0].level, kTvLogWarning);

  // Tile numbers saturate into a byte: 300 becomes 255, which means no tile.
  ASSERT_EQ(game.outcome("paint", {Game::entity(e)}), "ok");
  // The tag wraps where the tile saturates: 260 - 256 = 4, while -4 in the tile becomes 0. The
  // type, 2, is the first number of the cell.
  const TvGridCell painted = game.world().maps[e].cells[1 * 10 + 2];
  EXPECT_EQ(painted, (TvGridCell{2, 4, 255 << 8}));
  EXPECT_EQ(get(1, 2), "(-1, 4)");

  // A tag is kept on a cell that has neither a tile nor a type.
  ASSERT_EQ(game.outcome("tag_only", {Game::entity(e)}), "ok");
  EXPECT_EQ(get(0, 1), "(-1, 5)");

  EXPECT_EQ(game.outcome("row_only", {Game::entity(e)}), "TypeError: map.set needs row= and column=");
  // Writing outside the map is an error, although reading there is not.
  EXPECT_EQ(game.outcome("outside", {Game::entity(e)}), "TypeError: map.set is outside the map");
  const TvEntityId bare = game.spawn();
  EXPECT_EQ(game.outcome("get", {Game::entity(bare), Value::integer(0), Value::integer(0)}),
            "TypeError: entity has no map");
  EXPECT_EQ(game.outcome("things", {Game::entity(bare)}), "TypeError: entity has no map");
}

TEST_F(MapMethods, HitTestsTheCellsUnderARectangle) {
  const TvEntityId e = mapped();
  ASSERT_EQ(game.outcome("solid", {Game::entity(e), Value::integer(0), Value::integer(0)}), "ok");
  // This cell has a type but no tile, and it still counts as a hit below.
  ASSERT_EQ(game.outcome("paint", {Game::entity(e)}), "ok");  // row 1, column 2, tag 4
  const struct {
    double x, y, w, h;
    const char* answer;
  } cases[] = {
      {-5, 0, 1, 1, "True"},     // int(-5) / 16 is column 0, not -1
      {-17, 0, 1, 1, "False"},   // column -1: outside, skipped
      {16, 0, 16, 16, "False"},  // exactly column 1
      {15.9, 0, 1, 1, "True"},
      {0, 0, 1e9, 1e9, "True"},  // clamped to the map: answers at once
      {20, 20, 1e9, 1e9, "True"},
      {48, 0, 1e9, 1e9, "False"},
      {160, 0, 1, 1, "False"},   // column 10, no wrap
  };
  for (const auto& c : cases) {
    EXPECT_EQ(result("hit", {Game::entity(e), Value::number(c.x), Value::number(c.y), Value::number(c.w),
                             Value::number(c.h)}),
              c.answer)
        << c.x << ", " << c.y;
  }
  // x 32 and y 16 give column 2, row 1, the cell whose tag was stored as 4.
  EXPECT_EQ(result("hit_tag", {Game::entity(e), Value::integer(32), Value::integer(16), Value::integer(4)}), "True");
  EXPECT_EQ(result("hit_tag", {Game::entity(e), Value::integer(32), Value::integer(16), Value::integer(3)}), "False");
  // A fifth positional argument is the tag. The rectangle covers only cell (0, 0), whose tag is 0,
  // so 0 finds it and 4 does not.
  EXPECT_EQ(result("hit_fifth", {Game::entity(e), Value::integer(0)}), "True");
  EXPECT_EQ(result("hit_fifth", {Game::entity(e), Value::integer(4)}), "False");

  // Wrapped, a column past the edge is column 0 again, and a huge rectangle costs one period.
  ASSERT_EQ(game.outcome("wrap", {Game::entity(e)}), "ok");
  // 160 / 16 is 10 in both directions, which wraps to the solid cell (0, 0).
  EXPECT_EQ(result("hit", {Game::entity(e), Value::integer(160), Value::integer(160), Value::integer(1),
                           Value::integer(1)}),
            "True");
  EXPECT_EQ(result("hit", {Game::entity(e), Value::integer(-16), Value::integer(0), Value::integer(1),
                           Value::integer(1)}),
            "False");  // int(-16) / 16 is -1, which wraps to column 9
  EXPECT_EQ(result("hit", {Game::entity(e), Value::number(-1e9), Value::number(-1e9), Value::number(2e9),
                           Value::number(2e9)}),
            "True");
  // No cell carries tag 7, so every cell of the period is looked at, once.
  EXPECT_EQ(result("hit_everywhere", {Game::entity(e), Value::integer(7)}), "False");
  EXPECT_EQ(result("hit_everywhere", {Game::entity(e), Value::integer(4)}), "True");
}

TEST_F(MapMethods, ThingsAndTheirPropertiesComeFromTheTilemap) {
  const std::string file =
      R"({"rows": 12, "columns": 12, "things": [)"
      R"({"name": "boss", "row": 3, "column": 4, "props": {"hp": 10, "speed": 1.5, "boss": true,)"
      R"( "door": {"row": 3, "column": 9}, "note": "hi", "big": 1e20}},)"
      R"({"name": "coin", "row": 0, "column": 11}]})";
  game.delegate.files["level.tilemap"] = std::vector<std::uint8_t>(file.begin(), file.end());
  const TvEntityId e = game.spawn();
  ASSERT_EQ(game.outcome("from_file", {Game::entity(e)}), "ok");
  // Things keep the order of the file and read as (name, row, column). Column 11 is the last one
  // inside the map.
  EXPECT_EQ(result("things", {Game::entity(e)}), "[('boss', 3, 4), ('coin', 0, 11)]");
  // Each value keeps its JSON type, an object with row and column becomes a pair with the row
  // first, and 1e20, too large for 64 bits, reads as a float.
  EXPECT_EQ(result("props", {Game::entity(e), Value::integer(3), Value::integer(4)}),
            "{'hp': 10, 'speed': 1.5, 'boss': True, 'door': (3, 9), 'note': 'hi', 'big': 1e+20}");
  // Row and column are swapped here, so no thing stands on the cell, and the answer is an empty
  // dict rather than an error.
  EXPECT_EQ(result("props", {Game::entity(e), Value::integer(4), Value::integer(3)}), "{}");
}

// The solid row begins at y 9 x 16 = 144. The body is 8 high and starts at 100, so it has 144 - 8
// - 100 = 36 to fall, which takes 18 moves of 2; the move after those is blocked and reports the
// hit.
TEST_F(MapMethods, ABodyFallsOntoTheSolidRowAndHitsItOnFrameEighteen) {
  const TvEntityId map = game.spawn();
  const TvEntityId child = game.spawn();
  TvBodyData body;
  body.present = 1;
  body.mask = 0xFFFFFFFFu;
  body.y = 100;
  body.w = body.h = 8;
  // A move of 2 per frame, with the fraction in the low 16 bits.
  body.moveY = 2 << 16;
  Ticker ticker(game, [&](std::uint32_t frame) {
    if (frame == 0) {
      const Value body_value = game.engine_value("GridBody", body);
      EXPECT_EQ(game.outcome("setup", {Game::entity(map), Game::entity(child), body_value}), "ok");
    }
  });
  // -1 means no hit yet; frame 0 is a real frame and could not serve as the mark.
  std::int64_t first_hit = -1;
  ticker.runtime.onCollisions = [&](GridMapCollisions& collisions) -> std::optional<TvException> {
    // Only the first frame with a hit is recorded, so later hits while the body rests on the row
    // cannot overwrite it.
    if (first_hit < 0 && !collisions.tileHits.empty()) {
      first_hit = game.engine.frame;
      EXPECT_EQ(collisions.tileHits[0].entity, child);
      EXPECT_EQ(collisions.tileHits[0].row, 9u);
      // The body keeps its default x, so it lands on column 0 although the whole row is solid.
      EXPECT_EQ(collisions.tileHits[0].column, 0u);
    }
    return std::nullopt;
  };
  // Goes on past the hit to show that the body stays at rest and does not sink into the row.
  for (std::uint32_t frame = 0; frame <= 25; ++frame) {
    ticker.tick();
    if (frame >= 18) {
      // The body rests at 136, and the transform holds its middle: 136 + 8 / 2 = 140.
      EXPECT_EQ(game.world().transforms[child.index].y, 140.0f) << frame;
    }
  }
  EXPECT_EQ(first_hit, 18);
}

}  // namespace
}  // namespace tavlo_script::binding_test
