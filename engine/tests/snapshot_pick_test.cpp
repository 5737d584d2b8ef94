// Picking sprites under a point, and the screen quad and matrix of one entity, in
// any World.
#include <vector>

#include "engine/matrix4.h"
#include "engine/tests/render_scene.h"

namespace {

constexpr TvVector2i kScreen{320, 180};

// These tests hand a World to the engine's own pick and quad calls instead of reading the
// resources of the last tick, so most of them place entities and ask at once, without running a
// tick.
class SnapshotPick : public RenderScene {
 protected:
  std::vector<TvEntityId> pickAt(float x, float y) { return engine.pick(world(), {x, y}, kScreen); }

  // The shape is copied onto a new entity on layer 0, so one TvShapeData can serve several
  // entities.
  TvEntityId shapeAt(float x, float y, const TvShapeData& shape) {
    const TvEntityId id = spawnAt(0, x, y);
    world().shapes[id.index] = shape;
    return id;
  }

  TvEntityId circleAt(float x, float y) {
    TvShapeData circle;
    circle.kind = kTvShapeCircle;
    circle.radius = 5;
    return shapeAt(x, y, circle);
  }

  // The quad's top left and bottom right corners on the screen.
  void expectCorners(TvEntityId id, float left, float top, float right, float bottom) {
    const TvQuad quad = engine.entityQuadInSnapshot(world(), id.index);
    EXPECT_EQ(quad.v[0].x, left);
    EXPECT_EQ(quad.v[0].y, top);
    EXPECT_EQ(quad.v[2].x, right);
    EXPECT_EQ(quad.v[2].y, bottom);
  }

  // Indexing `cameras` creates the component, and only its zoom is changed from the defaults. The
  // camera looks at (x, y), which appears at the screen's centre.
  TvEntityId cameraAt(float x, float y, float zoom) {
    const TvEntityId id = spawnAt(0, x, y);
    world().cameras[id].zoom = zoom;
    return id;
  }
};

using Ids = std::vector<TvEntityId>;

TEST_F(SnapshotPick, SpritesUnderThePointComeBottomFirstTopLast) {
  const std::uint32_t hero = picture("hero", 16, 16);
  // The top sprite takes the lower slot: drawing order, not slot order, decides.
  const TvEntityId top = spriteAt(1, 18, 18, hero, 16, 16);
  // This sprite covers 10 to 26 on both axes and the top one 18 to 34, so (20, 20) lies in both
  // and (10, 15) only in this one.
  const TvEntityId bottom = spriteAt(0, 10, 10, hero, 16, 16);
  TvShapeData box;
  box.kind = kTvShapeRect;
  box.width = box.height = 50;
  box.fillA = 1;
  shapeAt(0, 0, box);
  textAt(2, 15, 15, font("tiny", R"({"65": {"w": 20, "h": 20}})"), "AAAA");

  // No tick has run: picking builds what it needs from the World it is given.
  EXPECT_EQ(pickAt(20, 20), (Ids{bottom, top}));
  EXPECT_EQ(pickAt(10, 15), (Ids{bottom}));  // on the left edge
  EXPECT_EQ(pickAt(34, 34), (Ids{top}));     // the bottom right corner
  EXPECT_EQ(pickAt(9.5f, 15), Ids{});
  EXPECT_EQ(pickAt(40, 40), Ids{});          // only the shape and nothing else
}

TEST_F(SnapshotPick, RotatedAndMirroredSpritesArePickedByTheirQuads) {
  const std::uint32_t hero = picture("hero", 16, 16);
  const TvEntityId diamond = spriteAt(0, 100, 100, hero, 16, 16);
  // The pivot at the middle of the 16 by 16 picture makes it turn about (100, 100).
  world().sprites[diamond.index].pivotX = world().sprites[diamond.index].pivotY = 8;
  world().transforms[diamond.index].rotation = 45;
  // Turned by 45 degrees, the corners reach 8 * 1.414 = 11.3 from the centre along each axis, so
  // 10 is inside.
  EXPECT_EQ(pickAt(110, 100), (Ids{diamond}));  // past the unrotated half width of 8
  // The offset (7, 7) lies within 11.3 on each axis, but the diamond's edge is where the two
  // offsets add up to 11.3, and 7 + 7 = 14.
  EXPECT_EQ(pickAt(107, 107), Ids{});           // inside the box, outside the quad

  // A mirrored sprite's corners wind the other way round.
  const TvEntityId mirrored = spriteAt(0, 200, 100, hero, 16, 16);
  // With the pivot on the left edge, a scale of -1 folds the sprite over to cover x 184 to 200.
  world().transforms[mirrored.index].sx = -1;
  EXPECT_EQ(pickAt(190, 105), (Ids{mirrored}));
  EXPECT_EQ(pickAt(205, 105), Ids{});
}

TEST_F(SnapshotPick, TheCameraAndItsZoomMapThePoint) {
  cameraAt(160, 90, 2);
  const TvEntityId sprite = spriteAt(0, 160, 90, picture("hero", 16, 16), 16, 16);
  // The sprite starts at the screen's centre and is 32 pixels wide at zoom 2, so it covers (160,
  // 90) to (192, 122).
  EXPECT_EQ(pickAt(176, 106), (Ids{sprite}));
  EXPECT_EQ(pickAt(150, 90), Ids{});
}

TEST_F(SnapshotPick, APastWorldIsPickedWhereItsSpritesWere) {
  const TvEntityId sprite = spriteAt(0, 10, 10, picture("hero", 16, 16), 16, 16);
  engine.update(TvInputData{}, nullptr);
  // A full copy, so moving the sprite in the live World leaves it at x 10 here.
  const World past = world();
  world().transforms[sprite.index].x = 200;
  // This tick leaves the engine's resources describing the live World, so picking in the past one
  // must rebuild them first.
  engine.update(TvInputData{}, nullptr);

  EXPECT_EQ(engine.pick(past, {12, 12}, kScreen), (Ids{sprite}));
  // The rectangle pick reads the resources the last call built: the past World's.
  EXPECT_EQ(engine.pickRect(past, {12, 12}, {1, 1}, kScreen), (Ids{sprite}));
  // Picking in the live World builds the resources again, which the rectangle pick on the next
  // line then relies on.
  EXPECT_EQ(engine.pick(world(), {12, 12}, kScreen), Ids{});
  EXPECT_EQ(engine.pickRect(world(), {205, 12}, {1, 1}, kScreen), (Ids{sprite}));
}

TEST_F(SnapshotPick, AnEntityQuadIsItsShapesBoundingBoxInWhite) {
  struct Case {
    const char* name;
    TvShapeData shape;
    float x0, y0, x1, y1;  // expected, the entity sits at (100, 50)
  };
  // Fills `points` with x, y pairs in order. The count matters only for polylines, so the other
  // kinds leave it at 0.
  auto shape = [](std::uint8_t kind, std::initializer_list<float> points, std::uint8_t count = 0) {
    TvShapeData s;
    s.kind = kind;
    int k = 0;
    for (float p : points) s.points[k++] = p;
    s.pointCount = count;
    return s;
  };
  TvShapeData circle = shape(kTvShapeCircle, {});
  circle.radius = 5;
  TvShapeData rect = shape(kTvShapeRect, {});
  rect.width = 20;
  rect.height = 10;
  rect.pivotX = 5;
  rect.pivotY = 10;
  // Each box is the extent of the shape's points moved by (100, 50). The rectangle starts at its
  // position minus the pivot: 100 - 5 = 95 and 50 - 10 = 40. The polyline of 3 ignores its fourth
  // point (50, 50), so x spans 0 to 8 and y -3 to 1. A single point gives a box of no size.
  const Case cases[] = {
      {"circle", circle, 95, 45, 105, 55},
      {"rectangle with pivot", rect, 95, 40, 115, 50},
      {"triangle", shape(kTvShapeTriangle, {0, -4, 6, 3, -2, 1}), 98, 46, 106, 53},
      {"line", shape(kTvShapeLine, {3, 2, -1, 7}), 99, 52, 103, 57},
      {"polyline of 3", shape(kTvShapePolyline, {0, 0, 8, 1, 2, -3, 50, 50}, 3), 100, 47, 108, 51},
      {"polyline of 1", shape(kTvShapePolyline, {4, 4}, 1), 104, 54, 104, 54},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const TvEntityId id = shapeAt(100, 50, c.shape);
    const TvQuad quad = engine.entityQuadInSnapshot(world(), id.index);
    const TvQuad expected = {{{c.x0, c.y0, 0, 0, 1, 1, 1, 1},
                              {c.x1, c.y0, 0, 0, 1, 1, 1, 1},
                              {c.x1, c.y1, 0, 0, 1, 1, 1, 1},
                              {c.x0, c.y1, 0, 0, 1, 1, 1, 1}}};
    EXPECT_EQ(quad, expected);
    // Leaves the World without this shape before the next case places its own.
    world().destroy(id);
  }
}

TEST_F(SnapshotPick, EntitiesWithoutAQuadGiveZeros) {
  const TvEntityId bare = spawnAt(0, 100, 50);
  TvShapeData tooMany;
  tooMany.kind = kTvShapePolyline;
  // One more than the array can hold: the quad must come back as zeros instead of being measured
  // from points past the end.
  tooMany.pointCount = kTvShapeMaxPoints + 1;
  const TvEntityId badPolyline = shapeAt(100, 50, tooMany);
  TvShapeData unknown;
  unknown.kind = 9;
  const TvEntityId unknownKind = shapeAt(100, 50, unknown);
  for (const TvEntityId id : {bare, badPolyline, unknownKind}) {
    EXPECT_EQ(engine.entityQuadInSnapshot(world(), id.index), TvQuad{});
  }
  // A slot past the World's capacity also gives zeros.
  EXPECT_EQ(engine.entityQuadInSnapshot(world(), world().capacity + 5), TvQuad{});
}

TEST_F(SnapshotPick, ASpritesQuadIsTheOneItsTickDrew) {
  const std::uint32_t sheet = picture("sheet", 64, 32);
  const TvEntityId hero = spriteAt(0, 30, 40, sheet, 16, 8);
  // Source offset, pivot, flip, tint and rotation are all set away from their plain values, so
  // that leaving any one of them out of the calculation would change the quad.
  TvSpriteData& sprite = world().sprites[hero.index];
  sprite.sourceX = 16;
  sprite.sourceY = 8;
  sprite.pivotX = 4;
  sprite.flipX = 1;
  sprite.g = 0.5f;
  world().transforms[hero.index].rotation = 30;
  const TvRenderFrame frame = tickAndRender();
  ASSERT_EQ(frame.quadCount, 1u);
  // Compared whole and without a tolerance, so drawing and this query must arrive at the same
  // positions, texture coordinates and colours.
  EXPECT_EQ(engine.entityQuadInSnapshot(world(), hero.index), frame.quads[0]);
}

TEST_F(SnapshotPick, QuadsAreInScreenPixelsUnderTheCamera) {
  cameraAt(160, 90, 2);
  // The circle is 10 to the right of the camera, which zoom 2 turns into 20, so its centre is at
  // (180, 90) and its radius is 10 pixels.
  expectCorners(circleAt(170, 90), 170, 80, 190, 100);
}

TEST_F(SnapshotPick, AHiddenEntityStillHasItsOwnQuad) {
  // Hidden entities are not drawn, so the resources hold no matrix for them.
  const TvEntityId parent = spawnAt(0, 60, 0);
  const TvEntityId id = circleAt(40, 50);
  ASSERT_EQ(world().setParent(id, parent), TvParentOutcome::Done);
  world().setVisible(parent, false);
  // The parent's 60 still counts: the centre is at (60 + 40, 50), with 5 on each side.
  expectCorners(id, 95, 45, 105, 55);
}

TEST_F(SnapshotPick, TheScreenMatrixGoesThroughParentsCameraAndZoom) {
  cameraAt(160, 90, 2);
  const TvEntityId parent = spawnAt(0, 10, 0);
  world().transforms[parent.index].sx = world().transforms[parent.index].sy = 2;
  const TvEntityId child = spawnAt(0, 30, 40);
  ASSERT_EQ(world().setParent(child, parent), TvParentOutcome::Done);

  const TvMatrix4 m = engine.entityScreenMatrix(world(), child, kScreen);
  // The child's origin is (70, 80) in the world, (-90, -10) from the camera, zoomed by 2.
  const TvPoint origin = tvTransformPoint(m, 0, 0);
  // The camera offset (-90, -10) times 2 is (-180, -20), and adding the screen's centre (160, 90)
  // gives (-20, 70).
  EXPECT_EQ(origin.x, -20.0f);
  EXPECT_EQ(origin.y, 70.0f);
  const TvPoint right = tvTransformPoint(m, 1, 0);
  EXPECT_EQ(right.x, -16.0f);  // parent scale 2 times zoom 2

  // An index equal to the capacity is one past the last slot, and the answer is the identity
  // rather than a matrix of another entity.
  EXPECT_EQ(engine.entityScreenMatrix(world(), TvEntityId{world().capacity, 1}, kScreen), tvIdentity());
}

TEST_F(SnapshotPick, TheOverlayProjectionIsTheGivenWorlds) {
  // The camera is added to the copy alone, so the two Worlds give different answers from the same
  // engine.
  World past = world();
  const TvEntityId eye = past.spawn(0);
  past.transforms[eye.index] = {0, 0, 1, 1, 0};
  past.cameras[eye].zoom = 2;
  // The live World has no camera, which gives the identity.
  EXPECT_EQ(engine.mainCameraOverlayProjectionMatrix(world(), kScreen), tvIdentity());
  // Scaling applies first and then the shift to the screen's centre: the world point (10, 0) lands
  // at 10 * 2 + 160 = 180.
  EXPECT_EQ(engine.mainCameraOverlayProjectionMatrix(past, kScreen),
            tvMultiply(tvTranslation(160, 90, 0), tvScaling(2, 2, 1)));
}

}  // namespace
