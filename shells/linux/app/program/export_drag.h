// A sprite pane's chosen export dragged out of its project window as a file:
// written into a fresh temporary folder, then offered through X drag and drop
// until the drop ends. Without a chosen export, a written file or an X11
// window nothing is dragged (the press was already let go of in the core).
#pragma once

#include <SDL2/SDL_video.h>

#include <string>

#include "editor/capi/tvu_view.h"
#include "shells/linux/host/main_loop.h"

namespace tavlo_program {

// How often a drag in progress hears from the X server.
inline constexpr double kExportDragPoll = 0.01;

// The export of `view` dragged out of `window`; false when nothing could be dragged.
bool dragExportOut(tavlo_host::MainLoop& loop, SDL_Window* window, TVUViewHandle* view);
// A file dragged out of `window`, polled on `loop` until the drop ends (the tests' way in).
bool dragFileOut(tavlo_host::MainLoop& loop, SDL_Window* window, const std::string& file);

}  // namespace tavlo_program
