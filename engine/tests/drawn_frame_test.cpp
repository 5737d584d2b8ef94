// Recording a tick's immediate quads and drawing a past World again with them.
#include <optional>
#include <vector>

#include "engine/tests/render_scene.h"

namespace {

// A rectangle of one colour with texture coordinates 0, as a flat rectangle is drawn.
TvQuad flatRect(float x0, float y0, float x1, float y1, float r, float g, float b, float a) {
  return {{{x0, y0, 0, 0, r, g, b, a}, {x1, y0, 0, 0, r, g, b, a}, {x1, y1, 0, 0, r, g, b, a},
           {x0, y1, 0, 0, r, g, b, a}}};
}

class DrawnFrames : public RenderScene {
 protected:
  // Every scripted tick draws the quads `drawEachTick` holds.
  DrawnFrames() {
    runtime.onFrame = [this](std::uint32_t) -> std::optional<TvException> {
      for (const TvQuad& quad : drawEachTick) engine.drawImmediate(quad);
      if (lineEachTick) engine.drawImmediateLine(0, 0, 5, 5, 1, 1, 1, 1, 1);
      return std::nullopt;
    };
  }

  TvDrawnFrame tickAndRecord() {
    engine.update(TvInputData{}, nullptr);
    TvDrawnFrame drawn;
    drawn.compact.resize(3);  // whatever the record held before is replaced
    drawn.full.resize(2);
    engine.drawnThisFrame(drawn);
    return drawn;
  }

  std::vector<TvQuad> drawEachTick;
  bool lineEachTick = false;
};

TEST_F(DrawnFrames, FlatRectanglesAndLinesAreRecordedCompactly) {
  drawEachTick = {flatRect(0, 0, 10, 5, 1, 0, 0, 1)};
  lineEachTick = true;
  const TvDrawnFrame drawn = tickAndRecord();

  EXPECT_TRUE(drawn.full.empty());
  ASSERT_EQ(drawn.compact.size(), 2u);
  const TvDrawnQuad rect = {{0, 10, 10, 0}, {0, 0, 5, 5}, 1, 0, 0, 1};
  EXPECT_EQ(drawn.compact[0], rect);
  const TvQuad& line = engine.queuedQuads()[1];
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(drawn.compact[1].x[k], line.v[k].x);
    EXPECT_EQ(drawn.compact[1].y[k], line.v[k].y);
  }
  // Drawn again, the compact record gives back the tick's picture bit for bit.
  const std::vector<TvQuad> live = quadsOf(engine.render());
  EXPECT_EQ(quadsOf(engine.renderSnapshot(world(), &drawn)), live);
}

TEST_F(DrawnFrames, OneQuadThatIsNotFlatMakesTheWholeRecordFull) {
  struct Case {
    const char* name;
    void (*spoil)(TvQuad&);
  };
  const Case cases[] = {
      {"textured u", [](TvQuad& q) { q.v[2].u = 0.5f; }},
      {"textured v", [](TvQuad& q) { q.v[0].v = 0.5f; }},
      {"gradient", [](TvQuad& q) { q.v[3].g = 0.25f; }},
      {"alpha on one corner", [](TvQuad& q) { q.v[1].a = 0.5f; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TvQuad spoilt = flatRect(20, 20, 30, 30, 0, 1, 0, 1);
    c.spoil(spoilt);
    drawEachTick = {flatRect(0, 0, 10, 5, 1, 0, 0, 1), spoilt};
    lineEachTick = true;
    const TvDrawnFrame drawn = tickAndRecord();
    EXPECT_TRUE(drawn.compact.empty());
    EXPECT_EQ(drawn.full, engine.queuedQuads());
    EXPECT_EQ(drawn.full.size(), 3u);
    const std::vector<TvQuad> live = quadsOf(engine.render());
    EXPECT_EQ(quadsOf(engine.renderSnapshot(world(), &drawn)), live);
  }
}

TEST_F(DrawnFrames, ATickWithoutImmediateQuadsRedrawsWithNone) {
  const std::uint32_t hero = picture("hero", 16, 16);
  spriteAt(0, 0, 0, hero, 16, 16);
  const TvDrawnFrame drawn = tickAndRecord();
  EXPECT_TRUE(drawn.compact.empty());
  EXPECT_TRUE(drawn.full.empty());
  // Quads queued after the tick are the live Engine's, never the snapshot's.
  engine.drawImmediate(flatRect(0, 0, 1, 1, 1, 1, 1, 1));
  const std::vector<TvRenderBatch> only = {{hero, 0, 1}};
  EXPECT_EQ(batchesOf(engine.renderSnapshot(world(), &drawn)), only);
  EXPECT_EQ(batchesOf(engine.renderSnapshot(world(), nullptr)), only);
}

// A World copied at tick 10 with its recorded quads, drawn again at tick 30.
TEST_F(DrawnFrames, APastTickIsDrawnExactlyAsItWas) {
  const std::uint32_t hero = picture("hero", 16, 16);
  const std::uint32_t coin = picture("coin", 8, 8);
  const TvEntityId eye = spawnAt(0, 160, 90);
  world().cameras[eye].zoom = 1;
  const TvEntityId player = spriteAt(1, 10, 20, hero, 16, 16);
  const TvEntityId pickup = spriteAt(2, 40, 20, coin, 8, 8);

  // Everything moves every tick, and each tick draws a rectangle of its own.
  int step = 0;
  auto moveAndTick = [&] {
    ++step;
    world().transforms[player.index].x = 10.0f + static_cast<float>(step);
    world().transforms[eye.index].y = 90.0f + 0.5f * static_cast<float>(step);
    world().sprites[pickup.index].a = 1.0f / static_cast<float>(step);
    drawEachTick = {flatRect(static_cast<float>(step), 0, 20, 5, 1, 0, 0, 1)};
    engine.update(TvInputData{}, nullptr);
  };
  for (int tick = 0; tick < 10; ++tick) moveAndTick();
  const TvRenderFrame tenth = engine.render();
  const std::vector<TvRenderBatch> batchesAtTen = batchesOf(tenth);
  const std::vector<TvQuad> quadsAtTen = quadsOf(tenth);
  const TvMatrix4 viewAtTen = tenth.view;
  const World past = world();
  TvDrawnFrame drawnAtTen;
  engine.drawnThisFrame(drawnAtTen);

  for (int tick = 0; tick < 20; ++tick) moveAndTick();
  spriteAt(0, 100, 100, coin, 8, 8);  // an entity the past never had
  engine.update(TvInputData{}, nullptr);
  world().cameras[eye].flashR = 1;
  world().cameras[eye].flashA = 1;
  world().cameras[eye].flashFramesLeft = world().cameras[eye].flashFramesTotal = 4;
  engine.renderFX.bloom.enabled = 1;
  const TvRenderFrame live = engine.render();
  const std::vector<TvRenderBatch> liveBatches = batchesOf(live);
  const std::vector<TvQuad> liveQuads = quadsOf(live);
  ASSERT_NE(liveQuads, quadsAtTen);
  engine.renderUs = 12345;

  const TvRenderFrame snapshot = engine.renderSnapshot(past, &drawnAtTen);
  EXPECT_EQ(batchesOf(snapshot), batchesAtTen);
  EXPECT_EQ(quadsOf(snapshot), quadsAtTen);
  EXPECT_EQ(snapshot.view, viewAtTen);
  EXPECT_EQ(snapshot.projection, tenth.projection);
  EXPECT_EQ(snapshot.flash[0], 1.0f);  // the live camera flashes; the past one did not
  EXPECT_EQ(snapshot.flash[3], 1.0f);
  EXPECT_EQ(snapshot.fx, engine.renderFX);
  EXPECT_EQ(snapshot.fx.bloom.enabled, 1);
  EXPECT_EQ(engine.renderUs, 12345);

  // The next tick draws the live World again (nothing moves in it).
  engine.update(TvInputData{}, nullptr);
  const TvRenderFrame next = engine.render();
  EXPECT_EQ(batchesOf(next), liveBatches);
  EXPECT_EQ(quadsOf(next), liveQuads);
}

}  // namespace
