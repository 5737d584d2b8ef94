// A test with the player's window on the shared Xvfb: SDL on X11, the 800 x 600
// window with its OpenGL context, the entry points resolved, and a scene built
// with the Engine over the test host.
#pragma once

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "platform/gpu/driver_pin.h"
#include "shells/desktop/gl_functions.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/renderer.h"
#include "shells/desktop/sdl_startup.h"
#include "test-support/display/xvfb_display.h"
#include "test-support/test_paths.h"


class PlayerDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string display = xvfbDisplay(TAVLO_XVFB_STATE);
    ASSERT_FALSE(display.empty()) << "no Xvfb display in " << TAVLO_XVFB_STATE;
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    SdlSubsystems subsystems;
    std::string message;
    ASSERT_TRUE(startSdl(subsystems, message)) << message;
    sdlStarted_ = true;
    ASSERT_EQ(std::string(SDL_GetCurrentVideoDriver()), "x11");
    ASSERT_TRUE(openPlayerWindow(window, message)) << message;
    tavlo_gpu::pinDriverLibraries();
    ASSERT_TRUE(loadGLFunctions(gl, [](const char* name) { return SDL_GL_GetProcAddress(name); }));
  }

  void TearDown() override {
    closePlayerWindow(window);
    if (sdlStarted_) SDL_Quit();
  }

  PlayerWindow window;
  GlFunctions gl;

 private:
  bool sdlStarted_ = false;
};

// A running Engine over the test host, whose World the test fills with shapes.
struct EngineScene {
  EngineScene() {
    engine.setScriptRuntime(&runtime);
    engine.start();
  }

  // A filled rectangle at (x, y) of w x h scene pixels.
  void rect(float x, float y, float w, float h, float r, float g, float b, float a = 1) {
    const TvEntityId id = engine.world.spawn(0);
    engine.world.transforms[id.index] = {x, y, 1, 1, 0};
    TvShapeData& shape = engine.world.shapes[id.index];
    shape.kind = kTvShapeRect;
    shape.width = w;
    shape.height = h;
    shape.fillR = r;
    shape.fillG = g;
    shape.fillB = b;
    shape.fillA = a;
  }

  // One tick, then the frame record.
  TvRenderFrame frame() {
    engine.update(TvInputData{}, nullptr);
    return engine.render();
  }

  TestDelegate delegate;
  FakeScriptRuntime runtime;
  Engine engine{&delegate};
};

// The window with the renderer made at a 320 x 180 scene, and GL textures by
// engine handle: the test host's white texture (handle 0) is opaque white.
class PlayerRendererDisplay : public PlayerDisplay {
 protected:
  void SetUp() override {
    PlayerDisplay::SetUp();
    if (HasFatalFailure()) return;
    renderer = std::make_unique<Renderer>(gl);
    testing::internal::CaptureStdout();
    renderer->create({320, 180});
    createOutput = testing::internal::GetCapturedStdout();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    glTextures[0] = uploadTexture(white, 1, 1);
  }

  void TearDown() override {
    if (renderer) renderer->destroy();
    for (const auto& [handle, texture] : glTextures) deleteTexture(texture);
    PlayerDisplay::TearDown();
  }

  GlTextureLookup textures() {
    return [this](std::uint32_t handle) { return glTextures.at(handle); };
  }

  std::unique_ptr<Renderer> renderer;
  std::string createOutput;  // what making the renderer wrote
  std::map<std::uint32_t, GLuint> glTextures;
};
