// The main camera's view, projection and overlay projection.
#include "engine/camera_matrices.h"

#include "engine/camera_shake.h"
#include "engine/matrix4.h"
#include "engine/world.h"

namespace {

constexpr int kShakeHighBits = 16;
constexpr float kShakeUnit = 1.0f / 32768.0f;  // 2 to the -15th: the high 16 bits span [0, 2)

// A generator state as an offset in [-1, 1).
float shakeUnit(std::uint32_t state) { return static_cast<float>(state >> kShakeHighBits) * kShakeUnit - 1.0f; }

}  // namespace

const TvCameraData* tvMainCamera(const World& world, TvEntityId* entity) {
  // Cameras are keyed by entity, which orders by index first.
  if (world.cameras.empty()) return nullptr;
  const auto first = world.cameras.begin();
  if (entity) *entity = first->first;
  return &first->second;
}

TvMatrix4 tv_main_camera_view_matrix(const World& world, const EntityTransformRes& transformRes) {
  TvEntityId entity;
  const TvCameraData* camera = tvMainCamera(world, &entity);
  if (!camera) return tvIdentity();
  // A camera whose matrix was never built (no tick yet) sits at the origin.
  const TvMatrix4 cameraMatrix =
      entity.index < transformRes.matrices.size() ? transformRes.matrices[entity.index] : tvIdentity();
  const TvMatrix4 inverse = tvInverse(cameraMatrix);
  if (camera->shakeFramesLeft == 0 || camera->shakeFramesTotal == 0) return inverse;
  const float amplitude = static_cast<float>(camera->shakeFramesLeft) /
                          static_cast<float>(camera->shakeFramesTotal) * camera->shakeIntensity;
  // The offsets come from the next two steps of the shake's generator.
  const std::uint32_t r1 = tvNextShakeState(camera->shakeSeed);
  const std::uint32_t r2 = tvNextShakeState(r1);
  return tvMultiply(tvTranslation(amplitude * shakeUnit(r1), amplitude * shakeUnit(r2), 0), inverse);
}

TvMatrix4 tvMainCameraProjection(const World& world, TvVector2i screen) {
  TvMatrix4 m{};
  const TvCameraData* camera = tvMainCamera(world);
  if (!camera) {
    m.m[0] = 2.0f / static_cast<float>(screen.x);
    m.m[5] = -2.0f / static_cast<float>(screen.y);
    m.m[10] = -1;
    m.m[12] = -1;
    m.m[13] = 1;
    m.m[15] = 1;
    return m;
  }
  const float halfWidth = static_cast<float>(screen.x) / (2.0f * camera->zoom);
  const float halfHeight = static_cast<float>(screen.y) / (2.0f * camera->zoom);
  m.m[0] = 1.0f / halfWidth;
  m.m[5] = -1.0f / halfHeight;
  m.m[10] = -1;
  m.m[15] = 1;
  return m;
}

TvMatrix4 tv_main_camera_overlay_projection_matrix(const World& world, TvVector2i screenSize) {
  const TvCameraData* camera = tvMainCamera(world);
  if (!camera) return tvIdentity();
  const float halfWidth = static_cast<float>(screenSize.x) / 2.0f;
  const float halfHeight = static_cast<float>(screenSize.y) / 2.0f;
  return tvMultiply(tvTranslation(halfWidth, halfHeight, 0), tvScaling(camera->zoom, camera->zoom, 1));
}
