/*
 * Wraps a buffer of draw commands as a frame with a single layer that a renderer can take. Call
 * begin, then draw and optionally clip, then call frame, which copies the counts and borrows the
 * pointers as they stand at that moment. Commands added after frame are therefore not covered by
 * the counts it returned.
 */
#include "shells/linux/app/window/overlay_frame.h"

#include "shells/linux/app/window/appearance.h"
#include "shells/linux/app/window/overlay_painting.h"

namespace tavlo_app {
OverlayFrame::OverlayFrame(std::uint32_t layerId) : layerId_(layerId) { commands_.init(nullptr); }

OverlayFrame::~OverlayFrame() { commands_.destroy(); }

tvu::CommandBuffer& OverlayFrame::begin(float width, float height) {
  commands_.clear();
  frame_ = TVUFrame{};
  frame_.width = width;
  frame_.height = height;
  // Drops the previous frame's clip, so clipTo must be called after begin. A width of 0 still
  // counts as a clip.
  clip_[2] = -1;
  return commands_;
}

const TVUFrame& OverlayFrame::frame() {
  layer_ = TVULayer{};
  layer_.id = layerId_;
  ++layer_.generation;
  layer_.flags = TVU_LAYER_VOLATILE;
  layer_.command_count = commands_.count;
  layer_.commands = commands_.commands;
  layer_.text = commands_.text.data;
  layer_.text_length = commands_.text.count;
  const bool clipped = clip_[2] >= 0;
  layer_.clip_x = clipped ? clip_[0] : 0;
  layer_.clip_y = clipped ? clip_[1] : 0;
  layer_.clip_w = clipped ? clip_[2] : frame_.width;
  layer_.clip_h = clipped ? clip_[3] : frame_.height;
  frame_.layers = &layer_;
  frame_.layer_count = 1;
  return frame_;
}

void OverlayFrame::clipTo(float x, float y, float width, float height) {
  clip_[0] = x;
  clip_[1] = y;
  clip_[2] = width;
  clip_[3] = height;
}

tvu::kit::Painter overlayPainter(OverlayFrame& overlay, const TVUPlatform& platform) {
  return tvu::kit::painter(overlay.commands(), personTheme(), platform, tvu::kit::Density::Regular);
}

// Looks the theme up on each call, so a painter made after an appearance change gets the new one.
const tvu::Theme& personTheme() { return *tvu::themeFor(windowsDark()); }

}  // namespace tavlo_app
