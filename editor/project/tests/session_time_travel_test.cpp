// Time travel and picking: which frame is shown and when the game pauses for it,
// the World of the frame shown, the topmost sprite under a point, and the tile
// grids under it when no sprite is (layers, entity order, hidden grids, wrapping,
// degenerate and far-off points).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "editor/project/tests/session_fixture.h"
#include "test-support/png_writer.h"

namespace {

using tvu::game::keyOf;
using tvu::game::Session;
using tvu_project_test::setBytes;
using tvu_project_test::setText;

constexpr int kSide = 16;
constexpr uint16_t kCell = 8;
constexpr uint16_t kColumns = 10;
constexpr uint16_t kRows = 5;

// Starts a game whose update does nothing, so the World changes only where a test changes it. A
// test that edits the World must call tick() before the session's queries can see the edit,
// because they read the recorded copy.
class SessionTimeTravel : public ::testing::Test {
 protected:
  void SetUp() override {
    setBytes(session, "hero.png", tavlo_test::solidPng(kSide, kSide));
    setText(session, "main.py", "def update():\n  pass\n");
    session.run(0);
    // A fatal failure in SetUp keeps the test body from running against a game that never started.
    ASSERT_EQ(session.state, tvu::game::kRunning);
    hero = session.getTexture("hero").handle;
    ASSERT_NE(hero, 0u);
  }

  World& world() { return session.engine->world; }

  // The position is the sprite's top left corner: at scale 1 a sprite placed at (20, 30) reaches
  // to (36, 46).
  TvEntityId sprite(uint8_t layer, float x, float y) {
    const TvEntityId id = world().spawn(layer);
    world().transforms[id.index] = {x, y, 1, 1, 0};
    TvSpriteData& s = world().sprites[id.index];
    s.image = hero;
    s.sourceWidth = s.sourceHeight = kSide;
    s.r = s.g = s.b = s.a = 1;
    return id;
  }

  // The grid starts at the origin and has 10 by 5 cells of 8 units, so it covers x from 0 to 80
  // and y from 0 to 40. The last two arguments of setGridMap are empty, and the picking tests
  // still expect hits inside that area.
  TvEntityId grid(uint8_t layer, bool wrapX = false) {
    const TvEntityId id = world().spawn(layer);
    world().transforms[id.index] = {0, 0, 1, 1, 0};
    TvGridMapData header;
    header.rows = kRows;
    header.columns = kColumns;
    header.cellWidth = header.cellHeight = kCell;
    header.tileset = hero;
    header.wrapX = wrapX ? 1 : 0;
    EXPECT_TRUE(world().setGridMap(id, header, {}, {}));
    return id;
  }

  // Records the World as it is now.
  void tick() { session.advance(); }

  Session session;
  uint32_t hero = 0;
};

TEST_F(SessionTimeTravel, ShowingFramesGoesLiveIgnoresDroppedOnesAndPausesARunningGame) {
  for (int i = 0; i < 5; ++i) tick();
  // Taken before the two calls that ask for what is already shown. Neither -1, which means live,
  // nor the current frame may move it.
  const uint32_t generation = session.generation;
  session.showFrame(-1);
  session.showFrame(session.frame);
  EXPECT_EQ(session.shownFrame, -1);
  EXPECT_EQ(session.generation, generation);  // already live
  session.showFrame(400);                    // never recorded
  EXPECT_EQ(session.shownFrame, -1);
  EXPECT_EQ(session.state, tvu::game::kRunning);

  session.showFrame(2);
  EXPECT_EQ(session.state, tvu::game::kPaused);
  EXPECT_EQ(session.shownFrame, 2);
  // Bit 2 of the flags is set while a past frame is shown, and clears when the view goes live
  // again.
  EXPECT_EQ(session.flags() & 2u, 2u);
  EXPECT_EQ(session.shownWorld(), session.worldAt(2));
  session.showFrame(-1);
  EXPECT_EQ(session.shownFrame, -1);
  EXPECT_EQ(session.flags() & 2u, 0u);
}

TEST_F(SessionTimeTravel, TheLiveWorldIsTheLastTicksSnapshotAndNoneBeforeAnyTick) {
  Session fresh;
  EXPECT_EQ(fresh.shownWorld(), nullptr);
  EXPECT_EQ(fresh.entityCount(), 0u);

  // Both sprites go into the engine's World, but the session counts entities in the last snapshot,
  // so the count stays 0 until the tick.
  sprite(0, 10, 10);
  sprite(0, 40, 10);
  EXPECT_EQ(session.entityCount(), 0u);  // not recorded yet
  tick();
  const World* live = session.shownWorld();
  ASSERT_NE(live, nullptr);
  EXPECT_NE(live, &world());  // a copy, not the engine's own
  EXPECT_EQ(live, session.worldAt(session.frame));
  EXPECT_EQ(live->liveCount, world().liveCount);
  EXPECT_EQ(session.entityCount(), 2u);
}

TEST_F(SessionTimeTravel, PickAtAnswersTheSpriteDrawnLast) {
  struct Case {
    uint8_t firstLayer;
    uint8_t secondLayer;
    bool secondOnTop;
  };
  // With equal layers the later entity is on top; otherwise the higher layer wins whatever the
  // order of creation. The first sprite covers (100, 50) to (116, 66) and the second (106, 56) to
  // (122, 72). So (110, 60) lies in both, (101, 51) only in the first and (300, 170) in neither.
  for (const Case& c : {Case{0, 0, true}, Case{2, 1, false}}) {
    const TvEntityId first = sprite(c.firstLayer, 100, 50);
    const TvEntityId second = sprite(c.secondLayer, 106, 56);
    tick();
    EXPECT_EQ(session.pickAt(110, 60), keyOf(c.secondOnTop ? second : first)) << int(c.firstLayer);
    EXPECT_EQ(session.pickAt(101, 51), keyOf(first));
    EXPECT_EQ(session.pickAt(300, 170), 0u);
    // Without this the sprites of the first case would still lie under the same points in the
    // second.
    world().destroy(first);
    world().destroy(second);
  }
}

TEST_F(SessionTimeTravel, PickAtTheSamePointTwiceMovesTheGenerationOnce) {
  tick();
  // Read after the tick, so that only the picks can account for the difference.
  const uint32_t generation = session.generation;
  session.pickAt(5, 5);
  session.pickAt(5, 5);
  EXPECT_EQ(session.generation, generation + 1);
  float x = 0, y = 0;
  EXPECT_TRUE(session.pickPoint(&x, &y));
  EXPECT_EQ(x, 5);
  EXPECT_EQ(y, 5);
}

TEST_F(SessionTimeTravel, WithoutASpriteTheHigherGridWinsThenTheLaterEntityAndNeverAHiddenOne) {
  // All four grids cover the same area, so only layer, order and visibility can decide. Removing
  // the winner and ticking again uncovers the next: level was created after high on the same
  // layer, and low is left for last. The final point, x = 200, lies past the right edge at 80.
  const TvEntityId low = grid(1);
  const TvEntityId high = grid(3);
  const TvEntityId level = grid(3);
  // On layer 7 this grid would win every pick if it were visible.
  const TvEntityId hidden = grid(7);
  world().setVisible(hidden, false);
  tick();
  EXPECT_EQ(session.pickAt(12, 12), keyOf(level));

  world().destroy(level);
  tick();
  EXPECT_EQ(session.pickAt(12, 12), keyOf(high));
  world().destroy(high);
  tick();
  EXPECT_EQ(session.pickAt(12, 12), keyOf(low));
  // Off every grid nothing is picked.
  EXPECT_EQ(session.pickAt(200, 12), 0u);
}

TEST_F(SessionTimeTravel, GridCellsWrapOnlyWhenTheGridWrapsAndFarPointsMiss) {
  const TvEntityId plain = grid(0);
  const TvEntityId wrapping = grid(0, true);
  const TvEntityId flat = grid(0);
  // A width scaled to zero cannot be turned back into a column, so each point must miss this grid.
  world().transforms[flat.index].sx = 0;
  tick();

  struct Case {
    float x;
    bool hitsPlain;
    int32_t wrappedColumn;  // -1: a miss on the wrapping grid too
  };
  const float inf = std::numeric_limits<float>::infinity();
  // The column is x / 8 rounded down. For x = -4 that is -0.5, so column -1, which wraps to 9;
  // cutting off the fraction would wrongly give column 0. For x = 84 it is column 10, which wraps
  // to 0, and x = 244 gives column 30, also 0. A y of 12 is row 1 throughout.
  const Case cases[] = {
      {4, true, 0},
      {-4, false, 9},             // column -1
      {84, false, 0},             // column 10
      {kCell * 10 * 3 + 4, false, 0},
      {1e30f, false, -1},         // beyond 32-bit cells
      {std::nanf(""), false, -1},
      {inf, false, -1},
  };
  for (const Case& c : cases) {
    int32_t row = -1, column = -1;
    EXPECT_EQ(session.gridCellAt(keyOf(plain), c.x, 12, &row, &column), c.hitsPlain) << c.x;
    const bool wrappedHit = session.gridCellAt(keyOf(wrapping), c.x, 12, &row, &column);
    EXPECT_EQ(wrappedHit, c.wrappedColumn >= 0) << c.x;
    if (wrappedHit) {
      EXPECT_EQ(column, c.wrappedColumn) << c.x;
      EXPECT_EQ(row, 1);
    }
    EXPECT_FALSE(session.gridCellAt(keyOf(flat), c.x, 12, &row, &column)) << c.x;
  }
  // Key 0 names no entity, and null out pointers are accepted along with it.
  EXPECT_FALSE(session.gridCellAt(0, 4, 4, nullptr, nullptr));
}

TEST_F(SessionTimeTravel, EntityQuadsAndTextureNames) {
  const TvEntityId id = sprite(0, 20, 30);
  tick();
  float corners[8] = {};
  ASSERT_TRUE(session.entityQuad(keyOf(id), corners));
  // The corners are x and y pairs. Values 0 and 1 are the top left corner, and 4 and 5 the one
  // diagonally opposite.
  EXPECT_FLOAT_EQ(corners[0], 20);
  EXPECT_FLOAT_EQ(corners[1], 30);
  EXPECT_FLOAT_EQ(corners[4], 20 + kSide);
  EXPECT_FLOAT_EQ(corners[5], 30 + kSide);
  EXPECT_FALSE(session.entityQuad(keyOf(id) + (uint64_t{1} << 32), corners));  // another generation
  EXPECT_EQ(session.textureName(0), "");
  EXPECT_EQ(session.textureName(hero), "hero");
  // A handle that was never given out has an empty name, just as handle 0 has.
  EXPECT_EQ(session.textureName(999), "");
}

}  // namespace
