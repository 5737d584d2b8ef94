// The kit's painter for what the shell draws over a window (kept out of the
// window headers, which X11's headers share a translation unit with).
#pragma once

#include "editor/kit/kit_painter.h"
#include "editor/kit/theme.h"
#include "shells/linux/app/window/overlay_frame.h"

namespace tavlo_app {

// The theme the person chose (the desktop does not say: dark, as the views take it).
const tvu::Theme& personTheme();
// The kit's painter over an overlay frame's commands, with the person's theme.
tvu::kit::Painter overlayPainter(OverlayFrame& overlay, const TVUPlatform& platform);

}  // namespace tavlo_app
