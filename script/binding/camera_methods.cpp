// Methods on an entity's camera: shake it, or flash a colour over the view, for a
// number of ticks that the engine counts down.

#include <string>

#include "engine/saturating.h"
#include "script/binding/call_arguments.h"
#include "script/binding/engine_host.h"
#include "script/binding/entity_handles.h"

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

}  // namespace

EngineHost::MethodAnswer EngineHost::call_camera_method(NativeRef ref, std::string_view name, const NativeArgs& args,
                                                        Value* out, std::string* error) {
  const TvEntityId id = engine_entity(component_entity(ref));
  const auto found = world_.isAlive(id) ? world_.cameras.find(id) : world_.cameras.end();
  if (found == world_.cameras.end()) {
    *error = "entity has no camera";
    return MethodAnswer::failed;
  }
  TvCameraData& camera = found->second;
  *out = Value{};
  if (name == "shake") {
    const Value* amount = argument(args, 0);
    camera.shakeIntensity = amount ? to_float32(amount->as_number()) : 0.0f;
    camera.shakeFramesLeft = camera.shakeFramesTotal = frames_from(args);
    camera.shakeSeed = kShakeSeed;
    return MethodAnswer::done;
  }
  if (name == "flash") {
    const Value* color = argument(args, 0);
    if (!color || !color_from(*color, &camera.flashR, &camera.flashG, &camera.flashB, &camera.flashA)) {
      camera.flashR = camera.flashG = camera.flashB = camera.flashA = 1.0f;
    }
    camera.flashFramesLeft = camera.flashFramesTotal = frames_from(args);
    return MethodAnswer::done;
  }
  return MethodAnswer::not_mine;
}

}  // namespace tavlo_script
