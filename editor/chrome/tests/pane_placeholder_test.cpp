// The placeholder of a pane without a view, with the window's pane names and
// glyphs registered.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "editor/chrome/glyphs.h"
#include "editor/kit/theme.h"
#include "editor/kit/view_factory.h"

namespace tvu {
namespace {

// Builds a placeholder through the view factory after registering the window's services, then
// reads the single layer of its first frame, where the glyph's commands come first and the name's
// text last. The glyph's command count is measured by drawing the same glyph into a separate
// buffer, so the expected totals follow its drawing. The cases cover position and inks, the
// smallest pane that still draws, the touch size, and a kind without a row.
constexpr uint32_t kPreviewPane = 11;

// The commands the Preview pane's glyph takes.
uint32_t previewGlyphCommands() {
  CommandBuffer buffer;
  buffer.init(nullptr);
  drawGlyph(buffer, Glyph::Screen, 0, 0, 28, 0xFF);
  const uint32_t count = buffer.count;
  buffer.destroy();
  return count;
}

std::unique_ptr<View> placeholder(uint32_t paneKind, float width, float height) {
  registerChromeServices();
  std::unique_ptr<View> view(createPanePlaceholder(paneKind));
  // View kinds for panes start at 208, so Preview, pane 11, becomes view kind 219.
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
  ASSERT_EQ(layer.command_count, previewGlyphCommands() + 1);
  const Theme& theme = storedLightTheme();

  // The Screen glyph opens with its outline over units 2..16 by 3..15 of the 18-unit grid.
  const TVUCommand& glyph = layer.commands[0];
  EXPECT_EQ(glyph.kind, TVU_CMD_RECT);
  EXPECT_EQ(glyph.flags, TVU_RECT_OUTLINE);
  EXPECT_EQ(glyph.color, theme.textTertiary);
  const float unit = 28.0f / 18;
  EXPECT_FLOAT_EQ((glyph.x0 + glyph.x1) / 2, 150);
  // The block of 46 in a height of 200 starts at 77, so the 28-unit glyph is centred at 77 + 14 =
  // 91. The name's band starts at 77 + 28 + 8 = 113, and its text is placed 8 below that, at 121.
  EXPECT_FLOAT_EQ((glyph.y0 + glyph.y1) / 2, 91);
  EXPECT_FLOAT_EQ(glyph.x1 - glyph.x0, 14 * unit);
  EXPECT_FLOAT_EQ(glyph.y1 - glyph.y0, 12 * unit);
  EXPECT_FLOAT_EQ(glyph.radius, 2 * unit);

  const TVUCommand& name = layer.commands[layer.command_count - 1];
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
  const Case cases[] = {{60, 54, previewGlyphCommands() + 1}, {59, 200, 0}, {300, 53, 0}};
  // 46 + 8 = 54 is the least height and 60 the least width; one point less of either leaves the
  // layer in place but empty.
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
  // Touch draws the glyph at 32 instead of 28, so the outline's width grows from about 21.8 to
  // 24.9.
  EXPECT_FLOAT_EQ(glyph.x1 - glyph.x0, 14 * 32.0f / 18);

  std::unique_ptr<View> unknown = placeholder(40, 300, 200);
  EXPECT_STREQ(unknown->accessName(), "");
  EXPECT_EQ(unknown->buildFrame(1)->layers[0].command_count, 0u);  // no glyph, no name
}

}  // namespace
}  // namespace tvu
