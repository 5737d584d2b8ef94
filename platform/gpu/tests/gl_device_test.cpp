// The OpenGL device on an offscreen context: what no context gives, top-left
// rectangles, byte textures of odd widths, full-screen strips and indexed triangles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/gl_device.h"
#include "platform/gpu/offscreen_context.h"

namespace {

using tavlo_gpu::Handle;
using tavlo_gpu::PixelRect;

// Draws tiny pictures with the OpenGL device, reads them back and compares single bytes, so the
// expected values can be worked out by hand. The fixture makes a new offscreen context, and with
// it a new device, for each of its tests; the test outside the fixture relies on no context being
// current. The shaders below draw either a strip placed by vertex number alone or triangles that
// carry a colour per vertex.
constexpr const char* kFullScreenVertex = R"(#version 330 core
out vec2 uv;
void main() {
  vec2 corner = vec2((gl_VertexID & 1) != 0 ? 1.0 : 0.0, (gl_VertexID & 2) != 0 ? 1.0 : 0.0);
  uv = corner;
  gl_Position = vec4(corner.x * 2.0 - 1.0, 1.0 - corner.y * 2.0, 0.0, 1.0);
}
)";
// smooth_ is never sampled; it fills unit 0 in the list of sampler names, so that coverage falls
// on unit 1, where neighbouring texels are not blended.
constexpr const char* kCoverageFragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D smooth_;
uniform sampler2D coverage;
out vec4 colour;
void main() { colour = vec4(texture(coverage, uv).r, 0.0, 0.0, 1.0); }
)";
constexpr const char* kVertexColourVertex = R"(#version 330 core
layout(location = 0) in vec4 position;
layout(location = 1) in vec4 tint;
out vec4 vTint;
void main() { vTint = tint; gl_Position = position; }
)";
constexpr const char* kVertexColourFragment = R"(#version 330 core
in vec4 vTint;
out vec4 colour;
void main() { colour = vTint; }
)";

class GlDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the context is made, so that Mesa sees it when the driver starts and compiles the
    // shaders instead of loading them from its disk cache.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::string error;
    context = tavlo_gpu::OffscreenContext::create(error);
    // A fatal failure in SetUp keeps the test body from running, so device() does not follow a
    // null context.
    ASSERT_NE(context, nullptr) << "no offscreen OpenGL context: " << error;
    tavlo_gpu::pinDriverLibraries();
  }
  tavlo_gpu::Device& device() { return context->device(); }

  std::unique_ptr<tavlo_gpu::OffscreenContext> context;
};

// Holds even after fixture tests in the same process, because the destructor of OffscreenContext
// leaves no context current.
TEST(GlDeviceWithoutContext, NoCurrentContextIsNoDevice) {
  std::string error;
  EXPECT_EQ(tavlo_gpu::makeGlDevice(error), nullptr);
  EXPECT_EQ(error, "no OpenGL 3.3 device");
}

TEST_F(GlDevice, ClearsAndScissorsTakeTheTopLeftAsTheirOrigin) {
  EXPECT_FALSE(device().name().empty());
  EXPECT_GE(device().maxTextureSize(), 4096);
  const Handle target = device().createTarget(4, 3);
  ASSERT_NE(target, tavlo_gpu::kNoHandle);
  tavlo_gpu::PassDescription pass{target, 4, 3, true, {0, 1, 0, 1}};
  device().beginPass(pass);
  device().setScissor(PixelRect{0, 0, 1, 1});
  device().endPass();
  // A scissor left by an earlier pass limits neither the next clear nor what a pass keeps.
  pass.clearColor[1] = 0;
  pass.clearColor[2] = 1;
  device().beginPass(pass);
  device().endPass();
  pass.clear = false;
  device().beginPass(pass);
  device().endPass();
  const std::vector<std::uint8_t> kept = device().readPixels(target, 4, 3);
  ASSERT_EQ(kept.size(), 48u);
  // Byte 46 is the blue of pixel (3, 2), the bottom-right corner and outside the earlier 1 x 1
  // scissor. Had that scissor limited the second clear, the pixel would still be green.
  EXPECT_EQ(kept[(2 * 4 + 3) * 4 + 2], 255) << "the whole target was cleared to blue and kept";
  EXPECT_EQ(kept[(2 * 4 + 3) * 4 + 1], 0);

  // A quad over the whole target, scissored to the top-left 2 x 1 pixels.
  std::string error;
  // Two vec4s per vertex, position then tint, match locations 0 and 1 in the vertex shader.
  // Without blending, red replaces the blue outright.
  tavlo_gpu::PipelineDescription fill{"fill", kVertexColourVertex, kVertexColourFragment, {2, false},
                                      tavlo_gpu::Blend::none, "", 0, {}};
  const Handle pipeline = device().createPipeline(fill, error);
  ASSERT_NE(pipeline, tavlo_gpu::kNoHandle) << error;
  const float vertices[] = {-1, -1, 0, 1, 1, 0, 0, 1,  1, -1, 0, 1, 1, 0, 0, 1,
                            -1, 1,  0, 1, 1, 0, 0, 1,  1, 1,  0, 1, 1, 0, 0, 1};
  // Three indices ahead of the quad's, skipped by starting at index 3.
  const std::uint32_t indices[] = {0, 0, 0, 0, 1, 2, 2, 1, 3};
  const Handle vertexBuffer = device().createBuffer(sizeof vertices, vertices);
  const Handle indexBuffer = device().createBuffer(sizeof indices, indices);
  // `pass` still has clear off, so the blue from before survives wherever the scissor holds the
  // quad back.
  device().beginPass(pass);
  device().setPipeline(pipeline);
  device().setScissor(PixelRect{0, 0, 2, 1});
  // Indices 3 to 8 form triangles 0 1 2 and 2 1 3, the whole quad. Reading from index 0 instead
  // would give an empty triangle and the lower-left half, leaving pixel (1, 0) blue.
  device().drawIndexed(vertexBuffer, indexBuffer, 3, 6);
  device().endPass();
  const std::vector<std::uint8_t> pixels = device().readPixels(target, 4, 3);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 4; ++x) {
      // Just (0, 0) and (1, 0) turn red; a scissor counted from the bottom would colour row 2
      // instead.
      const bool red = y == 0 && x < 2;
      EXPECT_EQ(pixels[(y * 4 + x) * 4], red ? 255 : 0) << x << "," << y;
      EXPECT_EQ(pixels[(y * 4 + x) * 4 + 2], red ? 0 : 255) << x << "," << y;
    }
  }
  device().destroyBuffer(vertexBuffer);
  device().destroyBuffer(indexBuffer);
  device().destroyPipeline(pipeline);
  device().destroyTarget(target);
}

TEST_F(GlDevice, ByteTexturesOfOddWidthsUploadRowByRow) {
  constexpr int kWidth = 3;
  constexpr int kHeight = 2;
  const std::uint8_t coverage[kWidth * kHeight] = {10, 20, 30, 40, 50, 60};
  const Handle texture = device().createTexture(tavlo_gpu::TextureFormat::r8, kWidth, kHeight);
  ASSERT_NE(texture, tavlo_gpu::kNoHandle);
  // Rows are 3 bytes long, while OpenGL by default expects each to start on a multiple of 4. Read
  // that way, the second row would begin with 50 instead of 40.
  device().uploadTexture(texture, {0, 0, kWidth, kHeight}, coverage);
  std::string error;
  tavlo_gpu::PipelineDescription sample{"coverage", kFullScreenVertex, kCoverageFragment, {0, false},
                                        tavlo_gpu::Blend::none, "", 0, {"smooth_", "coverage"}};
  const Handle pipeline = device().createPipeline(sample, error);
  ASSERT_NE(pipeline, tavlo_gpu::kNoHandle) << error;
  const Handle target = device().createTarget(kWidth, kHeight);
  device().beginPass({target, kWidth, kHeight, true, {0, 0, 0, 1}});
  device().setPipeline(pipeline);
  device().setTexture(1, texture);  // unit 1 samples by nearest texel
  // Vertices 0 to 3 give uv (0,0), (1,0), (0,1) and (1,1), with v = 0 at the top. Texture and
  // target are equally large, so each pixel centre meets one texel: pixel (1, 0) has uv (0.5,
  // 0.25) and reads 20.
  device().drawFullScreenStrip();
  device().endPass();
  const std::vector<std::uint8_t> pixels = device().readPixels(target, kWidth, kHeight);
  ASSERT_EQ(pixels.size(), static_cast<std::size_t>(kWidth * kHeight * 4));
  for (int i = 0; i < kWidth * kHeight; ++i) EXPECT_EQ(pixels[i * 4], coverage[i]) << "pixel " << i;
}

TEST_F(GlDevice, AShaderThatDoesNotCompileGivesItsLog) {
  std::string error;
  tavlo_gpu::PipelineDescription broken{"broken", "#version 330 core\nvoid main() { nonsense; }\n",
                                        kVertexColourFragment, {0, false}, tavlo_gpu::Blend::none, "", 0, {}};
  EXPECT_EQ(device().createPipeline(broken, error), tavlo_gpu::kNoHandle);
  // The undeclared name has to appear in the message, which shows that the compiler's own log was
  // passed on.
  EXPECT_NE(error.find("nonsense"), std::string::npos) << error;
  // Sizes are tried just past the upper limit and at zero; both must answer no handle.
  EXPECT_EQ(device().createTexture(tavlo_gpu::TextureFormat::rgba8, device().maxTextureSize() + 1, 1),
            tavlo_gpu::kNoHandle);
  EXPECT_EQ(device().createTarget(0, 4), tavlo_gpu::kNoHandle);
}

}  // namespace
