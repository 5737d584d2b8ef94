// Drawing one editor game picture off screen with the player's renderer.
#include "shells/windows/sdl/game_frame_capture.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <map>

#include "engine/settings_search.h"
#include "platform/gpu/driver_pin.h"
#include "shells/windows/sdl/frame_readback.h"
#include "shells/windows/sdl/gl_textures.h"
#include "shells/windows/sdl/renderer.h"
#include "shells/windows/sdl/sdl_startup.h"

namespace {

// Renders one picture in a hidden window and returns its pixels as RGBA. A capture checks the
// size, makes sure SDL video is up, creates a window and an OpenGL context, draws through the
// player's renderer, reads the pixels back and widens them with an alpha byte. Textures are
// fetched from the caller's source when the renderer asks for them. What was created is taken down
// in reverse order, and `out` is written only when the read-back succeeded.
constexpr std::uint32_t kRgbaBytes = 4;
constexpr std::uint8_t kOpaque = 0xFF;

// The arrays are passed on by casting their pointers, so the record pairs must keep the same
// layout. These checks catch a difference in size, but not two swapped fields of equal size.
static_assert(sizeof(TVUGameQuad) == sizeof(TvQuad));
static_assert(sizeof(TVUGameBatch) == sizeof(TvRenderBatch));

// One number carries both switch and strength: 0.4 gives an enabled effect of 0.4, while 0 or less
// gives a disabled one of 0.
TvRenderEffect effectOf(float amount) {
  TvRenderEffect effect;
  effect.enabled = amount > 0 ? 1 : 0;
  effect.intensity = amount > 0 ? amount : 0;
  return effect;
}

// The engine's render frame the picture was made from, as the player's renderer takes it.
TvRenderFrame renderFrameOf(const TVUGameFrame& frame) {
  TvRenderFrame out{};
  std::memcpy(out.view.m, frame.view, sizeof out.view.m);
  std::memcpy(out.projection.m, frame.projection, sizeof out.projection.m);
  // The batches and quads are not copied, so the caller's frame must stay alive until the drawing
  // is done.
  out.batches = reinterpret_cast<const TvRenderBatch*>(frame.batches);
  // A null array counts as empty whatever its count says, so the renderer is not told to read from
  // it.
  out.batchCount = frame.batches != nullptr ? frame.batch_count : 0;
  out.quads = reinterpret_cast<const TvQuad*>(frame.quads);
  out.quadCount = frame.quads != nullptr ? frame.quad_count : 0;
  // The effects as a whole are switched on here; each one is then decided by its own amount.
  out.fx.enabled = 1;
  out.fx.bloom = effectOf(frame.bloom);
  out.fx.scanlines = effectOf(frame.scanlines);
  out.fx.curvature = effectOf(frame.curvature);
  out.fx.vignette = effectOf(frame.vignette);
  out.fx.aberration = effectOf(frame.aberration);
  std::memcpy(out.flash, frame.flash, sizeof out.flash);
  return out;
}

// SDL's video, brought up for the capture when the host has not, and taken down after.
class VideoScope {
 public:
  bool start(std::string* message) {
    // Video that the host has already started is used as it is. `started_` stays false then, so
    // the destructor leaves it running.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) return true;
    // With a display the hidden window goes there; without one SDL draws off screen.
    const char* driver = SDL_getenv("DISPLAY") != nullptr || SDL_getenv("SDL_VIDEODRIVER") != nullptr
                             ? nullptr
                             : kOffscreenDriver.data();
    if (SDL_VideoInit(driver) != 0) {
      *message = std::string("Cannot initialize SDL video: ") + SDL_GetError();
      return false;
    }
    started_ = true;
    return true;
  }
  ~VideoScope() {
    if (started_) SDL_VideoQuit();
  }

 private:
  bool started_ = false;
};

}  // namespace

bool captureGameFrame(const TVUGameFrame& frame, std::uint32_t scale, const GameTextureSource& textures,
                      GameFrameCapture* out, std::string* message) {
  // Zero sizes and scales are refused, and the upper limits bound the products computed below.
  if (scale < 1 || scale > kMaxCaptureScale || frame.width == 0 || frame.height == 0 ||
      frame.width > static_cast<std::uint32_t>(kMaxSceneSize.x) ||
      frame.height > static_cast<std::uint32_t>(kMaxSceneSize.y)) {
    *message = "Cannot capture a picture of that size";
    return false;
  }
  // Declared before the window and the context, so its destructor runs after both are gone on
  // every way out.
  VideoScope video;
  if (!video.start(message)) return false;
  // Window and output are scaled while the scene keeps its own size: 320 by 180 at scale 2 gives a
  // picture of 640 by 360.
  const int width = static_cast<int>(frame.width * scale);
  const int height = static_cast<int>(frame.height * scale);
  // SDL reads these attributes when it creates the window and the context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kPlayerGlMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kPlayerGlMinor);
  SDL_Window* window = SDL_CreateWindow(kPlayerTitle, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width, height,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (window == nullptr) {
    *message = std::string("Cannot create window: ") + SDL_GetError();
    return false;
  }
  // SDL also makes the new context current, which the loading and drawing below depend on.
  SDL_GLContext context = SDL_GL_CreateContext(window);
  if (context == nullptr) {
    *message = std::string("Cannot create OpenGL context: ") + SDL_GetError();
    SDL_DestroyWindow(window);
    return false;
  }
  tavlo_gpu::pinDriverLibraries();
  GlFunctions gl;
  bool drawn = loadGLFunctions(gl, [](const char* name) { return SDL_GL_GetProcAddress(name); });
  if (drawn) {
    Renderer renderer(gl);
    renderer.create(TvVector2i{static_cast<int32_t>(frame.width), static_cast<int32_t>(frame.height)});
    // Textures uploaded for this one capture, by the caller's id.
    std::map<std::uint32_t, GLuint> uploaded;
    const GlTextureLookup lookup = [&](std::uint32_t id) -> GLuint {
      const auto known = uploaded.find(id);
      if (known != uploaded.end()) return known->second;
      const TVUGameTexture* texture = textures ? textures(id) : nullptr;
      GLuint name = 0;
      if (texture != nullptr && texture->rgba != nullptr && texture->width != 0 && texture->height != 0) {
        name = uploadTexture(texture->rgba, static_cast<int>(texture->width), static_cast<int>(texture->height));
      }
      // A missing or empty texture is remembered as 0 too, so the source is asked once for each id
      // however many batches use it.
      uploaded.emplace(id, name);
      return name;
    };
    const TvRenderFrame drawnFrame = renderFrameOf(frame);
    renderer.renderFrame(&drawnFrame, TvVector2i{width, height}, lookup);
    const std::vector<std::uint8_t> rgb = readBackBuffer(TvVector2i{width, height});
    // A read-back of any other length counts as a failure, which keeps the copy loop inside `rgb`.
    drawn = rgb.size() == static_cast<std::size_t>(width) * height * kScreenshotChannels;
    if (drawn) {
      out->width = static_cast<std::uint32_t>(width);
      out->height = static_cast<std::uint32_t>(height);
      out->rgba.resize(static_cast<std::size_t>(width) * height * kRgbaBytes);
      for (std::size_t i = 0, pixels = static_cast<std::size_t>(width) * height; i < pixels; ++i) {
        // Pixels keep the order of the read-back. Pixel 2 starts at byte 8 of the output, and its
        // alpha is byte 11.
        std::memcpy(&out->rgba[i * kRgbaBytes], &rgb[i * kScreenshotChannels], kScreenshotChannels);
        out->rgba[i * kRgbaBytes + 3] = kOpaque;
      }
    } else {
      *message = "Cannot read the picture back";
    }
    // Textures and renderer are released while the context is still current, because OpenGL calls
    // need it.
    for (const auto& [id, name] : uploaded) {
      if (name != 0) deleteTexture(name);
    }
    renderer.destroy();
  } else {
    *message = "Cannot load the OpenGL functions";
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  return drawn;
}
