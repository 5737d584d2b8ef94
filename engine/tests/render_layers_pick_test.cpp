// The layer resource (visibility, depth limit, kinds) and rectangle picking.
#include <vector>

#include "engine/pick_rect.h"
#include "engine/tests/render_scene.h"
#include "engine/testing/engine_internals.h"

namespace {

class LayerScene : public RenderScene {
 protected:
  // Reads the layer and transform resources as the last tick left them, so a test must call
  // engine.update after placing its entities and before picking.
  std::vector<TvEntityId> pick(TvVector2 origin, TvVector2 size) {
    return tv_pick_rect(world(), EngineInternals::layerRes(engine), EngineInternals::transformRes(engine), origin, size, {320, 180});
  }
  // Searches every layer and depth through the bucket's `all` list, so it also finds entities that
  // are in none of the lists by kind.
  bool listed(TvEntityId id) {
    for (const TvLayerRecord& layer : EngineInternals::layerRes(engine).layers) {
      for (const TvDepthBucket& bucket : layer.depths) {
        for (const TvEntityId entry : bucket.all) {
          if (entry == id) return true;
        }
      }
    }
    return false;
  }
};

TEST_F(LayerScene, AnInvisibleParentHidesItsWholeSubtree) {
  const std::uint32_t hero = picture("hero", 4, 4);
  const TvEntityId parent = spriteAt(0, 0, 0, hero, 4, 4);
  const TvEntityId child = spriteAt(0, 10, 0, hero, 4, 4);
  const TvEntityId grandchild = spriteAt(0, 10, 0, hero, 4, 4);
  ASSERT_EQ(world().setParent(child, parent), TvParentOutcome::Done);
  ASSERT_EQ(world().setParent(grandchild, child), TvParentOutcome::Done);
  EXPECT_EQ(tickAndRender().quadCount, 3u);
  // Only the parent's own flag changes. The child and grandchild keep theirs and still drop out,
  // because visibility is inherited down the chain.
  world().setVisible(parent, false);
  EXPECT_EQ(tickAndRender().quadCount, 0u);
  EXPECT_FALSE(listed(grandchild));
}

TEST_F(LayerScene, EntitiesDeeperThan63AreNeverListed) {
  const std::uint32_t hero = picture("hero", 4, 4);
  std::vector<TvEntityId> chain{spriteAt(3, 0, 0, hero, 4, 4)};
  // The position in `chain` equals the depth: chain[0] is the root at depth 0 and chain[65] the
  // deepest, 66 entities in all.
  for (int depth = 1; depth <= 65; ++depth) {
    chain.push_back(spriteAt(3, 0, 0, hero, 4, 4));
    ASSERT_EQ(world().setParent(chain.back(), chain[depth - 1]), TvParentOutcome::Done);
  }
  const TvRenderFrame frame = tickAndRender();
  // Depths 0 to 63 are drawn, which makes 64 quads; the two entities at depths 64 and 65 are left
  // out.
  EXPECT_EQ(frame.quadCount, 64u);
  EXPECT_TRUE(listed(chain[63]));
  EXPECT_FALSE(listed(chain[64]));
  EXPECT_FALSE(listed(chain[65]));
  EXPECT_EQ(EngineInternals::layerRes(engine).layers[3].maxDepth, 63);
  EXPECT_EQ(EngineInternals::layerRes(engine).usedLayers, (std::vector<std::uint8_t>{3}));
}

TEST_F(LayerScene, DrawablesAreListedByKind) {
  const TvEntityId both = spriteAt(0, 0, 0, picture("hero", 4, 4), 4, 4);
  TvGridMapData map;
  map.tileset = 5;
  world().maps[both] = map;  // a sprite wins over a map on one entity
  const TvEntityId onlyMap = spawnAt(0, 0, 0);
  world().maps[onlyMap] = map;
  const TvEntityId blankMap = spawnAt(0, 0, 0);
  // Without a tileset the map stays out of the `maps` list, though the entity itself is still
  // listed.
  map.tileset = 0;
  world().maps[blankMap] = map;
  const TvEntityId hiddenMesh = spawnAt(0, 0, 0);
  // The mesh has indices, but its visible flag is left at the default, which keeps it out of the
  // `meshes` list.
  world().meshes[hiddenMesh].indices = {0, 0, 0};
  engine.update(TvInputData{}, nullptr);
  const TvDepthBucket& bucket = EngineInternals::layerRes(engine).layers[0].depths[0];
  EXPECT_EQ(bucket.sprites, (std::vector<TvEntityId>{both}));
  EXPECT_EQ(bucket.maps, (std::vector<TvEntityId>{onlyMap}));
  EXPECT_TRUE(bucket.meshes.empty());
  // `all` holds the four entities whatever their kind, including the two that no list by kind
  // accepts.
  EXPECT_EQ(bucket.all.size(), 4u);
}

TEST_F(LayerScene, PickingFindsSpritesByTheirScreenBoxes) {
  const std::uint32_t hero = picture("hero", 16, 16);
  const TvEntityId upper = spriteAt(1, 10, 20, hero, 16, 16);
  const TvEntityId lower = spriteAt(0, 12, 22, hero, 16, 16);
  textAt(0, 10, 20, font("tiny", R"({"65": {"w": 5, "h": 7}})"), "A");  // texts are never picked
  const TvEntityId box = spawnAt(0, 10, 20);  // nor are shapes
  world().shapes[box.index].kind = kTvShapeRect;
  world().shapes[box.index].width = world().shapes[box.index].height = 40;
  world().shapes[box.index].fillA = 1;
  engine.update(TvInputData{}, nullptr);

  // The result follows drawing order: layer 0 comes before layer 1, although the upper sprite was
  // spawned first.
  EXPECT_EQ(pick({0, 0}, {100, 100}), (std::vector<TvEntityId>{lower, upper}));
  // A width or height of zero or less picks nothing, even over sprites.
  EXPECT_TRUE(pick({0, 0}, {0, 100}).empty());
  EXPECT_TRUE(pick({0, 0}, {100, -1}).empty());
  // Touching edges count: the upper sprite's box ends at (26, 36), the lower's at (28, 38).
  EXPECT_EQ(pick({28, 38}, {5, 5}), (std::vector<TvEntityId>{lower}));
  // Half a pixel past the lower sprite's right edge at 28 is already a miss.
  EXPECT_TRUE(pick({28.5f, 38}, {5, 5}).empty());
  // The rectangle ends at (10, 20), exactly the upper sprite's top left corner; the lower one only
  // starts at (12, 22).
  EXPECT_EQ(pick({0, 0}, {10, 20}), (std::vector<TvEntityId>{upper}));
}

TEST_F(LayerScene, PickingSeesThroughTheCamera) {
  const TvEntityId sprite = spriteAt(0, 0, 0, picture("hero", 10, 10), 10, 10);
  const TvEntityId eye = spawnAt(0, 0, 0);
  TvCameraData camera;
  camera.zoom = 2;
  // The camera stands at the world's origin, which therefore lands on the screen's centre (160,
  // 90).
  world().cameras[eye] = camera;
  engine.update(TvInputData{}, nullptr);
  // Zoom 2 around the screen's centre: the sprite covers (160, 90) to (180, 110).
  EXPECT_EQ(pick({170, 100}, {1, 1}), (std::vector<TvEntityId>{sprite}));
  // Without the camera the sprite would cover (0, 0) to (10, 10) and be found here.
  EXPECT_TRUE(pick({0, 0}, {150, 80}).empty());
}

}  // namespace
