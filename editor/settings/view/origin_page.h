// What the origin section's and the Origin page's files share: a painter to
// measure with while laying out, and the sizes of the diff.
#pragma once

#include "editor/kit/command_buffer.h"
#include "editor/kit/kit_painter.h"

namespace tvu::settings {

class ProjectSettingsView;

// A painter over a scratch buffer, for measuring only.
struct OriginPainter {
  explicit OriginPainter(const ProjectSettingsView& view);
  ~OriginPainter();
  OriginPainter(const OriginPainter&) = delete;
  OriginPainter& operator=(const OriginPainter&) = delete;

  CommandBuffer buffer;
  kit::Painter painter;
};

// Lines shown around each change; the rest fold.
inline constexpr unsigned kDiffContext = 3;
// The diff area is side by side from this width until the person chooses.
inline constexpr float kSideBySideWidth = 620;
// The caption shows only when it starts this far left of the mode control.
inline constexpr float kCaptionRoom = 60;
inline constexpr float kCaptionGap = 10;
inline constexpr float kColumnGap = 12;   // between the two panels
inline constexpr float kNumberPad = 10;   // beside "0000"
inline constexpr float kSignPad = 8;      // beside "+"
inline constexpr float kFootnoteGap = 8;
inline constexpr float kPanelPad = 6;
// Item values of the diff: the outlined panel's tint, and code colours.
inline constexpr uint32_t kTintPanel = 4;
inline constexpr uint32_t kTintAdded = 1;
inline constexpr uint32_t kTintRemoved = 2;
inline constexpr uint32_t kInkText = 0;
inline constexpr uint32_t kInkSuccess = 1;
inline constexpr uint32_t kInkDanger = 2;
// A code colour above 255 carries its own RGB in the top three bytes.
inline constexpr uint32_t kInkOwn = 0xFF;

}  // namespace tvu::settings
