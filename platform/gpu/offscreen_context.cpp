// EGL surfaceless on Mesa: a display from the surfaceless platform, a desktop OpenGL
// 3.3 core context made current without a surface.
#include "platform/gpu/offscreen_context.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include "platform/gpu/gl_device.h"

namespace tavlo_gpu {
namespace {

// Sets up a windowless context in a fixed order: display, desktop OpenGL, config, context, making
// it current, then the device. Once the display is initialised, the half-made object owns it, so a
// later early return lets the destructor undo just the steps that were done. The device comes last
// because it is made for whichever context is current.
constexpr EGLint kContextMajor = 3;
constexpr EGLint kContextMinor = 3;

}  // namespace

std::unique_ptr<OffscreenContext> OffscreenContext::create(std::string& error) {
  const char* extensions = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  // A null answer, given where client extensions cannot be queried without a display, becomes an
  // empty list, so the search fails with a reason.
  const std::string clientExtensions = extensions != nullptr ? extensions : "";
  if (clientExtensions.find("EGL_MESA_platform_surfaceless") == std::string::npos) {
    error = "no EGL surfaceless platform";
    return nullptr;
  }
  const EGLDisplay display = eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  EGLint major = 0;
  EGLint minor = 0;
  if (display == EGL_NO_DISPLAY || eglInitialize(display, &major, &minor) != EGL_TRUE) {
    error = "no EGL display";
    return nullptr;
  }
  // The constructor is private, which std::make_unique could not reach.
  std::unique_ptr<OffscreenContext> made(new OffscreenContext());
  made->display_ = display;
  if (eglBindAPI(EGL_OPENGL_API) != EGL_TRUE) {
    error = "no desktop OpenGL through EGL";
    return nullptr;
  }
  // Without a surface type EGL asks for window configs, which a display without windows cannot
  // offer.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint configs = 0;
  eglChooseConfig(display, configAttributes, &config, 1, &configs);
  const EGLint contextAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, kContextMajor,
                                      EGL_CONTEXT_MINOR_VERSION, kContextMinor,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_NONE};
  // When nothing matched, `configs` is still 0 and the context is asked for without a config.
  const EGLContext context =
      eglCreateContext(display, configs > 0 ? config : EGL_NO_CONFIG_KHR, EGL_NO_CONTEXT, contextAttributes);
  if (context == EGL_NO_CONTEXT) {
    error = "no OpenGL 3.3 device";
    return nullptr;
  }
  made->context_ = context;
  if (!made->makeCurrent()) {
    error = "the OpenGL context cannot be made current";
    return nullptr;
  }
  made->device_ = makeGlDevice(error);
  if (made->device_ == nullptr) return nullptr;
  return made;
}

OffscreenContext::~OffscreenContext() {
  if (display_ == nullptr) return;
  if (context_ != nullptr) {
    // Another context may have become current since; the device's GL objects must be freed in
    // their own, and before it is destroyed.
    makeCurrent();
    device_.reset();
    // A context that is still current would only be marked for destruction, so it is released
    // first.
    eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    eglDestroyContext(display_, context_);
  }
  eglTerminate(display_);
}

bool OffscreenContext::makeCurrent() {
  return eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context_) == EGL_TRUE;
}

}  // namespace tavlo_gpu
