// Drawing a stand-in window into a PNG file through the host session's composition.
#include "tools/tavlo-mcp-serve/window_picture.h"

#include <cerrno>
#include <vector>

#include "editor/capi/tvu_autosave.h"
#include "editor/picture/png_codec.h"
#include "platform/files/write_failure.h"
#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_mcp_serve {
namespace {

// Points drawn as one pixel each: the picture is the window at its own size.
constexpr double kPictureScale = 1.0;

}  // namespace

// Both are defaulted here because the header only declares OffscreenContext, and the unique_ptr
// needs the complete type to destroy it.
WindowPictures::WindowPictures() = default;
WindowPictures::~WindowPictures() = default;

bool WindowPictures::draw(tavlo_mcp::StandInWindow& window, double now, const std::string& path,
                          std::string& error) {
  // The context is made at the first draw and kept for later ones. If that fails it stays null, so
  // the next draw tries again.
  if (context_ == nullptr) {
    context_ = tavlo_gpu::OffscreenContext::create(error);
    if (context_ == nullptr) return false;
    tavlo_gpu::pinDriverLibraries();
  }
  tavlo_host::HostSession& session = window.session();
  // The session keeps a plain pointer to a device this object's context owns, so it must not draw
  // with it once this object is gone. The scale is set only when the device changes; a second draw
  // of the same window skips both.
  if (session.device != &context_->device()) {
    session.device = &context_->device();
    session.setScale(kPictureScale);
  }
  const auto composite = session.compose(now, 0);
  if (!composite) {
    error = "the window has no frame to draw";
    return false;
  }
  const auto picture = tavlo_render::Renderer::pixels(composite->parts, tavlo_mcp::kStandInWidth,
                                                      tavlo_mcp::kStandInHeight, kPictureScale);
  if (!picture) {
    error = "the renderer could not draw the window";
    return false;
  }
  std::vector<uint32_t> words(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height));
  for (size_t i = 0; i < words.size(); ++i) {
    const uint8_t* p = &picture->bytes[i * 4];
    // Red goes into the top byte and alpha into the lowest, whatever the machine's byte order: the
    // bytes 12 34 56 FF (hex) become 0x123456FF.
    words[i] = uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
  }
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), picture->width, picture->height);
  // An empty PNG skips the write, so without this the message could name an error left by an
  // earlier call.
  errno = 0;
  if (png.empty() || !tvu_write_file_atomic(path.c_str(), png.data(), static_cast<uint32_t>(png.size()))) {
    error = tavlo_files::cannotWriteText(path, errno);
    return false;
  }
  return true;
}

}  // namespace tavlo_mcp_serve
