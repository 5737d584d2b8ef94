// The host's captures through one game painter on an offscreen context of the process.
#include "shells/linux/render/host_capture.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <optional>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "shells/linux/render/game_painter.h"

namespace tavlo_render {
namespace {

// The context and its painter, made on the first capture. A host captures every
// few display frames, and the painter keeps the last picture's scene and textures,
// so both last as long as the process.
struct CapturePainter {
  std::unique_ptr<tavlo_gpu::OffscreenContext> context;  // none on the shell's context
  std::function<bool()> makeCurrent;
  std::unique_ptr<GamePainter> painter;
  std::string failure;  // why there is none; not tried again
};

// The shell's context, when it registered one before the painter was made.
struct SharedContext {
  tavlo_gpu::Device* device = nullptr;
  std::function<bool()> makeCurrent;
};

SharedContext& sharedContext() {
  static SharedContext shared;
  return shared;
}

CapturePainter& capturePainter() {
  // Never destroyed: the driver is pinned for the process's life, and tearing the
  // context down while the process exits would race the driver's own exit steps.
  static CapturePainter* const made = [] {
    auto* out = new CapturePainter();
    std::string reason;
    tavlo_gpu::Device* device = sharedContext().device;
    if (device != nullptr) {
      out->makeCurrent = sharedContext().makeCurrent;
    } else {
      out->context = tavlo_gpu::OffscreenContext::create(reason);
      if (out->context == nullptr) {
        out->failure = "Cannot open an OpenGL context: " + reason;
        return out;
      }
      tavlo_gpu::pinDriverLibraries();
      device = &out->context->device();
      out->makeCurrent = [context = out->context.get()] { return context->makeCurrent(); };
    }
    if (out->makeCurrent && !out->makeCurrent()) {
      out->failure = "Cannot make the OpenGL context current";
      return out;
    }
    out->painter = GamePainter::create(*device, reason);
    if (out->painter == nullptr) out->failure = "Cannot make the game painter: " + reason;
    return out;
  }();
  return *made;
}

}  // namespace

void registerCaptureContext(tavlo_gpu::Device* device, std::function<bool()> makeCurrent) {
  sharedContext() = SharedContext{device, std::move(makeCurrent)};
}

bool capturePainterReady(std::string* why) {
  const CapturePainter& host = capturePainter();
  if (host.painter == nullptr && why != nullptr) *why = host.failure;
  return host.painter != nullptr;
}

bool captureGameFrame(const TVUGameFrame& frame, std::uint32_t scale, const GameTextureSource& textures,
                      GameFrameCapture* out, std::string* message) {
  CapturePainter& host = capturePainter();
  if (host.painter == nullptr) {
    *message = host.failure;
    return false;
  }
  if (host.makeCurrent && !host.makeCurrent()) {
    *message = "Cannot make the OpenGL context current";
    return false;
  }
  const GameRenderer::TextureSource source =
      [&textures](std::uint32_t id) -> std::optional<TVUGameTexture> {
    const TVUGameTexture* texture = textures ? textures(id) : nullptr;
    if (texture == nullptr) return std::nullopt;
    return *texture;
  };
  const int drawnScale = static_cast<int>(std::min<std::uint32_t>(scale, std::numeric_limits<int>::max()));
  std::optional<Picture> picture = host.painter->capture(frame, source, drawnScale);
  if (!picture) {
    *message = "Cannot capture a picture of that size";
    return false;
  }
  out->width = static_cast<std::uint32_t>(picture->width);
  out->height = static_cast<std::uint32_t>(picture->height);
  out->rgba = std::move(picture->bytes);
  return true;
}

}  // namespace tavlo_render
