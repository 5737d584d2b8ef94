// Bitmap fonts load once per run, missing ones included, hand every buffer back,
// and load again after invalidateFont.
#include "engine/tests/render_scene.h"

namespace {

using EngineFonts = RenderScene;

// Checks the engine's font cache through the host's read counters: a font is looked up by its
// interned name, its JSON description and atlas are loaded on first use, and the result is kept,
// good or bad.
TEST_F(EngineFonts, AFontIsReadOnceWithItsAtlas) {
  const std::uint32_t tiny = font("tiny", R"({"65": {"x": 8, "w": 5, "h": 7, "yoff": -7, "advance": 6}})", 12);
  const TvFont& loaded = engine.getFont(tiny);
  // The atlas is the texture named tiny.font, which the host looks up as tiny.font.png.
  EXPECT_EQ(loaded.texture, delegate.getTexture("tiny.font").handle);
  EXPECT_NE(loaded.texture, 0u);
  EXPECT_EQ(loaded.lineHeight, 12);
  ASSERT_EQ(loaded.glyphs.count(65), 1u);
  EXPECT_EQ(loaded.glyphs.at(65).yoff, -7);
  const int reads = delegate.assetReads;
  engine.getFont(tiny);
  EXPECT_EQ(delegate.assetReads, reads);
  EXPECT_EQ(delegate.openAssets, 0);
}

TEST_F(EngineFonts, AMissingFontStaysMissingUntilInvalidated) {
  // The id is interned before any file exists, so the first lookup has to fail.
  const std::uint32_t id = static_cast<std::uint32_t>(runtime.internString("late"));
  EXPECT_EQ(engine.getFont(id).texture, 0u);
  font("late", R"({"65": {"w": 5, "h": 7, "advance": 6}})");
  EXPECT_EQ(engine.getFont(id).texture, 0u);  // the failure is kept
  engine.invalidateFont("late");
  EXPECT_NE(engine.getFont(id).texture, 0u);
  EXPECT_EQ(delegate.openAssets, 0);
}

TEST_F(EngineFonts, AnEmptyDescriptionIsReadAndHandedBackButGivesNoFont) {
  const std::uint32_t id = font("hollow", "{}");
  // The file is emptied, not removed, so the host still hands out a buffer that must be closed.
  delegate.files["hollow.font.json"].clear();
  const int reads = delegate.assetReads;
  EXPECT_EQ(engine.getFont(id).texture, 0u);
  EXPECT_EQ(delegate.assetReads, reads + 1);
  EXPECT_EQ(delegate.openAssets, 0);
}

TEST_F(EngineFonts, TextsWithoutAUsableFontDrawNothing) {
  textAt(0, 0, 0, static_cast<std::uint32_t>(runtime.internString("nowhere")), "A");
  const std::uint32_t tiny = font("tiny", R"({"65": {"w": 5, "h": 7, "advance": 6}})");
  // This font is good, so it is the empty text that gives no quads.
  textAt(0, 0, 0, tiny, "");
  EXPECT_EQ(tickAndRender().quadCount, 0u);
}

}  // namespace
