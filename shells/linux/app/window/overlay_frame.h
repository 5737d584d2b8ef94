// A frame the shell draws itself over a window's composite (its popup menus and
// text fields): one volatile layer of the kit's draw commands, in the window's
// points, handed to a renderer of its own as one more part.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/kit/command_buffer.h"

namespace tavlo_app {

class OverlayFrame {
 public:
  // `layerId` keeps the renderer's layers of two overlays apart.
  explicit OverlayFrame(std::uint32_t layerId);
  ~OverlayFrame();
  OverlayFrame(const OverlayFrame&) = delete;
  OverlayFrame& operator=(const OverlayFrame&) = delete;

  // Starts a new frame of the window's size; the commands drawn after it are its.
  tvu::CommandBuffer& begin(float width, float height);
  // The frame of the commands drawn since `begin`, valid until the next `begin`.
  const TVUFrame& frame();

  // Nothing of the frame is drawn outside this rectangle (the whole window when unset).
  void clipTo(float x, float y, float width, float height);
  tvu::CommandBuffer& commands() { return commands_; }

 private:
  tvu::CommandBuffer commands_{};
  TVULayer layer_{};
  TVUFrame frame_{};
  std::uint32_t layerId_;
  float clip_[4] = {0, 0, -1, -1};  // x, y, width, height; a negative width: the whole frame
};

}  // namespace tavlo_app
