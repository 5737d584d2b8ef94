// Captures and render effects as the session keeps them: requests only while an
// engine exists, answers dropped when late or empty, pictures made opaque, covers
// fitted into 512 x 512 by box averages, and effects tried live apart from the
// project's saved ones, saved at two decimals.
#include <gtest/gtest.h>

#include "editor/base/heap_json.h"
#include "editor/picture/png_codec.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using tvu::game::Session;
using tvu_project_test::setText;

struct Decoded {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;
};

Decoded decode(const std::vector<uint8_t>* png) {
  Decoded out;
  tvu::pixel::Pixels pixels;
  if (png != nullptr && tvu::pixel::decodePng(png->data(), png->size(), &pixels, &out.width, &out.height)) {
    out.pixels = *pixels;
  }
  return out;
}

class SessionCaptures : public ::testing::Test {
 protected:
  void run() {
    setText(session, "main.py", "def update():\n  pass\n");
    session.run(0);
    ASSERT_EQ(session.state, tvu::game::kRunning);
  }
  // A width x height capture whose every alpha byte is 0.
  static std::vector<uint8_t> capture(uint32_t width, uint32_t height, uint8_t red) {
    std::vector<uint8_t> rgba(size_t{width} * height * 4, 0);
    for (size_t i = 0; i < rgba.size(); i += 4) rgba[i] = red;
    return rgba;
  }

  Session session;
};

TEST_F(SessionCaptures, NothingIsWantedWithoutAnEngine) {
  session.captureId = 5;
  uint32_t scale = 9;
  EXPECT_EQ(session.captureWanted(&scale), 0u);
  EXPECT_EQ(scale, 0u);
  session.takeScreenshot();
  EXPECT_EQ(session.captureKind, 0u);
}

TEST_F(SessionCaptures, AScreenshotIsOpaqueAndLateOrEmptyAnswersKeepNothing) {
  run();
  session.takeScreenshot();
  uint32_t scale = 0;
  const uint32_t id = session.captureWanted(&scale);
  ASSERT_NE(id, 0u);
  EXPECT_EQ(scale, 3u);
  const std::vector<uint8_t> rgba = capture(4, 2, 200);
  session.captureDone(id + 1, rgba.data(), 4, 2, 16);  // not the one wanted
  EXPECT_EQ(session.captureWanted(nullptr), id);

  session.captureDone(id, rgba.data(), 4, 0, 16);  // empty: clears the request, keeps nothing
  EXPECT_EQ(session.captureWanted(nullptr), 0u);
  EXPECT_EQ(session.screenshotCount, 0u);
  EXPECT_TRUE(session.screenshotPng.empty());

  session.takeScreenshot();
  const uint32_t generation = session.generation;
  // Rows 20 bytes apart: the fifth pixel of each row is padding.
  std::vector<uint8_t> padded = capture(5, 2, 200);
  session.captureDone(session.captureWanted(nullptr), padded.data(), 4, 2, 20);
  EXPECT_EQ(session.screenshotCount, 1u);
  EXPECT_EQ(session.generation, generation + 1);
  EXPECT_EQ(session.screenshotWidth, 4u);
  const Decoded png = decode(&session.screenshotPng);
  EXPECT_EQ(png.width, 4);
  EXPECT_EQ(png.height, 2);
  for (uint32_t pixel : session.screenshotPixels) EXPECT_EQ(pixel, 0xC80000FFu);
  EXPECT_EQ(png.pixels, session.screenshotPixels);
}

TEST_F(SessionCaptures, CoversAreFittedIntoFiveHundredAndTwelveBoxAveraged) {
  struct Case {
    uint32_t width, height, coverWidth, coverHeight;
  };
  for (const Case& c : {Case{1280, 720, 512, 288}, Case{300, 900, 170, 512}, Case{320, 180, 320, 180},
                        Case{1024, 1024, 512, 512}}) {
    // A checkerboard of black and white pixels: halved boxes average to 128 (127.5 rounded up).
    std::vector<uint32_t> pixels(size_t{c.width} * c.height);
    for (uint32_t y = 0; y < c.height; ++y) {
      for (uint32_t x = 0; x < c.width; ++x) pixels[size_t{y} * c.width + x] = (x + y) % 2 ? 0xFFFFFFFFu : 0x000000FFu;
    }
    ASSERT_TRUE(session.setCoverPixels(pixels.data(), c.width, c.height));
    const Decoded cover = decode(session.file("cover.png"));
    EXPECT_EQ(cover.width, static_cast<int32_t>(c.coverWidth)) << c.width << "x" << c.height;
    EXPECT_EQ(cover.height, static_cast<int32_t>(c.coverHeight)) << c.width << "x" << c.height;
    if (c.width == 1024) {
      for (uint32_t pixel : cover.pixels) ASSERT_EQ(pixel, 0x808080FFu);
    }
  }
  EXPECT_FALSE(session.setCoverPixels(nullptr, 4, 4));
  const std::vector<uint8_t> junk = {1, 2, 3};
  EXPECT_FALSE(session.setCover(junk.data(), junk.size()));
}

TEST_F(SessionCaptures, AScreenshotAskedWhileACoverIsPendingComesFirst) {
  run();
  while (session.frame < tvu::game::kAutoCoverFrame) session.advance();
  uint32_t scale = 0;
  const uint32_t cover = session.captureWanted(&scale);
  ASSERT_NE(cover, 0u);
  EXPECT_EQ(scale, 1u);
  EXPECT_EQ(session.autoCoverFrame, 0u);

  session.takeScreenshot();
  const uint32_t screenshot = session.captureWanted(&scale);
  EXPECT_NE(screenshot, cover);
  EXPECT_EQ(scale, 3u);
  const std::vector<uint8_t> big = capture(960, 540, 255);
  session.captureDone(cover, big.data(), 960, 540, 0);  // the cover's answer is late now
  EXPECT_EQ(session.file("cover.png"), nullptr);
  session.captureDone(screenshot, big.data(), 960, 540, 0);
  EXPECT_EQ(session.screenshotCount, 1u);

  session.advance();  // the cover is asked for again at once
  const uint32_t again = session.captureWanted(&scale);
  ASSERT_NE(again, 0u);
  EXPECT_EQ(scale, 1u);
  const std::vector<uint8_t> small = capture(320, 180, 255);
  session.captureDone(again, small.data(), 320, 180, 0);
  const Decoded saved = decode(session.file("cover.png"));
  EXPECT_EQ(saved.width, 320);
  for (uint32_t pixel : saved.pixels) ASSERT_EQ(pixel & 0xFF, 0xFFu);

  // A project with a cover is not asked for another.
  session.run(0);
  EXPECT_EQ(session.autoCoverFrame, 0u);
}

double savedIntensity(const Session& session, const char* effect) {
  const std::vector<uint8_t>* text = session.file("settings.tavloproj");
  tvu::sound::Json json;
  if (text == nullptr || !tvu::sound::parseJson(reinterpret_cast<const char*>(text->data()), text->size(), json)) {
    return -1;
  }
  const tvu::sound::Json* render = json.get("render");
  const tvu::sound::Json* entry = render != nullptr ? render->get(effect) : nullptr;
  return entry != nullptr ? entry->num("intensity", -1) : -1;
}

TEST_F(SessionCaptures, EffectsSavedAtTwoDecimalsAndTriedLiveApart) {
  setText(session, "settings.tavloproj", "{\"title\": \"Moon\"}");
  TvRenderFX fx;
  fx.bloom = {1, {}, 0.456f};
  fx.vignette = {0, {}, 0.125f};
  session.saveRenderFXAsDefault(fx);
  EXPECT_EQ(savedIntensity(session, "bloom"), 0.46);
  EXPECT_EQ(savedIntensity(session, "vignette"), 0.13);
  EXPECT_EQ(savedIntensity(session, "curvature"), 0.5);
  const std::string text = tvu_project_test::textOf(session.file("settings.tavloproj"));
  EXPECT_NE(text.find("\"Moon\""), std::string::npos);
  const TvRenderFX project = session.projectRenderFX();
  EXPECT_EQ(project.bloom.enabled, 1);
  EXPECT_FLOAT_EQ(project.bloom.intensity, 0.46f);

  // While stopped, trying effects leaves the saved ones alone.
  TvRenderFX tried;
  tried.scanlines = {1, {}, 0.8f};
  session.setLiveRenderFX(tried);
  EXPECT_EQ(session.liveRenderFX(), tried);
  EXPECT_EQ(session.projectRenderFX(), project);

  // Defaults carry no "render" at all.
  session.saveRenderFXAsDefault(TvRenderFX{});
  EXPECT_EQ(tvu_project_test::textOf(session.file("settings.tavloproj")).find("render"), std::string::npos);

  // A settings file that does not read is not replaced.
  setText(session, "settings.tavloproj", "{broken");
  session.saveRenderFXAsDefault(fx);
  EXPECT_EQ(tvu_project_test::textOf(session.file("settings.tavloproj")), "{broken");
}

}  // namespace
