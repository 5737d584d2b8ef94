// Drawing and measuring any World, not only the Engine's own: recorded frames drawn
// again, sprites picked under a point or a rectangle, and the screen quad and matrix
// of one entity, as the editor's time line, preview and inspector ask for them.
#include <algorithm>
#include <cstdint>

#include "engine/camera_matrices.h"
#include "engine/drawn_frame.h"
#include "engine/engine.h"
#include "engine/matrix4.h"
#include "engine/pick_rect.h"

namespace {


// Whether p lies inside or on the edge of the convex quad of these corners, wound
// either way: the cross product of every edge with p has one sign (or is 0).
bool quadHolds(const TvPoint (&corners)[kQuadCorners], TvVector2 p) {
  bool anyNegative = false;
  bool anyPositive = false;
  for (int k = 0; k < kQuadCorners; ++k) {
    const TvPoint& from = corners[k];
    // The modulo joins the last corner back to the first, closing the outline.
    const TvPoint& to = corners[(k + 1) % kQuadCorners];
    // For the square (0,0), (10,0), (10,10), (0,10) and p (5,5) every edge gives 50, so p is
    // inside. For p (15,5) the first edge gives 50 and the second -50; the mixed signs put it
    // outside.
    const float cross = (to.x - from.x) * (p.y - from.y) - (to.y - from.y) * (p.x - from.x);
    anyNegative = anyNegative || cross < 0;
    anyPositive = anyPositive || cross > 0;
  }
  return !(anyNegative && anyPositive);
}

// The local bounding box of a shape, or false for a kind without one.
bool shapeBounds(const TvShapeData& shape, float& x0, float& y0, float& x1, float& y1) {
  int pointCount = 0;
  switch (shape.kind) {
    case kTvShapeRect:
      // The pivot is the local origin: width 20 with pivotX 5 spans x from -5 to 15.
      x0 = -shape.pivotX;
      y0 = -shape.pivotY;
      x1 = shape.width - shape.pivotX;
      y1 = shape.height - shape.pivotY;
      return true;
    case kTvShapeCircle:
      x0 = y0 = -shape.radius;
      x1 = y1 = shape.radius;
      return true;
    case kTvShapeTriangle:
      pointCount = 3;
      break;
    case kTvShapeLine:
      pointCount = 2;
      break;
    case kTvShapePolyline:
      // The count comes from the shape's data, so it is checked before it is used to index points.
      if (shape.pointCount < 1 || shape.pointCount > kTvShapeMaxPoints) return false;
      pointCount = shape.pointCount;
      break;
    default:
      return false;
  }
  // Points are stored as x, y pairs. The box starts at the first point and grows over the rest:
  // (2,5), (8,1), (4,9) give x 2 to 8 and y 1 to 9.
  x0 = x1 = shape.points[0];
  y0 = y1 = shape.points[1];
  for (int k = 1; k < pointCount; ++k) {
    x0 = std::min(x0, shape.points[2 * k]);
    x1 = std::max(x1, shape.points[2 * k]);
    y0 = std::min(y0, shape.points[2 * k + 1]);
    y1 = std::max(y1, shape.points[2 * k + 1]);
  }
  return true;
}

}  // namespace

void Engine::drawnThisFrame(TvDrawnFrame& out) const { tvRecordDrawnFrame(immediateQuads, out); }

// Runs the same steps as render() on any World, but builds the resources first. It overwrites
// layerRes, transformRes, quads and batches, so a frame returned earlier must no longer be read. A
// null drawn leaves just the world's quads.
TvRenderFrame Engine::renderSnapshot(const World& source, const TvDrawnFrame* drawn) {
  buildResources(source);
  startFrame();
  renderWorld(source);
  // Full quads win when both forms are present; compact ones are expanded into snapshotQuads
  // first, and pushImmediate() then copies them into quads.
  if (drawn && !drawn->full.empty()) {
    pushImmediate(drawn->full.data(), drawn->full.size());
  } else if (drawn && !drawn->compact.empty()) {
    tvExpandCompactQuads(drawn->compact, snapshotQuads);
    pushImmediate(snapshotQuads.data(), snapshotQuads.size());
  }
  const TvMatrix4 view = tv_main_camera_view_matrix(source, transformRes);
  const TvMatrix4 projection = mainCameraProjectionMatrix(source, delegate->getConfig().sceneSize);
  return endFrame(view, projection);
}

// Returns the screen quad of a slot's sprite, or else the outline of its shape's bounding box. A
// default quad means the index is out of range or the slot has neither.
TvQuad Engine::entityQuadInSnapshot(const World& source, std::uint32_t index) {
  buildResources(source);
  if (index >= source.capacity) return TvQuad{};
  // The rightmost matrix applies first: local to world, world to camera, then camera to screen.
  const TvMatrix4 m = tvMultiply(
      tvMultiply(tv_main_camera_overlay_projection_matrix(source, delegate->getConfig().sceneSize),
                 tv_main_camera_view_matrix(source, transformRes)),
      tvEntityWorldMatrix(source, index));
  const TvSpriteData& sprite = source.sprites[index];
  // A sprite with an image takes precedence, so a shape in the same slot is not looked at.
  if (sprite.image != 0) return spriteQuad(sprite, delegate->getTextureWithHandle(sprite.image), m);
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // shapes has its own length, so the index is checked against it as well as against capacity.
  if (index < source.shapes.size() && shapeBounds(source.shapes[index], x0, y0, x1, y1)) {
    return outlineQuad(x0, y0, x1, y1, m);
  }
  return TvQuad{};
}

// Returns the sprites under point, in layer order and then depth order, so sprites of later layers
// come later in the list. Entities without a sprite image, such as plain shapes or maps, are never
// picked. The point must be in the same coordinates the overlay projection gives for screen.
std::vector<TvEntityId> Engine::pick(const World& source, TvVector2 point, TvVector2i screen) {
  buildResources(source);
  std::vector<TvEntityId> picked;
  // Projection and view are the same for every entity, so they are multiplied once outside the
  // loops.
  const TvMatrix4 screenMatrix = tvMultiply(tv_main_camera_overlay_projection_matrix(source, screen),
                                            tv_main_camera_view_matrix(source, transformRes));
  for (std::uint8_t number : layerRes.usedLayers) {
    const TvLayerRecord& layer = layerRes.layers[number];
    for (int depth = 0; depth <= layer.maxDepth; ++depth) {
      for (const TvEntityId id : layer.depths[depth].all) {
        const TvSpriteData& sprite = source.sprites[id.index];
        if (sprite.image == 0) continue;
        const TvMatrix4 m = tvMultiply(screenMatrix, transformRes.matrices[id.index]);
        // The local box is the source size placed around the pivot: sourceWidth 16 with pivotX 8
        // spans -8 to 8.
        const float x0 = -sprite.pivotX;
        const float y0 = -sprite.pivotY;
        const float x1 = sprite.sourceWidth - sprite.pivotX;
        const float y1 = sprite.sourceHeight - sprite.pivotY;
        // The corners go round the outline, since quadHolds() treats neighbours in the array as
        // edges; a crossed order would break its sign test.
        const TvPoint corners[kQuadCorners] = {tvTransformPoint(m, x0, y0), tvTransformPoint(m, x1, y0),
                                           tvTransformPoint(m, x1, y1), tvTransformPoint(m, x0, y1)};
        if (quadHolds(corners, point)) picked.push_back(id);
      }
    }
  }
  return picked;
}

// Unlike pick(), this is const and does not rebuild, so layerRes and transformRes must already
// have been built from source.
std::vector<TvEntityId> Engine::pickRect(const World& source, TvVector2 origin, TvVector2 size,
                                         TvVector2i screen) const {
  return tv_pick_rect(source, layerRes, transformRes, origin, size, screen);
}

// Maps the entity's local coordinates to the screen. Only the index of id is used, and one beyond
// the built matrices gives the identity.
TvMatrix4 Engine::entityScreenMatrix(const World& source, TvEntityId id, TvVector2i screen) {
  buildResources(source);
  if (id.index >= transformRes.matrices.size()) return tvIdentity();
  return tvMultiply(tvMultiply(tv_main_camera_overlay_projection_matrix(source, screen),
                               tv_main_camera_view_matrix(source, transformRes)),
                    tvEntityWorldMatrix(source, id.index));
}

TvMatrix4 Engine::mainCameraOverlayProjectionMatrix(const World& source, TvVector2i screen) {
  // Leaves layerRes and transformRes describing source, which later const calls such as pickRect()
  // will then read.
  buildResources(source);
  return tv_main_camera_overlay_projection_matrix(source, screen);
}
