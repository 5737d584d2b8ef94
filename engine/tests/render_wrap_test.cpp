// Maps that wrap around are drawn again a whole map away, and so are their
// children, except meshes.
#include <utility>
#include <vector>

#include "engine/tests/render_scene.h"

namespace {

// The map's size sets the distance between copies, 24 pixels in x and 16 in y, and the single
// painted cell gives one quad per copy, so the quads' positions show which copies were drawn and
// in what order.
class WrapScene : public RenderScene {
 protected:
  // A 2-row, 3-column map of 8x8 cells (24 wide, 16 high) with one painted cell.
  TvEntityId mapAt(float x, float y, bool wrapX, bool wrapY) {
    const TvEntityId id = spawnAt(0, x, y);
    TvGridMapData map;
    map.rows = 2;
    map.columns = 3;
    map.cellWidth = map.cellHeight = 8;
    map.tileset = picture("tiles", 32, 32);
    map.wrapX = wrapX;
    map.wrapY = wrapY;
    // Cells are stored row by row, so row 1, column 1 is at 1 * 3 + 1 = 4.
    map.cells.resize(6);
    map.cells[4].kind = 1;                   // row 1, column 1
    // The high byte holds the tile's column and the low byte its row.
    map.cells[4].tile = std::uint16_t{2 << 8 | 1};  // tile row 1, column 2
    world().maps[id] = map;
    return id;
  }

  // The top left corner of each quad, in drawing order.
  static std::vector<std::pair<float, float>> origins(const TvRenderFrame& frame) {
    std::vector<std::pair<float, float>> at;
    for (std::uint32_t q = 0; q < frame.quadCount; ++q) at.push_back({frame.quads[q].v[0].x, frame.quads[q].v[0].y});
    return at;
  }
};

TEST_F(WrapScene, AMapCellIsCutFromItsTile) {
  mapAt(100, 50, false, false);
  const TvRenderFrame frame = tickAndRender();
  ASSERT_EQ(frame.quadCount, 1u);
  const TvQuad& cell = frame.quads[0];
  // The map's x plus one cell: 100 + 1 * 8.
  EXPECT_EQ(cell.v[0].x, 108.0f);
  EXPECT_EQ(cell.v[0].y, 58.0f);
  EXPECT_EQ(cell.v[2].x, 116.0f);
  // Tile column 2 starts 2 * 8 = 16 pixels into the 32 pixel wide tileset.
  EXPECT_EQ(cell.v[0].u, 16.0f / 32);
  EXPECT_EQ(cell.v[0].v, 8.0f / 32);
  EXPECT_EQ(cell.v[2].u, 16.0f / 32 + 8.0f / 32);
}

TEST_F(WrapScene, CopiesGoXOutsideYInsideInTheOrderZeroMinusPlus) {
  mapAt(0, 0, true, false);
  // The cell at 8, then one map width to the left, 8 - 24 = -16, and one to the right, 8 + 24 =
  // 32.
  EXPECT_EQ(origins(tickAndRender()), (std::vector<std::pair<float, float>>{{8, 8}, {-16, 8}, {32, 8}}));

  world().maps.begin()->second.wrapY = 1;
  // For each x copy the three y copies follow at 8, 8 - 16 = -8 and 8 + 16 = 24, which gives nine
  // quads.
  EXPECT_EQ(origins(tickAndRender()), (std::vector<std::pair<float, float>>{
                                          {8, 8}, {8, -8}, {8, 24},
                                          {-16, 8}, {-16, -8}, {-16, 24},
                                          {32, 8}, {32, -8}, {32, 24}}));
}

TEST_F(WrapScene, ChildrenOfAWrappingMapAreCopiedExceptMeshes) {
  const TvEntityId map = mapAt(0, 0, true, false);
  world().maps[map].cells[4].kind = 0;  // only the children draw
  const TvEntityId sprite = spriteAt(0, 2, 0, picture("hero", 4, 4), 4, 4);
  ASSERT_EQ(world().setParent(sprite, map), TvParentOutcome::Done);
  EXPECT_EQ(origins(tickAndRender()), (std::vector<std::pair<float, float>>{{2, 0}, {-22, 0}, {26, 0}}));

  // Removed so that the mesh is the only thing left to draw.
  world().destroy(sprite);
  const TvEntityId mesh = spawnAt(0, 0, 0);
  TvMeshData data;
  data.vertices = {{0, 0, 0, 0, 1, 1, 1, 1}, {1, 0, 0, 0, 1, 1, 1, 1}, {1, 1, 0, 0, 1, 1, 1, 1}};
  data.indices = {0, 1, 2};
  data.visible = 1;
  world().meshes[mesh] = data;
  ASSERT_EQ(world().setParent(mesh, map), TvParentOutcome::Done);
  // One triangle is one quad; copies to both sides would make it 3.
  EXPECT_EQ(tickAndRender().quadCount, 1u);
}

}  // namespace
