/*
 * Writes a pane's chosen export to a temporary file and hands it to an X drag, which a repeating
 * timer on the loop drives until the drop ends.
 */
#include "shells/linux/app/program/export_drag.h"

#include <memory>

#include "shells/linux/app/window/xdnd_drag.h"
#include "shells/linux/host/host_sprite_export.h"

namespace tavlo_program {

bool dragExportOut(tavlo_host::MainLoop& loop, SDL_Window* window, TVUViewHandle* view) {
  const auto chosen = tavlo_host::HostSpriteExport::chosen(view);
  if (!chosen.has_value()) return false;
  const auto file = tavlo_host::HostSpriteExport::temporaryFile(chosen->bytes, chosen->name);
  return file.has_value() && dragFileOut(loop, window, *file);
}

bool dragFileOut(tavlo_host::MainLoop& loop, SDL_Window* window, const std::string& file) {
  struct Running {
    std::unique_ptr<tavlo_app::XdndDrag> drag;
    tavlo_host::MainLoop::TimerId timer = 0;
  };
  // The callback cancels its own timer, whose id is known only once every() has returned, so drag
  // and id share a struct that the callback keeps alive.
  auto running = std::make_shared<Running>();
  running->drag = tavlo_app::XdndDrag::start(window, file);
  if (running->drag == nullptr) return false;
  running->timer = loop.every(kExportDragPoll, [&loop, running] {
    if (running->drag != nullptr && !running->drag->poll()) {
      running->drag.reset();
      loop.cancel(running->timer);
    }
  });
  return true;
}

}  // namespace tavlo_program
