// A stand-in project window drawn as the application draws it: the window
// root's frame and every shown pane's, by the renderer on an offscreen GPU
// context, written as a PNG file.
#pragma once

#include <memory>
#include <string>

#include "shells/linux/app/mcp/stand_in_window.h"

namespace tavlo_gpu {
class OffscreenContext;
}

namespace tavlo_mcp_serve {

class WindowPictures {
 public:
  WindowPictures();
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // Draws the window now into the file; false with the reason in `error`.
  bool draw(tavlo_mcp::StandInWindow& window, double now, const std::string& path, std::string& error);

 private:
  std::unique_ptr<tavlo_gpu::OffscreenContext> context_;
};

}  // namespace tavlo_mcp_serve
