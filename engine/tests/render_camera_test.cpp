// The main camera: which one it is, its view with shake, its projection and the
// overlay projection.
#include <cmath>

#include "engine/camera_matrices.h"
#include "engine/matrix4.h"
#include "engine/tests/render_scene.h"
#include "engine/testing/engine_internals.h"

namespace {

// Cameras are ordinary entities placed by the fixture, and the tests compare the matrices derived
// from them with values computed by hand. Some go through a full tickAndRender, while others
// update the engine once and then ask for a single matrix, so they can alter camera fields in
// between.
class CameraScene : public RenderScene {
 protected:
  TvEntityId cameraAt(float x, float y, float zoom) {
    const TvEntityId id = spawnAt(0, x, y);
    TvCameraData camera;
    camera.zoom = zoom;
    world().cameras[id] = camera;
    return id;
  }
  void spawnPlain(int count) {
    for (int k = 0; k < count; ++k) spawnAt(0, 0, 0);
  }
};

TEST_F(CameraScene, TheCameraOfTheLowestEntityIsTheMainOne) {
  // The plain entities take indices 1 and 2, so the cameras land on 3 and 7, which the assertions
  // below confirm.
  spawnPlain(2);
  const TvEntityId third = cameraAt(50, 30, 2);
  spawnPlain(3);
  const TvEntityId seventh = cameraAt(100, 0, 1);
  ASSERT_EQ(third.index, 3u);
  ASSERT_EQ(seventh.index, 7u);
  const TvRenderFrame frame = tickAndRender();
  EXPECT_EQ(frame.view.m[12], -50.0f);
  EXPECT_EQ(frame.view.m[13], -30.0f);
  // Zoom 2 halves the world area shown; the position lives in the view, not here.
  TvMatrix4 projection{};
  // The scale is 2 * zoom / size, so zoom 2 on 320 pixels gives 4 / 320. The y scale is negative
  // because world y grows downwards.
  projection.m[0] = 4.0f / 320;
  projection.m[5] = -4.0f / 180;
  projection.m[10] = -1;
  projection.m[15] = 1;
  EXPECT_EQ(frame.projection, projection);
}

TEST_F(CameraScene, ACameraThatCannotBeInvertedSeesEverythingUnmoved) {
  const TvEntityId eye = cameraAt(40, 40, 1);
  // A zero x scale makes the matrix singular, so the view falls back to the identity instead of
  // moving by -40.
  world().transforms[eye.index].sx = 0;
  EXPECT_EQ(tickAndRender().view, tvIdentity());
}

TEST_F(CameraScene, ShakeMovesTheViewByAtMostItsFadingAmplitude) {
  const TvEntityId eye = cameraAt(0, 0, 1);
  engine.update(TvInputData{}, nullptr);
  TvCameraData& camera = world().cameras[eye];
  camera.shakeFramesTotal = 10;
  camera.shakeFramesLeft = 5;
  camera.shakeIntensity = 4;
  camera.shakeSeed = 0;
  // From seed 0 the generator's next two states are 0x3C6EF35F and 0x47502932.
  TvMatrix4 view = engine.mainCameraViewMatrix(world());
  // The amplitude is 4 * 5 / 10 = 2. The upper 16 bits of the first state are 0x3C6E = 15470,
  // which maps to about -0.53 within -1..1 and so to a shift of about -1.06.
  EXPECT_FLOAT_EQ(view.m[12], 2 * (15470.0f / 32768 - 1));
  EXPECT_FLOAT_EQ(view.m[13], 2 * (18256.0f / 32768 - 1));
  for (std::uint32_t seed = 1; seed < 2000; seed += 7) {
    // The unsigned product wraps, which spreads the small loop values over the whole 32-bit range.
    camera.shakeSeed = seed * 2654435761u;
    view = engine.mainCameraViewMatrix(world());
    EXPECT_LE(std::fabs(view.m[12]), 2.0f) << seed;
    EXPECT_LE(std::fabs(view.m[13]), 2.0f) << seed;
  }
  camera.shakeFramesLeft = 0;
  EXPECT_EQ(engine.mainCameraViewMatrix(world()), tvIdentity());
}

TEST_F(CameraScene, TheOverlayMapsViewSpaceToScreenPixels) {
  // Without a camera the overlay projection is the identity.
  EXPECT_EQ(tv_main_camera_overlay_projection_matrix(world(), {320, 180}), tvIdentity());
  cameraAt(0, 0, 2);
  const TvMatrix4 overlay = tv_main_camera_overlay_projection_matrix(world(), {320, 180});
  const TvPoint origin = tvTransformPoint(overlay, 0, 0);
  const TvPoint right = tvTransformPoint(overlay, 10, 0);
  // View space has its origin at the screen centre, 160, 90, and at zoom 2 ten units to the right
  // become 20 pixels.
  EXPECT_EQ(origin.x, 160.0f);
  EXPECT_EQ(origin.y, 90.0f);
  EXPECT_EQ(right.x, 180.0f);
  EXPECT_EQ(right.y, 90.0f);
}

TEST_F(CameraScene, ChildrenTakeTheirParentsRotationScaleAndPosition) {
  const TvEntityId parent = spawnAt(0, 100, 0);
  world().transforms[parent.index] = {100, 0, 2, 2, 90};
  const TvEntityId child = spawnAt(0, 10, 0);
  ASSERT_EQ(world().setParent(child, parent), TvParentOutcome::Done);
  engine.update(TvInputData{}, nullptr);
  // The child's offset of 10 is scaled to 20 and turned by 90 degrees onto the y axis, then moved
  // by the parent to 100, 20. worldPosition must reach the same point as the matrix.
  const TvPoint p = tvTransformPoint(EngineInternals::transformRes(engine).matrices[child.index], 0, 0);
  float x = 0;
  float y = 0;
  world().worldPosition(child, &x, &y);
  EXPECT_NEAR(p.x, 100.0f, 1e-4);
  EXPECT_NEAR(p.y, 20.0f, 1e-4);
  EXPECT_NEAR(p.x, x, 1e-4);
  EXPECT_NEAR(p.y, y, 1e-4);
}

}  // namespace
