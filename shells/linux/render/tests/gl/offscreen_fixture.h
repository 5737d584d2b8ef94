// A renderer on an offscreen OpenGL context (EGL surfaceless on Mesa): the tests of
// what frames look like. A test without a context fails with the reason.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/gpu/driver_pin.h"
#include "platform/gpu/offscreen_context.h"
#include "shells/linux/render/renderer.h"
#include "shells/linux/render/tests/frame_fixture.h"

// Colours the pixel tests draw with, and the pixels they read back.
inline constexpr std::uint32_t kWhite = 0xFFFFFFFF;
inline constexpr tavlo_render_test::Rgba kBluePixel = {0, 0, 255, 255};
inline constexpr tavlo_render_test::Rgba kRedPixel = {255, 0, 0, 255};

class OffscreenRender : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    std::string error;
    context = tavlo_gpu::OffscreenContext::create(error);
    ASSERT_NE(context, nullptr) << "no offscreen OpenGL context: " << error;
    tavlo_gpu::pinDriverLibraries();
    renderer = tavlo_render::Renderer::create(context->device(), 1.0, nullptr, error);
    ASSERT_NE(renderer, nullptr) << error;
  }

  void TearDown() override {
    renderer.reset();
    context.reset();
  }

  std::unique_ptr<tavlo_gpu::OffscreenContext> context;
  std::unique_ptr<tavlo_render::Renderer> renderer;
};
