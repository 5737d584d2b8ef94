// Methods on an entity's camera: shake it, or flash a colour over the view, for a
// number of ticks that the engine counts down.

#include <string>

#include "engine/saturating.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/method_table.h"

namespace tavlo_script {

namespace {

constexpr std::uint32_t kDefaultFrames = 10;
// Every shake starts its random offsets from the same state, so runs repeat.
constexpr std::uint32_t kShakeSeed = 0x2545F491u;

// The tick count of shake(amount, frames) and flash(color, frames): a negative
// count gives none rather than wrapping to billions.
std::uint32_t frames_from(const NativeArgs& args) {
  const Value* frames = argument(args, 1);
  return frames ? tvToUint32(frames->as_number()) : kDefaultFrames;
}

// What every camera method works on: the entity's camera and the call.
struct CameraCall {
  const EngineHost& host;
  TvCameraData& camera;
  const NativeArgs& args;
};

bool camera_shake(CameraCall& call) {
  TvCameraData& camera = call.camera;
  const Value* amount = argument(call.args, 0);
  camera.shakeIntensity = amount ? to_float32(amount->as_number()) : 0.0f;
  camera.shakeFramesLeft = camera.shakeFramesTotal = frames_from(call.args);
  camera.shakeSeed = kShakeSeed;
  return true;
}

bool camera_flash(CameraCall& call) {
  TvCameraData& camera = call.camera;
  const Value* color = argument(call.args, 0);
  if (!color || !call.host.color_from(*color, &camera.flashR, &camera.flashG, &camera.flashB, &camera.flashA)) {
    camera.flashR = camera.flashG = camera.flashB = camera.flashA = 1.0f;
  }
  camera.flashFramesLeft = camera.flashFramesTotal = frames_from(call.args);
  return true;
}

constexpr NamedNative<bool (*)(CameraCall&)> kCameraMethods[] = {
    {"shake", camera_shake},
    {"flash", camera_flash},
};

}  // namespace

MethodAnswer call_camera_method(EngineHost& host, NativeRef ref, std::string_view name, const NativeArgs& args,
                                Value* out, std::string* error) {
  return run_component_method(host.world(), ref, host.world().cameras, "camera", kCameraMethods, name, out, error,
                              [&](TvCameraData& camera) {
                                return CameraCall{host, camera, args};
                              });
}

}  // namespace tavlo_script
