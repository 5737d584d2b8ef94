// The render frame: what one sprite becomes, how the World's components and the
// scripts' immediate quads are batched by texture, and the flash.
#include <vector>

#include "engine/matrix4.h"
#include "engine/tests/render_scene.h"
#include "engine/testing/engine_internals.h"

namespace {

using RenderFrame = RenderScene;

// All four corners sit on the same point (x, 0), so x works as a tag by which a test finds this
// quad again in the frame.
TvQuad whiteQuad(float x) {
  TvQuad quad{};
  for (TvVertex& v : quad.v) v = {x, 0, 0, 0, 1, 1, 1, 1};
  return quad;
}

TEST_F(RenderFrame, ASpriteWithoutCameraIsOneQuadInScreenPixels) {
  const std::uint32_t hero = picture("hero", 16, 16);
  spriteAt(0, 10, 20, hero, 16, 16);
  const TvRenderFrame frame = tickAndRender();

  // A batch reads as texture, first quad, quad count.
  EXPECT_EQ(batchesOf(frame), (std::vector<TvRenderBatch>{{hero, 0, 1}}));
  ASSERT_EQ(frame.quadCount, 1u);
  // Corners go clockwise on the screen from the top left. The sprite takes in its whole 16 by 16
  // picture, so u and v run from 0 to 1.
  const TvQuad expected = {{{10, 20, 0, 0, 1, 1, 1, 1},
                            {26, 20, 1, 0, 1, 1, 1, 1},
                            {26, 36, 1, 1, 1, 1, 1, 1},
                            {10, 36, 0, 1, 1, 1, 1, 1}}};
  EXPECT_EQ(frame.quads[0], expected);
  EXPECT_EQ(frame.view, tvIdentity());
  // Maps the 320 by 180 screen to clip space with y pointing down: x 0 gives -1 and x 320 gives 2
  // - 1 = 1, while y 0 gives 1 and y 180 gives -1. The translation sits in m[12] and m[13].
  TvMatrix4 projection{};
  projection.m[0] = 2.0f / 320;
  projection.m[5] = -2.0f / 180;
  projection.m[10] = -1;
  projection.m[12] = -1;
  projection.m[13] = 1;
  projection.m[15] = 1;
  EXPECT_EQ(frame.projection, projection);
  EXPECT_EQ(frame.fx, engine.renderFX);
}

TEST_F(RenderFrame, AnEmptyWorldGivesNothingToDraw) {
  const TvRenderFrame frame = tickAndRender();
  EXPECT_EQ(frame.batchCount, 0u);
  EXPECT_EQ(frame.quadCount, 0u);
  for (float channel : frame.flash) EXPECT_EQ(channel, 0.0f);
}

TEST_F(RenderFrame, ConsecutiveDrawablesOfOneTextureShareABatch) {
  const std::uint32_t hero = picture("hero", 16, 16);
  spriteAt(0, 0, 0, hero, 16, 16);
  const TvEntityId second = spriteAt(0, 20, 0, hero, 16, 16);
  EXPECT_EQ(batchesOf(tickAndRender()), (std::vector<TvRenderBatch>{{hero, 0, 2}}));

  // A text on a layer between the two sprites draws with its font's atlas in between.
  world().layers[second.index] = 2;
  const std::uint32_t tiny = font("tiny", R"({"65": {"w": 5, "h": 7, "advance": 6}})");
  textAt(1, 0, 0, tiny, "A");
  const TvRenderFrame frame = tickAndRender();
  // font() stores the atlas as tiny.font.png, so the delegate knows it under the name "tiny.font".
  const std::uint32_t atlas = delegate.getTexture("tiny.font").handle;
  ASSERT_NE(atlas, 0u);
  // Only neighbours in drawing order share a batch. The text separates the two sprites, so hero
  // comes up twice rather than being gathered into one batch.
  EXPECT_EQ(batchesOf(frame), (std::vector<TvRenderBatch>{{hero, 0, 1}, {atlas, 1, 1}, {hero, 2, 1}}));
}

TEST_F(RenderFrame, ImmediateQuadsFollowTheWorldAndJoinAFinalWhiteBatch) {
  const TvEntityId box = spawnAt(0, 0, 0);
  TvShapeData& shape = world().shapes[box.index];
  shape.kind = kTvShapeRect;
  shape.width = shape.height = 4;
  shape.fillA = 1;
  // The tick has to come before the immediate calls, because a tick clears what they queued.
  engine.update(TvInputData{}, nullptr);
  engine.drawImmediate(whiteQuad(50));
  engine.drawImmediateLine(0, 0, 10, 0, 2, 1, 1, 1, 1);
  const TvRenderFrame first = engine.render();
  // One quad each from the rectangle, the immediate quad and the line. All three use the white
  // texture, so the world's last batch simply grows.
  EXPECT_EQ(batchesOf(first), (std::vector<TvRenderBatch>{{EngineInternals::whiteTexture(engine).handle, 0, 3}}));
  ASSERT_EQ(first.quadCount, 3u);
  EXPECT_EQ(first.quads[1], whiteQuad(50));

  // Rendering again before the next tick draws the same picture, immediate quads included.
  const std::vector<TvRenderBatch> batches = batchesOf(first);
  // Copied out because a frame only points at its quads, and the next render may refill that
  // storage.
  const std::vector<TvQuad> quads = quadsOf(first);
  const TvRenderFrame second = engine.render();
  EXPECT_EQ(batchesOf(second), batches);
  EXPECT_EQ(quadsOf(second), quads);
  EXPECT_EQ(second.view, first.view);
  EXPECT_EQ(second.projection, first.projection);

  // The next tick empties the immediate list.
  EXPECT_EQ(tickAndRender().quadCount, 1u);
}

TEST_F(RenderFrame, ImmediateQuadsAfterATexturedDrawableStartTheirOwnBatch) {
  const std::uint32_t hero = picture("hero", 16, 16);
  spriteAt(0, 0, 0, hero, 16, 16);
  engine.update(TvInputData{}, nullptr);
  engine.drawImmediate(whiteQuad(1));
  // The last world batch has hero's texture, so the white quad cannot join it and opens a batch at
  // quad 1.
  EXPECT_EQ(batchesOf(engine.render()),
            (std::vector<TvRenderBatch>{{hero, 0, 1}, {EngineInternals::whiteTexture(engine).handle, 1, 1}}));
}

TEST_F(RenderFrame, TheFlashFadesWithTheFramesLeft) {
  const TvEntityId eye = spawnAt(0, 0, 0);
  TvCameraData camera;
  camera.zoom = 1;
  camera.flashR = 1;
  camera.flashG = 0.5f;
  camera.flashA = 0.8f;
  camera.flashFramesTotal = 4;
  world().cameras[eye] = camera;
  engine.update(TvInputData{}, nullptr);
  // Set after the tick, so the count that render sees is exactly 2.
  world().cameras[eye].flashFramesLeft = 2;
  const TvRenderFrame frame = engine.render();
  EXPECT_EQ(frame.flash[0], 1.0f);
  EXPECT_EQ(frame.flash[1], 0.5f);
  EXPECT_EQ(frame.flash[2], 0.0f);
  // The alpha is scaled by the share of frames left: 0.8 * 2 / 4 = 0.4. The colour channels stay
  // unscaled.
  EXPECT_FLOAT_EQ(frame.flash[3], 0.4f);
  world().cameras[eye].flashFramesLeft = 0;
  // No tick runs in between, so render reads the camera's flash anew on each call.
  EXPECT_EQ(engine.render().flash[3], 0.0f);
}

}  // namespace
