// SDL2 windows sharing one OpenGL 3.3 core context.
#include "platform/gpu/window_system.h"

#include <SDL2/SDL.h>

#include "platform/gpu/gl_device.h"

namespace tavlo_gpu {
namespace {

// Opens SDL windows that all draw through one OpenGL context, which is created on a tiny hidden
// holder window so that it depends on no visible one. Creation goes step by step, storing each
// result in the new object, so a failure part-way is undone by the destructor. Each window keeps a
// reference to the system that opened it and borrows its context, so the system has to outlive its
// windows. To draw a frame, make the window current, render at the size that call reports, then
// present.
constexpr int kWindowContextMajor = 3;
constexpr int kWindowContextMinor = 3;
constexpr int kHolderSize = 1;

// SDL reads these attributes when it creates a window or a context, so create() calls this before
// the holder exists. They stay in force afterwards, which gives later windows a pixel format that
// suits the same context.
void requestContextAttributes() {
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kWindowContextMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kWindowContextMinor);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);
  SDL_GL_SetAttribute(SDL_GL_FRAMEBUFFER_SRGB_CAPABLE, 0);
}

}  // namespace

std::unique_ptr<WindowSystem> WindowSystem::create(std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display: ") + SDL_GetError();
    return nullptr;
  }
  // From here on, returning null destroys this half-built object, and its destructor undoes just
  // the steps that were reached. A failed video start returns earlier, so it has nothing to quit.
  std::unique_ptr<WindowSystem> made(new WindowSystem());
  requestContextAttributes();
  SDL_Window* holder = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kHolderSize,
                                        kHolderSize, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (holder == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  made->holder_ = holder;
  SDL_GLContext context = SDL_GL_CreateContext(holder);
  if (context == nullptr) {
    error = "no OpenGL 3.3 device";
    return nullptr;
  }
  made->context_ = context;
  // SDL_GL_CreateContext has left the new context current on the holder, so the device is made
  // with a context in place.
  made->device_ = makeGlDevice(error);
  if (made->device_ == nullptr) return nullptr;
  return made;
}

WindowSystem::~WindowSystem() {
  if (context_ != nullptr) {
    // GL objects can only be freed with their context current, so the device goes first, then the
    // context, then the window it was made on.
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(holder_), static_cast<SDL_GLContext>(context_));
    device_.reset();
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  }
  if (holder_ != nullptr) SDL_DestroyWindow(static_cast<SDL_Window*>(holder_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool WindowSystem::makeCurrent() {
  return SDL_GL_MakeCurrent(static_cast<SDL_Window*>(holder_), static_cast<SDL_GLContext>(context_)) == 0;
}

std::unique_ptr<GpuWindow> WindowSystem::openWindow(const std::string& title, int width, int height,
                                                    std::string& error) {
  return openWindow(title, width, height, WindowOptions{}, error);
}

std::unique_ptr<GpuWindow> WindowSystem::openWindow(const std::string& title, int width, int height,
                                                    const WindowOptions& options, std::string& error) {
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (options.borderless) flags |= SDL_WINDOW_BORDERLESS;
  // Since -1 is the marker for centring, it cannot be asked for as a real coordinate; -2 or any
  // other value passes through as given.
  const int x = options.x == WindowOptions::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : options.x;
  const int y = options.y == WindowOptions::kCentred ? static_cast<int>(SDL_WINDOWPOS_CENTERED) : options.y;
  SDL_Window* window = SDL_CreateWindow(title.c_str(), x, y, width, height, flags);
  if (window == nullptr) {
    error = std::string("no window: ") + SDL_GetError();
    return nullptr;
  }
  if (options.minimumWidth > 0 || options.minimumHeight > 0) {
    SDL_SetWindowMinimumSize(window, options.minimumWidth, options.minimumHeight);
  }
  if (options.modalFor != nullptr) {
    SDL_SetWindowModalFor(window, static_cast<SDL_Window*>(options.modalFor->handle()));
  }
  return std::unique_ptr<GpuWindow>(new GpuWindow(*this, window));
}

GpuWindow::~GpuWindow() {
  auto* window = static_cast<SDL_Window*>(window_);
  // If the context is current on this window, it moves to the holder first, so it is never left
  // bound to a destroyed window.
  if (SDL_GL_GetCurrentWindow() == window) {
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(system_.holder_), static_cast<SDL_GLContext>(system_.context_));
  }
  SDL_DestroyWindow(window);
}

bool GpuWindow::makeCurrent(int& width, int& height) {
  auto* window = static_cast<SDL_Window*>(window_);
  // On this failure width and height keep whatever the caller had in them.
  if (SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(system_.context_)) != 0) return false;
  if (!intervalSet_) {
    // Frames are paced by the main loop's tick, never by a wait inside the swap.
    SDL_GL_SetSwapInterval(0);
    intervalSet_ = true;
  }
  // This size is in pixels, not screen units: an 800 by 600 window on a display scaled by two
  // reports 1600 by 1200. A zero side returns false, although the context has already moved to
  // this window.
  SDL_GL_GetDrawableSize(window, &width, &height);
  return width > 0 && height > 0;
}

std::uint32_t GpuWindow::id() const { return SDL_GetWindowID(static_cast<SDL_Window*>(window_)); }

void GpuWindow::present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace tavlo_gpu
