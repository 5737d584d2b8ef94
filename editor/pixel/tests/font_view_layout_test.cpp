// The font view's layout and frame: the panel's width, the try-out rows the
// room allows, the glyph grid's cell and zoom, the panel's sections for each
// kind of font, the line of code, the caption, the retained layers and the
// pictures handed out by id.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/pixel/tests/font_view_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::font {
namespace {

using pixel::testing::layerCommands;
using pixel::testing::layerTexts;
using testing::atlasPng;
using testing::atPixel;
using testing::fontJson;
using testing::targetNamed;

using testing::kGlyphs;

bool hasItem(const FontView& v, const std::string& text) {
  return std::any_of(v.textItems.begin(), v.textItems.end(), [&](const auto& item) { return item.text == text; });
}

// The side panel's texts joined by blanks, so wrapped paragraphs read whole.
std::string sideText(const FontView& v) {
  std::string joined;
  for (const auto& i : v.textItems) {
    if (i.side) joined += i.text + " ";
  }
  return joined;
}

const FontView::TextItem* item(const FontView& v, const std::string& text) {
  for (const auto& i : v.textItems) {
    if (i.text == text) return &i;
  }
  return nullptr;
}

TEST(FontViewLayout, ThePanelNarrowsWithTheView) {
  struct Case {
    float width;
    bool touch;
    float panel;
  };
  for (const Case c : {Case{500, false, 210}, Case{900, false, 264}, Case{560, false, 235}, Case{700, true, 300},
                       Case{600, true, 252}}) {
    testing::ViewBox box = testing::fontView(c.width, 600, c.touch);
    box.view->build(0);
    EXPECT_EQ(box.view->width - box.view->split, c.panel) << c.width;
    EXPECT_EQ(box.view->canvasArea[2], box.view->split) << c.width;
  }
}

TEST(FontViewLayout, EmbeddedInThePaneItHasNoBar) {
  testing::ViewBox box = testing::fontView();
  box.view->build(0);
  ASSERT_NE(targetNamed(*box.view, "pane.kind"), nullptr);
  const float withBar = targetNamed(*box.view, "font.try")->y0;
  box.view->inPane = 1;
  const TVUFrame* frame = box.view->buildFrame(0);
  EXPECT_EQ(targetNamed(*box.view, "pane.kind"), nullptr);
  EXPECT_EQ(targetNamed(*box.view, "font.try")->y0, withBar - kit::sizes(kit::Density::Regular).barHeight);
  EXPECT_FALSE(pixel::testing::hasLayer(*frame, pixel::kLayerBar));
  EXPECT_TRUE(pixel::testing::hasLayer(*frame, kLayerSide));
}

TEST(FontViewLayout, TheRoomBelowTheTryStripDecidesTheRows) {
  testing::ViewBox box = testing::fontView(800, 600);
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs, 16, 10), atlasPng(16)));
  box.view->build(0);
  const float top = box.view->tryArea[1];
  struct Case {
    float room;
    int rows;
  };
  for (const Case c : {Case{40, 1}, Case{80, 2}, Case{120, 3}}) {
    box.view->setSize(800, top + c.room / 0.4f);
    box.view->build(0);
    ASSERT_EQ(box.view->tryArea[1], top);
    const FontView& v = *box.view;
    const int shown = static_cast<int>(std::count_if(v.previewRows, v.previewRows + 3, [](float r) { return r >= 0; }));
    EXPECT_EQ(shown, c.rows) << c.room;
    EXPECT_EQ(v.previewRows[0], top + 8);
    if (c.rows > 1) {
      EXPECT_EQ(v.previewRows[1], top + 8 + 10 + 6);
    }
  }
}

TEST(FontViewLayout, TheGridCellFollowsTheLargestGlyph) {
  std::map<uint32_t, GlyphInfo> few = {{65, {0, 0, 10, 30, 0, 0, 11}}, {66, {12, 0, 4, 4, 0, 0, 5}}};
  testing::ViewBox box = testing::fontView(800, 900);
  ASSERT_TRUE(testing::load(box, fontJson(few, 64), atlasPng(64)));
  box.view->build(0);
  EXPECT_EQ(box.view->gridCell, 32);
  EXPECT_EQ(box.view->gridZoom, 2);
  const Target* a = targetNamed(*box.view, "font.glyph.65");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->x1 - a->x0, 64);
  EXPECT_EQ(std::string(box.view->targets.text(a->label)), "A");
  EXPECT_EQ(a->flags, kTargetSelected | kTargetChecked | kTargetTogglePresses);
  EXPECT_EQ(targetNamed(*box.view, "font.glyph.66")->flags, kTargetTogglePresses);

  // Enough glyphs that two-point cells would pass 35 % of the height below the grid.
  std::map<uint32_t, GlyphInfo> many = few;
  for (uint32_t c = 67; c < 127; ++c) many[c] = {0, 40, 3, 3, 0, 0, 4};
  ASSERT_TRUE(testing::load(box, fontJson(many, 64), atlasPng(64)));
  box.view->build(0);
  EXPECT_EQ(box.view->gridZoom, 1);
  EXPECT_EQ(box.view->gridCell, 32);
  a = targetNamed(*box.view, "font.glyph.65");
  EXPECT_EQ(a->x1 - a->x0, 32);
}

TEST(FontViewLayout, AHugeGlyphBoxIsCutToTheLargestCellAndTheAtlas) {
  testing::ViewBox box = testing::fontView(800, 600);
  ASSERT_TRUE(testing::load(box, fontJson({{65, {2, 2, 1000000, 3, 0, 0, 4}}}, 16), atlasPng(16, {{3, 3}})));
  box.view->build(0);
  EXPECT_EQ(box.view->gridCell, kMaxGridCell);
  const TVUPixels* grid = box.view->pixels(kPictureGrid);
  ASSERT_NE(grid, nullptr);
  EXPECT_LE(grid->width, static_cast<uint32_t>(kMaxGridCell * box.view->gridColumns));
  EXPECT_EQ(grid->height, static_cast<uint32_t>(kMaxGridCell));
  EXPECT_LE(box.view->fitRect[2], 16);
  // Painting stays inside the atlas.
  FontView& v = *box.view;
  v.event(atPixel(v, TVU_EVENT_PRESS, 15, 3));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 15, 3));
  EXPECT_EQ(v.document.pixel(15, 3), 0xFFFFFFFFu);

  // A box starting far left of the atlas: its pixels' places would not fit a
  // change, so nothing is painted (and nothing else is written on its release).
  ASSERT_TRUE(testing::load(box, fontJson({{65, {-40000, 2, 80000, 3, 0, 0, 4}}}, 16), atlasPng(16, {{3, 3}})));
  v.build(0);
  const std::vector<uint32_t> before = *v.document.state.pixels;
  v.event(atPixel(v, TVU_EVENT_PRESS, 5, 3));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 5, 3));
  EXPECT_EQ(*v.document.state.pixels, before);
  EXPECT_TRUE(v.document.undoStack.empty());
}

TEST(FontViewLayout, ThePanelTellsWhatTheFontIsMadeFrom) {
  testing::ViewBox builtIn = testing::fontView();
  builtIn.view->build(0);
  EXPECT_TRUE(hasItem(*builtIn.view, "Tavlo's font"));
  EXPECT_TRUE(hasItem(*builtIn.view, "Style"));
  EXPECT_TRUE(hasItem(*builtIn.view, "Regular"));

  testing::ViewBox custom = testing::fontView();
  ASSERT_TRUE(testing::load(custom,
                            fontJson(kGlyphs, 16, 10, ",\"sourceType\":\"custom\",\"source\":\"Pixel Sans\""),
                            atlasPng(16)));
  custom.view->build(0);
  EXPECT_FALSE(hasItem(*custom.view, "Style"));
  EXPECT_TRUE(hasItem(*custom.view, "A file: Pixel Sans"));

  testing::ViewBox system = testing::fontView();
  ASSERT_TRUE(testing::load(
      system,
      fontJson(kGlyphs, 16, 10,
               ",\"sourceType\":\"system\",\"source\":\"Menlo\",\"weight\":\"bold\",\"slant\":\"italic\""),
      atlasPng(16)));
  system.view->build(0);
  EXPECT_NE(sideText(*system.view).find("A font on the device that made it: Menlo"), std::string::npos);
  EXPECT_TRUE(hasItem(*system.view, "Bold, Italic"));
}

TEST(FontViewLayout, ControlsThatRemakeTheFontNeedASource) {
  testing::ViewBox box = testing::fontView();
  box.view->build(0);
  for (const char* name : {"font.size", "font.characters.ascii", "font.characters.latin_extended",
                           "font.characters.from_scripts", "font.smooth"}) {
    const Target* t = targetNamed(*box.view, name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_TRUE(t->flags & kTargetDisabled) << name;
  }
  ASSERT_NE(item(*box.view, "Smooth edges"), nullptr);
  EXPECT_TRUE(item(*box.view, "Smooth edges")->faded);
  EXPECT_TRUE(targetNamed(*box.view, "font.characters.ascii")->flags & kTargetChecked);
  EXPECT_FALSE(targetNamed(*box.view, "font.choose")->flags & kTargetDisabled);

  const std::vector<uint8_t> dejavu = testing::readFile(testing::kDejaVuSans);
  ASSERT_TRUE(box.view->importFile("DejaVuSans.ttf", dejavu.data(), dejavu.size()));
  box.view->build(0);
  EXPECT_FALSE(targetNamed(*box.view, "font.size")->flags & kTargetDisabled);
  EXPECT_FALSE(targetNamed(*box.view, "font.smooth")->flags & kTargetDisabled);
  EXPECT_FALSE(targetNamed(*box.view, "font.characters.latin_extended")->flags & kTargetDisabled);
  EXPECT_TRUE(targetNamed(*box.view, "font.characters.ascii")->flags & kTargetDisabled) << "the only set";
  EXPECT_FALSE(item(*box.view, "Smooth edges")->faded);
}

TEST(FontViewLayout, ALongAssetNameSplitsTheLineOfCode) {
  testing::ViewBox box = testing::fontView();
  tvu_view_set_asset_name(&box.handle, "hud");
  box.view->build(0);
  EXPECT_TRUE(hasItem(*box.view, "Text(\"Score: 0\", font=\"hud\")"));
  tvu_view_set_asset_name(&box.handle, "a_rather_long_font_name_for_the_score");
  box.view->build(0);
  EXPECT_TRUE(hasItem(*box.view, "Text(\"Score: 0\", "));
  EXPECT_TRUE(hasItem(*box.view, "  font=\"a_rather_long_font_name_for_the_score\")"));
}

TEST(FontViewFrame, TheAtlasLayerShowsBlackUnderTheAtlasAndVeilsAroundTheGlyph) {
  testing::ViewBox box = testing::fontView();
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16)));
  FontView& v = *box.view;
  const TVUFrame* frame = v.buildFrame(0);
  const std::vector<TVUCommand> atlas = layerCommands(*frame, kLayerAtlas);
  float a[4];
  v.imageRect(a);
  const auto black = std::find_if(atlas.begin(), atlas.end(), [](const TVUCommand& c) {
    return c.kind == TVU_CMD_RECT && c.color == 0x000000FFu;
  });
  ASSERT_NE(black, atlas.end());
  EXPECT_EQ(black->x0, a[0]);
  EXPECT_EQ(black->y1, a[3]);
  const uint32_t veil = (v.theme->ground & ~0xFFu) | 200;
  EXPECT_EQ(std::count_if(atlas.begin(), atlas.end(), [&](const TVUCommand& c) { return c.color == veil; }), 4);
  EXPECT_TRUE(std::any_of(atlas.begin(), atlas.end(), [](const TVUCommand& c) {
    return c.kind == TVU_CMD_PIXELS && c.text_offset == pixel::kPictureMain;
  }));
}

TEST(FontViewFrame, MetricLinesShowFromZoomFour) {
  testing::ViewBox box = testing::fontView();
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16)));
  FontView& v = *box.view;
  const auto accentLines = [&](float zoom) {
    v.zoom = zoom;
    const std::vector<TVUCommand> guides = layerCommands(*v.buildFrame(0), kLayerGuides);
    return std::count_if(guides.begin(), guides.end(), [&](const TVUCommand& c) {
      return c.kind == TVU_CMD_LINE && (c.color | 0xFF) == (v.theme->accent | 0xFF);
    });
  };
  EXPECT_EQ(accentLines(4), 5);
  EXPECT_EQ(accentLines(3), 0);
}

TEST(FontViewFrame, TheBarNoteCountsGlyphsAndKilobytes) {
  testing::ViewBox box = testing::fontView();
  const std::string json = fontJson({{65, {4, 4, 4, 5, 0, 1, 5}}}, 64);
  ASSERT_TRUE(tvu_view_set_font(&box.handle, json.data(), json.size(), nullptr, 0, nullptr, 0, nullptr));
  FontView& v = *box.view;
  const auto note = [&] {
    const std::vector<std::string> texts = layerTexts(*v.buildFrame(0), pixel::kLayerBar);
    return std::find(texts.begin(), texts.end(), v.caption()) != texts.end() ? v.caption() : std::string();
  };
  EXPECT_EQ(note(), "8 px \u00B7 1 glyph \u00B7 64 \u00D7 64 atlas \u00B7 4 KB") << "no PNG yet: 4096 pixels";
  std::vector<uint8_t> png(tvu_view_font_png(&box.handle, nullptr, 0));
  ASSERT_LT(png.size(), 1024u);
  EXPECT_EQ(v.caption(), "8 px \u00B7 1 glyph \u00B7 64 \u00D7 64 atlas \u00B7 1 KB");
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16)));
  EXPECT_EQ(note(), "8 px \u00B7 2 glyphs \u00B7 16 \u00D7 16 atlas \u00B7 1 KB");
}

TEST(FontViewFrame, TheTryAndGridPicturesMoveOnlyWithTheirKeys) {
  testing::ViewBox box = testing::fontView();
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16, {{4, 4}})));
  FontView& v = *box.view;
  v.build(0);
  const uint32_t tryGeneration = v.pixels(kPictureTry)->generation;
  const uint32_t gridGeneration = v.pixels(kPictureGrid)->generation;
  v.build(0);
  EXPECT_EQ(v.pixels(kPictureTry)->generation, tryGeneration);
  EXPECT_EQ(v.pixels(kPictureGrid)->generation, gridGeneration);

  v.fieldEnded("AB", kFieldCancelled);
  EXPECT_EQ(v.pixels(kPictureTry)->generation, tryGeneration) << "a cancelled field keeps the text";
  v.fieldEnded("AB", kFieldReturn);
  EXPECT_EQ(v.tryText, "AB");
  const TVUPixels* tried = v.pixels(kPictureTry);
  EXPECT_EQ(tried->generation, tryGeneration + 1);
  EXPECT_EQ(tried->width, 10u) << "two glyphs advancing 5";
  EXPECT_EQ(v.pixels(kPictureGrid)->generation, gridGeneration);

  // The grid shows each glyph's opaque pixels centred in its cell.
  const TVUPixels* grid = v.pixels(kPictureGrid);
  const uint32_t cell = static_cast<uint32_t>(v.gridCell);
  const uint32_t left = (cell - 4) / 2;
  const uint32_t top = (cell - 5) / 2;
  EXPECT_EQ(grid->rgba[top * grid->width + left], 0xFFFFFFFFu);
  EXPECT_EQ(grid->rgba[top * grid->width + left + 1], 0u);

  v.event(atPixel(v, TVU_EVENT_PRESS, 5, 4));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 5, 4));
  EXPECT_GT(v.pixels(kPictureGrid)->generation, gridGeneration);
  EXPECT_EQ(v.pixels(kPictureGrid)->rgba[top * grid->width + left + 1], 0xFFFFFFFFu);
  EXPECT_EQ(v.pixels(12), nullptr);
}

}  // namespace
}  // namespace tvu::font
