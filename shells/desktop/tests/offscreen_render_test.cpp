// Drawing without a display: SDL's offscreen driver over Mesa, as a run with
// --ticks and --screenshot uses when there is no X server.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <string>

#include "engine/engine.h"
#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"
#include "platform/gpu/driver_pin.h"
#include "shells/desktop/frame_readback.h"
#include "shells/desktop/gl_textures.h"
#include "shells/desktop/main_loop.h"
#include "shells/desktop/renderer.h"
#include "shells/desktop/sdl_startup.h"

namespace {

// Draws one frame through the desktop path and reads its pixels back. SDL, the window and the GL
// functions come up first, then the renderer and an engine holding one red rectangle as large as
// the scene. The engine's frame goes to the renderer, and the back buffer is sampled at the centre
// and in a corner. GL objects belong to the window's context, so the texture and the renderer are
// released before the window closes.
TEST(OffscreenRender, TheFrameIsReadBackWithoutADisplay) {
  // SDL picks its video driver when video starts, so this has to come before startSdl.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  SdlSubsystems subsystems;
  std::string message;
  ASSERT_TRUE(startSdl(subsystems, message)) << message;
  PlayerWindow window;
  ASSERT_TRUE(openPlayerWindow(window, message)) << message;
  tavlo_gpu::pinDriverLibraries();
  GlFunctions gl;
  ASSERT_TRUE(loadGLFunctions(gl, [](const char* name) { return SDL_GL_GetProcAddress(name); }));
  Renderer renderer(gl);
  renderer.create({320, 180});
  const std::uint8_t white[4] = {255, 255, 255, 255};
  const GLuint whiteTexture = uploadTexture(white, 1, 1);

  TestDelegate delegate;
  FakeScriptRuntime runtime;
  Engine engine(&delegate);
  engine.setScriptRuntime(&runtime);
  engine.start();
  const TvEntityId id = engine.world.spawn(0);
  engine.world.transforms[id.index] = {0, 0, 1, 1, 0};
  TvShapeData& shape = engine.world.shapes[id.index];
  shape.kind = kTvShapeRect;
  shape.width = 320;
  shape.height = 180;
  shape.fillR = shape.fillA = 1;
  engine.update(TvInputData{}, nullptr);
  const TvRenderFrame frame = engine.render();

  const TvVector2i size = drawableSize(window.window);
  EXPECT_EQ(size, (TvVector2i{800, 600}));
  renderer.renderFrame(&frame, size, [&](std::uint32_t) { return whiteTexture; });
  const std::vector<std::uint8_t> pixels = readBackBuffer(size);
  ASSERT_EQ(pixels.size(), 800u * 600 * 3);
  // Row 300, column 400, with 800 pixels to a row and three bytes to a pixel.
  const std::size_t centre = (300 * 800 + 400) * 3;
  EXPECT_EQ(pixels[centre], 255);
  EXPECT_EQ(pixels[centre + 1], 0);
  // The first pixel lies in the margin around the scene, so it must not show the rectangle's 255.
  EXPECT_EQ(pixels[0], 13);

  deleteTexture(whiteTexture);
  renderer.destroy();
  closePlayerWindow(window);
  SDL_Quit();
  unsetenv("SDL_VIDEODRIVER");
}

}  // namespace
