// The placeholder of a pane without a view, with the window's pane names and
// glyph stand-in registered, and the stand-in glyph itself.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/chrome/glyphs.h"
#include "editor/foundation/theme.h"
#include "editor/foundation/view_factory.h"

namespace tvu {
namespace {

constexpr uint32_t kPreviewPane = 11;

std::unique_ptr<View> placeholder(uint32_t paneKind, float width, float height) {
  registerChromeServices();
  std::unique_ptr<View> view(createPanePlaceholder(paneKind));
  view->init(208 + paneKind, nullptr);
  view->setDark(false);
  view->setSize(width, height);
  return view;
}

TEST(PanePlaceholder, GlyphAndNameAreCentredInTheSecondaryInks) {
  std::unique_ptr<View> view = placeholder(kPreviewPane, 300, 200);
  EXPECT_STREQ(view->accessName(), "Preview");
  const TVUFrame* f = view->buildFrame(1);
  ASSERT_EQ(f->layer_count, 1u);
  const TVULayer& layer = f->layers[0];
  EXPECT_EQ(layer.id, 1u);
  EXPECT_EQ(layer.flags, 0u);
  ASSERT_EQ(layer.command_count, 2u);
  const Theme& theme = storedLightTheme();

  // The stand-in glyph: an outlined square over units 2 to 16 of the 18-unit grid.
  const TVUCommand& glyph = layer.commands[0];
  EXPECT_EQ(glyph.kind, TVU_CMD_RECT);
  EXPECT_EQ(glyph.flags, TVU_RECT_OUTLINE);
  EXPECT_EQ(glyph.color, theme.textTertiary);
  const float unit = 28.0f / 18;
  EXPECT_FLOAT_EQ((glyph.x0 + glyph.x1) / 2, 150);
  EXPECT_FLOAT_EQ((glyph.y0 + glyph.y1) / 2, 91);
  EXPECT_FLOAT_EQ(glyph.x1 - glyph.x0, 14 * unit);
  EXPECT_FLOAT_EQ(glyph.radius, 3 * unit);

  const TVUCommand& name = layer.commands[1];
  EXPECT_EQ(name.kind, TVU_CMD_TEXT);
  EXPECT_EQ(std::string(layer.text + name.text_offset, name.text_length), "Preview");
  EXPECT_EQ(name.flags, TVU_TEXT_CENTER);
  EXPECT_EQ(name.x0, 150);
  EXPECT_EQ(name.y0, 121);
  EXPECT_EQ(name.color, theme.textSecondary);
}

TEST(PanePlaceholder, DrawsNothingWhenTheBlockDoesNotFit) {
  struct Case {
    float width;
    float height;
    uint32_t commands;
  };
  // The block is 28 + 8 + 10 high and needs 8 more.
  const Case cases[] = {{60, 54, 2}, {59, 200, 0}, {300, 53, 0}};
  for (const Case& c : cases) {
    std::unique_ptr<View> view = placeholder(kPreviewPane, c.width, c.height);
    const TVUFrame* f = view->buildFrame(1);
    ASSERT_EQ(f->layer_count, 1u);
    EXPECT_EQ(f->layers[0].command_count, c.commands) << c.width << " x " << c.height;
  }
}

TEST(PanePlaceholder, TouchUsesTheLargerGlyphAndKindsWithoutARowAreNameless) {
  std::unique_ptr<View> view = placeholder(kPreviewPane, 300, 200);
  view->setTouch(true);
  const TVUCommand& glyph = view->buildFrame(1)->layers[0].commands[0];
  EXPECT_FLOAT_EQ(glyph.x1 - glyph.x0, 14 * 32.0f / 18);

  std::unique_ptr<View> unknown = placeholder(40, 300, 200);
  EXPECT_STREQ(unknown->accessName(), "");
  EXPECT_EQ(unknown->buildFrame(1)->layers[0].command_count, 0u);  // no glyph, no name
}

TEST(Glyphs, NumbersOutsideTheTableDrawNothing) {
  CommandBuffer buffer;
  buffer.init(nullptr);
  for (uint32_t glyph : {0u, kGlyphCount + 1, 0xFFFFFFFFu}) drawGlyph(buffer, glyph, 10, 10, 18, 0xFF);
  EXPECT_EQ(buffer.count, 0u);
  drawGlyph(buffer, kGlyphCount, 10, 10, 18, 0xFF);
  ASSERT_EQ(buffer.count, 1u);
  EXPECT_EQ(buffer.commands[0].x0, 3);  // unit 2 of a grid drawn one point a unit
  EXPECT_EQ(buffer.commands[0].x1, 17);
  drawGlyph(buffer, 1, 10, 10, 0, 0xFF);
  EXPECT_EQ(buffer.count, 1u);
  buffer.destroy();
}

}  // namespace
}  // namespace tvu
