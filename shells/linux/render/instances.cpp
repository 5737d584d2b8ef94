// Instances of rectangles, lines and pixel pictures, and their batches. Text joins
// when the font set and glyph atlas do; until then text commands make nothing.
#include "shells/linux/render/instances.h"

#include <cmath>

namespace tavlo_render {
namespace {

// Draw commands become instances and texture keys, and the keys alone then decide the draw calls.
// buildInstances() fills two parallel lists in command order, so keys[i] belongs to instances[i]
// and both must grow together. makeBatches() relies on this, since its start and count index the
// instances. allFinite() reads an instance as 24 consecutive floats, so Instance has to stay made
// of floats only.
bool allFinite(const Instance& instance) {
  const float* values = &instance.anchors[0];
  for (std::size_t i = 0; i < sizeof(Instance) / sizeof(float); ++i) {
    if (!std::isfinite(values[i])) return false;
  }
  return true;
}

// Value initialisation leaves aux, uv and params[2] at zero; the corners are passed on in the
// command's order, not sorted.
Instance shapeInstance(const TVUCommand& command, float kind, float stroke) {
  Instance instance{};
  instance.anchors[0] = command.t0;
  instance.anchors[1] = command.t1;
  instance.offsets[0] = command.x0;
  instance.offsets[1] = command.x1;
  instance.offsets[2] = command.y0;
  instance.offsets[3] = command.y1;
  colorOf(command.color, instance.color);
  instance.params[0] = kind;
  instance.params[1] = command.radius;
  instance.params[3] = stroke;
  return instance;
}

}  // namespace

// Red is the top byte: 0xFF8000FF gives 1, 0.502, 0, 1.
void colorOf(std::uint32_t rgba, float out[4]) {
  constexpr float kByte = 255.0f;
  out[0] = static_cast<float>((rgba >> 24) & 0xFF) / kByte;
  out[1] = static_cast<float>((rgba >> 16) & 0xFF) / kByte;
  out[2] = static_cast<float>((rgba >> 8) & 0xFF) / kByte;
  out[3] = static_cast<float>(rgba & 0xFF) / kByte;
}

void buildInstances(const TVULayer& layer, std::vector<Instance>& instances, std::vector<std::uint32_t>& keys) {
  instances.clear();
  keys.clear();
  if (layer.commands == nullptr || layer.command_count == 0) return;
  for (std::uint32_t i = 0; i < layer.command_count; ++i) {
    const TVUCommand& command = layer.commands[i];
    Instance instance;
    std::uint32_t key = 0;
    switch (command.kind) {
      case TVU_CMD_RECT:
        instance = shapeInstance(command, kShaderRect, (command.flags & TVU_RECT_OUTLINE) ? kOutlineWidth : 0.0f);
        break;
      case TVU_CMD_LINE:
        instance = shapeInstance(command, kShaderLine, 0.0f);
        break;
      case TVU_CMD_PIXELS:
        instance = shapeInstance(command, kShaderPicture, 0.0f);
        // For pixel commands text_offset carries the picture's id. The added bit keeps id 0 apart
        // from key 0, which means no picture.
        key = kPictureKeyBit | command.text_offset;
        break;
      default:  // text waits for the glyph atlas; images and unknown kinds draw nothing
        continue;
    }
    // Leaving before both pushes drops the instance and its key together.
    if (!allFinite(instance)) continue;
    instances.push_back(instance);
    keys.push_back(key);
  }
}

void makeBatches(const std::vector<std::uint32_t>& keys, std::vector<Batch>& batches) {
  batches.clear();
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const std::uint32_t key = keys[i];
    if (batches.empty()) {
      batches.push_back({0, 1, key});
      continue;
    }
    Batch& open = batches.back();
    // Key 0 fits into any batch, so only two different pictures split one. Keys 0, A, 0, A, B give
    // a batch of 4 with A, then one of 1 starting at 4 with B.
    if (key != 0 && open.texture != 0 && key != open.texture) {
      batches.push_back({static_cast<std::uint32_t>(i), 1, key});
    } else {
      ++open.count;
      // A batch opened without a picture takes the first one it meets; its earlier instances have
      // key 0 and do not mind.
      if (open.texture == 0) open.texture = key;
    }
  }
}

}  // namespace tavlo_render
