// Reads a view's frame for tests: each layer's id, generation, offset and clip,
// and each command's kind, colour, geometry and text.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace tvu::code::test {

// A copy of one drawing command. It owns its text, so a test can keep it after the frame's own
// buffers are gone.
struct ProbeCommand {
  uint8_t kind;
  uint32_t colour;
  float x0, y0, x1, y1, radius;
  uint16_t font;
  uint8_t flags;
  std::string text;
  uint32_t picture = 0;  // a pixels command's picture id
};

struct ProbeLayer {
  uint32_t id;
  uint32_t generation;
  float offset_x, offset_y;
  // In the order x, y, width, height.
  float clip[4];
  std::vector<ProbeCommand> commands;

  // Returns copies in the layer's drawing order, which lets tests compare runs from first to last.
  std::vector<ProbeCommand> of_kind(uint8_t kind) const {
    std::vector<ProbeCommand> out;
    for (const ProbeCommand& c : commands) {
      if (c.kind == kind) out.push_back(c);
    }
    return out;
  }
  std::vector<std::string> texts() const {
    std::vector<std::string> out;
    for (const ProbeCommand& c : of_kind(TVU_CMD_TEXT)) out.push_back(c.text);
    return out;
  }
};

inline std::vector<ProbeLayer> probe(const TVUFrame& frame) {
  std::vector<ProbeLayer> layers;
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    const TVULayer& l = frame.layers[i];
    // The braces fill the members by position, so their order in ProbeLayer must match this line.
    ProbeLayer p{l.id, l.generation, l.offset_x, l.offset_y, {l.clip_x, l.clip_y, l.clip_w, l.clip_h}, {}};
    for (uint32_t k = 0; k < l.command_count; ++k) {
      const TVUCommand& c = l.commands[k];
      ProbeCommand pc{c.kind, c.color, c.x0, c.y0, c.x1, c.y1, c.radius, c.font, c.flags, {}};
      // Commands share their layer's text buffer; each names a byte offset and a length, and no
      // terminator is relied on.
      if (c.kind == TVU_CMD_TEXT) pc.text.assign(l.text + c.text_offset, c.text_length);
      // A pixels command carries its picture id in the text offset field.
      if (c.kind == TVU_CMD_PIXELS) pc.picture = c.text_offset;
      p.commands.push_back(pc);
    }
    layers.push_back(std::move(p));
  }
  return layers;
}

inline std::vector<uint32_t> layer_ids(const std::vector<ProbeLayer>& layers) {
  std::vector<uint32_t> ids;
  for (const ProbeLayer& l : layers) ids.push_back(l.id);
  return ids;
}

// The layer of the id, or null.
inline const ProbeLayer* find_layer(const std::vector<ProbeLayer>& layers, uint32_t id) {
  // The first layer with the id wins. The pointer goes into the caller's vector and dies when that
  // is reassigned.
  for (const ProbeLayer& l : layers) {
    if (l.id == id) return &l;
  }
  return nullptr;
}

}  // namespace tvu::code::test
