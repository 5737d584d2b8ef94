// Core frames made by hand for the renderer's tests: commands, layers that own them,
// and a frame over the layers, with a helper to read one pixel of a picture.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_render_test {

inline TVUCommand rect(float x0, float y0, float x1, float y1, std::uint32_t color, float radius = 0,
                       std::uint8_t flags = 0) {
  TVUCommand command{};
  command.kind = TVU_CMD_RECT;
  command.flags = flags;
  command.color = color;
  command.x0 = x0;
  command.y0 = y0;
  command.x1 = x1;
  command.y1 = y1;
  command.radius = radius;
  return command;
}

inline TVUCommand line(float x0, float y0, float x1, float y1, float width, std::uint32_t color) {
  TVUCommand command = rect(x0, y0, x1, y1, color, width);
  command.kind = TVU_CMD_LINE;
  return command;
}

inline TVUCommand picture(std::uint32_t id, float x0, float y0, float x1, float y1,
                          std::uint32_t tint = 0xFFFFFFFF) {
  TVUCommand command = rect(x0, y0, x1, y1, tint);
  command.kind = TVU_CMD_PIXELS;
  command.text_offset = id;
  return command;
}

// A text command of `length` bytes at `offset` in its layer's pool, baseline y0.
inline TVUCommand text(std::uint32_t offset, std::uint32_t length, std::uint16_t font, float size, float x0, float y0,
                       std::uint32_t color, std::uint8_t flags = 0, float cutX = 0) {
  TVUCommand command = rect(x0, y0, cutX, y0, color, size, flags);
  command.kind = TVU_CMD_TEXT;
  command.font = font;
  command.text_offset = offset;
  command.text_length = length;
  return command;
}

// A frame of width x height points whose layers keep their commands alive.
class FrameFixture {
 public:
  FrameFixture(float width, float height, std::uint32_t background) {
    frame.width = width;
    frame.height = height;
    frame.background = background;
  }

  // Adds a layer clipped to the whole frame; the reference stays valid.
  TVULayer& layer(std::uint32_t id, std::vector<TVUCommand> commands, std::uint32_t flags = 0) {
    commandLists_.push_back(std::move(commands));
    TVULayer added{};
    added.id = id;
    added.generation = 1;
    added.flags = flags;
    added.command_count = static_cast<std::uint32_t>(commandLists_.back().size());
    added.commands = commandLists_.back().data();
    added.clip_w = frame.width;
    added.clip_h = frame.height;
    layers_.push_back(added);
    refresh();
    return layers_.back();
  }

  // Adds a layer whose text pool is `pool`.
  TVULayer& textLayer(std::uint32_t id, std::string pool, std::vector<TVUCommand> commands) {
    pools_.push_back(std::move(pool));
    TVULayer& added = layer(id, std::move(commands));
    added.text = pools_.back().data();
    added.text_length = static_cast<std::uint32_t>(pools_.back().size());
    refresh();
    return added;
  }

  const TVUFrame& get() {
    refresh();
    return frame;
  }

  TVUFrame frame{};

 private:
  void refresh() {
    layerArray_.assign(layers_.begin(), layers_.end());
    frame.layers = layerArray_.empty() ? nullptr : layerArray_.data();
    frame.layer_count = static_cast<std::uint32_t>(layerArray_.size());
  }

  std::deque<std::vector<TVUCommand>> commandLists_;
  std::deque<std::string> pools_;
  std::deque<TVULayer> layers_;
  std::vector<TVULayer> layerArray_;
};

using Rgba = std::array<int, 4>;

inline Rgba pixelAt(const tavlo_render::Picture& picture, int x, int y) {
  const std::size_t at = (static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.width) + x) * 4;
  return {picture.bytes[at], picture.bytes[at + 1], picture.bytes[at + 2], picture.bytes[at + 3]};
}

}  // namespace tavlo_render_test
