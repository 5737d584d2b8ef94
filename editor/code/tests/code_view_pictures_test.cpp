// The preview picture cache: parts of pictures, animation frames, tilemap
// pictures and font samples, their ids and serials, and when a view asks for frames.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/code/tests/asset_project.h"
#include "editor/code/tests/code_view_fixture.h"
#include "editor/prefs/prefs.h"

namespace tvu::code::test {
namespace {

using tvu_code_test::putBytes;
using tvu_code_test::putText;

// A 32 × 24 picture whose pixel (x, y) is 0xXXYY00FF, so a copied region tells where it came from.
std::vector<uint8_t> coordinatePng(int w, int h) {
  std::vector<uint8_t> rgba;
  // Pixels go row by row from the top. A coordinate is stored in one byte, so neither side may
  // exceed 256 or values would repeat.
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) rgba.insert(rgba.end(), {uint8_t(x), uint8_t(y), 0, 255});
  }
  return tavlo_test::writePng(w, h, rgba);
}
// Packs red into the top byte, as the view's pixels are packed: coordinate(24, 16) is 0x181000FF.
uint32_t coordinate(int x, int y) { return (uint32_t(x) << 24) | (uint32_t(y) << 16) | 0xFFu; }

// Gives the view a project on disk whose hero.png tells where each pixel came from. Tests that
// change a file must call step_assets again before the view's index reflects it.
class Pictures : public CodeViewTest {
 protected:
  game::Session session;

  Pictures() {
    // The window's registration elsewhere in this program leaves the font editor's sampler behind.
    setFontSampler(nullptr);
    tvu_code_test::writeAssetProject(session);
    // Written before step_assets, so the index is built from this hero.png.
    putBytes(session, "hero.png", coordinatePng(32, 24));
    view.attachGame(&session);
    view.step_assets();
  }
  ~Pictures() override {
    // Reduced motion and the font sampler are process-wide settings, not part of the view, so they
    // are put back for the tests that follow.
    prefs::setReduceMotion(false);
    setFontSampler(nullptr);
  }
  const assets::Asset& asset(assets::Kind kind, const char* name) {
    const assets::Asset* a = view.assets.find(kind, name);
    EXPECT_NE(a, nullptr) << name;
    return *a;
  }
  // Copies the pixels out, so the result stays valid when the cache is later emptied. An id
  // without a picture gives an empty vector, which is why callers check the size before indexing.
  std::vector<uint32_t> pixelsOf(uint32_t id) {
    const TVUPixels* p = view.pixels(id);
    if (p == nullptr) return {};
    return {p->rgba, p->rgba + size_t(p->width) * p->height};
  }
};

TEST_F(Pictures, ATileIsTheClampedRegionAndKeepsItsSerialUntilTheIndexIsRebuilt) {
  const assets::Asset& hero = asset(assets::Kind::Image, "hero");
  // The region asked for runs to (40, 32), past the 32 × 24 picture, so it is cut to 8 × 8: its
  // first pixel is (24, 16) and its last (31, 23).
  const uint32_t id = view.asset_tile_picture(hero, 24, 16, 16, 16);
  ASSERT_GE(id, CodeView::kFirstPictureId);
  const TVUPixels* p = view.pixels(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->id, id);
  EXPECT_EQ(p->width, 8u);
  EXPECT_EQ(p->height, 8u);
  EXPECT_EQ(p->rgba[0], coordinate(24, 16));
  EXPECT_EQ(p->rgba[8 * 8 - 1], coordinate(31, 23));
  const uint32_t serial = p->generation;

  // Outside the picture, or of no size: no picture, and the failure is cached too.
  EXPECT_EQ(view.asset_tile_picture(hero, 40, 0, 8, 8), 0u);
  EXPECT_EQ(view.asset_tile_picture(hero, 0, 0, 0, 8), 0u);
  // One picture and two failures make three entries. A failure takes up an id as well, yet
  // pixels() gives null for it, as the next line checks with the second id.
  EXPECT_EQ(view.pictures.size(), 3u);
  EXPECT_EQ(view.pixels(CodeView::kFirstPictureId + 1), nullptr);
  EXPECT_EQ(view.pixels(2), nullptr);

  EXPECT_EQ(view.asset_tile_picture(hero, 24, 16, 16, 16), id);
  EXPECT_EQ(view.pixels(id)->generation, serial);

  // Ids start over when the index is rebuilt, so the same id can stand for other pixels. A changed
  // generation is what tells a holder of the id that its copy is out of date.
  putBytes(session, "hero.png", tavlo_test::solidPng(32, 24));
  view.step_assets();
  const uint32_t again = view.asset_tile_picture(hero, 24, 16, 16, 16);
  EXPECT_EQ(again, CodeView::kFirstPictureId) << "a rebuilt index empties the cache";
  EXPECT_NE(view.pixels(again)->generation, serial);
}

TEST_F(Pictures, TheCacheEmptiesRatherThanGrowPast256) {
  const assets::Asset& hero = asset(assets::Kind::Image, "hero");
  // Widths 1 to 32 with heights 1 to 8 make 256 different sizes, so no request is answered from an
  // earlier entry and the cache is exactly full.
  for (int i = 0; i < 256; ++i) view.asset_tile_picture(hero, 0, 0, 1 + i % 32, 1 + i / 32);
  EXPECT_EQ(view.pictures.size(), 256u);
  // Height 20 was not among those sizes, so this is a 257th picture. The cache is emptied first,
  // and the new picture gets the first id.
  EXPECT_EQ(view.asset_tile_picture(hero, 0, 0, 2, 20), CodeView::kFirstPictureId);
  EXPECT_EQ(view.pictures.size(), 1u);
}

TEST_F(Pictures, AnAnimationFrameFollowsTheClockUnlessMotionIsReduced) {
  const assets::Asset& hero = asset(assets::Kind::Image, "hero");
  view.completion_items.push_back(CompletionItem{});
  view.setFocused(true);
  struct Case {
    double time;
    bool reduce;
    int x, y;  // the frame's top left in the picture
  };
  // "run" is tiles 0..3 at 12 fps; the picture is two grid cells wide.
  const Case cases[] = {{0.0, false, 0, 0}, {0.1, false, 16, 0}, {0.34, false, 0, 0}, {0.1, true, 0, 0}};
  for (const Case& c : cases) {
    prefs::setReduceMotion(c.reduce);
    view.step_assets();
    int32_t w = -1, h = -1;
    const uint32_t id = view.asset_frame(hero, "run", &w, &h, c.time);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    const std::vector<uint32_t> px = pixelsOf(id);
    ASSERT_EQ(px.size(), 256u) << c.time;
    EXPECT_EQ(px[0], coordinate(c.x, c.y)) << c.time;
    EXPECT_EQ(view.wantsFrame(), !c.reduce) << c.time;
  }
  // A moving frame alone is not enough: without focus the view asks for no more frames.
  view.setFocused(false);
  EXPECT_FALSE(view.wantsFrame());
  int32_t w = -1;
  // hero has no animation called walk. The result is id 0 with the width set to 0 rather than left
  // at -1, and a null height pointer is accepted.
  EXPECT_EQ(view.asset_frame(hero, "walk", &w, nullptr, 0), 0u);
  EXPECT_EQ(w, 0);
}

TEST_F(Pictures, AMapPictureSamplesLargeMapsAndPaintsTilesFromItsTileset) {
  // 300 × 16 by 200 × 16 is 4800 × 3200 pixels. The picture is 960 × 640, one sample for 5 pixels
  // each way, so samples 0 to 3 fall at 0, 5, 10 and 15 in the first cell and sample 4 at 20 in
  // the next.
  putText(session, "big.tilemap", R"({"cell": [16, 16], "columns": 300, "rows": 200, "cells": [{"r": 0, "c": 0, "tile": [0, 0]}]})");
  putBytes(session, "sheet.png", tavlo_test::solidPng(16, 16, 0x11223344u));
  // A 16 × 16 sheet in cells of 8 holds 2 × 2 tiles: [1, 1] is the last and [5, 5] lies outside.
  // The cells are listed right to left, so their place must come from r and c and not from their
  // order.
  putText(session, "small.tilemap",
          R"({"image": "sheet.png", "cell": [8, 8], "columns": 2, "rows": 1, "cells": [{"r": 0, "c": 1, "tile": [1, 1]}, {"r": 0, "c": 0, "tile": [5, 5]}]})");
  view.step_assets();
  int32_t w = 0, h = 0;
  const uint32_t big = view.asset_map_picture(asset(assets::Kind::Tilemap, "big"), &w, &h);
  EXPECT_EQ(w, 960);
  EXPECT_EQ(h, 640);
  const std::vector<uint32_t> bp = pixelsOf(big);
  ASSERT_EQ(bp.size(), 960u * 640u);
  EXPECT_EQ(bp[0], view.theme->textSecondary | 0xFFu) << "no tileset: a plain square";
  EXPECT_EQ(bp[3], bp[0]) << "16 pixels sampled every 5 give 4 points";
  EXPECT_EQ(bp[4], 0u) << "cells absent from the file stay transparent";

  const std::vector<uint32_t> sp = pixelsOf(view.asset_map_picture(asset(assets::Kind::Tilemap, "small"), &w, &h));
  ASSERT_EQ(sp.size(), 16u * 8u);
  EXPECT_EQ(sp[0], 0u) << "a tile outside the tileset is transparent";
  // Index 8 is the first pixel of the second cell. The tile's colour arrives unchanged, its alpha
  // of 0x44 included.
  EXPECT_EQ(sp[8], 0x11223344u);
}

// A sampler that draws every byte of the text as a column of alpha 128, 4 pixels
// high, in a buffer two columns wider than what it drew.
std::string sampled;
bool stripeSampler(const std::vector<uint8_t>& json, const std::vector<uint8_t>& png, std::string_view text,
                   FontSample* out) {
  // Refuses when either half of the font is missing, so a picture from this sampler also shows
  // that the view passed both the description and the image.
  if (json.empty() || png.empty()) return false;
  sampled = std::string(text);
  out->drawn = static_cast<int32_t>(text.size());
  // The buffer is wider than what was drawn on purpose: a picture 5 wide for "Hello" shows that
  // the view uses `drawn` and cuts off the two spare columns.
  out->width = out->drawn + 2;
  out->height = 4;
  // White ink at half alpha. The view is expected to replace the colour and keep the alpha.
  out->pixels.assign(size_t(out->width) * 4, 0xFFFFFF00u | 128u);
  return true;
}

TEST_F(Pictures, AFontSampleIsInTheCallsColourOrTheTextColour) {
  const assets::Asset& font = asset(assets::Kind::Font, "pixel");
  int32_t w = -1, h = -1;
  EXPECT_EQ(view.asset_text_picture(font, "Hello", &w, &h), 0u) << "no sampler, no sample";
  EXPECT_EQ(w, 0);

  setFontSampler(stripeSampler);
  view.preview_colour = 0xFF0000FFu;
  const uint32_t red = view.asset_text_picture(font, "Hello", &w, &h);
  EXPECT_EQ(sampled, "Hello");
  EXPECT_EQ(w, 5);
  EXPECT_EQ(h, 4);
  // 5 × 4 pixels, with red from preview_colour and the alpha of 0x80 from the sampler.
  EXPECT_EQ(pixelsOf(red), std::vector<uint32_t>(20, 0xFF000080u));

  // Zero means the call gives no colour, and the sample then takes the theme's text colour.
  view.preview_colour = 0;
  const uint32_t plain = view.asset_text_picture(font, "pixel", &w, &h);
  EXPECT_NE(plain, red);
  EXPECT_EQ(pixelsOf(plain)[0], (view.theme->text & 0xFFFFFF00u) | 128u);

  const assets::Asset* builtIn = view.assets.find(assets::Kind::Font, "_default");
  ASSERT_NE(builtIn, nullptr);
  EXPECT_NE(view.asset_text_picture(*builtIn, "_default", &w, &h), 0u);
}

// The pictures drawn, less the checkerboards under them.
std::vector<ProbeCommand> pictures_drawn(CodeView& view, const std::vector<ProbeLayer>& layers) {
  std::vector<ProbeCommand> out;
  for (const ProbeLayer& layer : layers) {
    for (const ProbeCommand& c : layer.of_kind(TVU_CMD_PIXELS)) {
      // Asking for a checkerboard of the command's own size gives back the id of the one drawn at
      // that size, which is how it is recognised. This relies on equal sizes sharing an id.
      if (c.picture != view.asset_checker(c.x1 - c.x0, c.y1 - c.y0)) out.push_back(c);
    }
  }
  return out;
}

TEST_F(Pictures, ACheckerboardHasSquaresOfFourPoints) {
  const uint32_t id = view.asset_checker(10, 5);
  const TVUPixels* p = view.pixels(id);
  ASSERT_NE(p, nullptr);
  // One pixel stands for one square: 10 / 4 and 5 / 4 round up to 3 × 2. Indexes 0 and 4 lie on a
  // diagonal and share a colour; 1 and 3 are their neighbours.
  EXPECT_EQ(p->width, 3u);
  EXPECT_EQ(p->height, 2u);
  EXPECT_EQ(p->rgba[0], p->rgba[4]);
  EXPECT_EQ(p->rgba[1], p->rgba[3]);
  EXPECT_NE(p->rgba[0], p->rgba[1]);
  EXPECT_EQ(p->rgba[0], view.theme->surface | 0xFFu);
  // An empty area still gets a picture of one pixel, so the width is not 0.
  EXPECT_EQ(view.pixels(view.asset_checker(0, 0))->width, 1u);
}

TEST_F(Pictures, PopupRowsShowFirstGridCellsScaledByWholeFactorsAndFontSamples) {
  setFontSampler(stripeSampler);
  view.setFocused(true);
  view.set_text("s = Sprite(\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  const float thumbnails_end = view.completion_rect().x + 12 + 20;
  std::vector<ProbeCommand> drawn = pictures_drawn(view, frame(1));
  std::erase_if(drawn, [&](const ProbeCommand& c) { return c.x1 > thumbnails_end; });  // the preview card's
  // hero: its 16-pixel cell at scale 1; tiles: its 8-pixel cell at scale 2; both 16 points.
  ASSERT_EQ(drawn.size(), 2u);
  for (const ProbeCommand& c : drawn) {
    EXPECT_FLOAT_EQ(c.x1 - c.x0, 16);
    EXPECT_FLOAT_EQ(c.y1 - c.y0, 16);
    EXPECT_NE(view.pixels(c.picture), nullptr);
  }
  ASSERT_NE(drawn[0].picture, drawn[1].picture);
  // The pictures keep their own cell sizes and the scaling happens when they are drawn. Adding the
  // widths keeps the check independent of the order of the rows.
  EXPECT_EQ(view.pixels(drawn[0].picture)->width + view.pixels(drawn[1].picture)->width, 16u + 8u);

  // The sample's text and colour are both read from the call's other arguments, though the call is
  // still unfinished.
  view.set_text("t = Text(\"Hello\", color=(1, 0, 0), font=\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  const std::vector<ProbeCommand> samples = pictures_drawn(view, frame(2));
  EXPECT_EQ(sampled, "Hello");
  EXPECT_EQ(view.preview_colour, 0xFF0000FFu);
  ASSERT_FALSE(samples.empty());
  const TVUPixels* p = view.pixels(samples.back().picture);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->rgba[0], 0xFF000080u) << "the ink is the call's red";
}

TEST_F(Pictures, ThePreviewCardShowsThePictureWithItsGridAndAnAnimationsFrames) {
  view.setFocused(true);
  view.set_text("s = Sprite(\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  const auto tiles = std::find_if(view.completion_items.begin(), view.completion_items.end(),
                                  [](const CompletionItem& row) { return row.label == "\"tiles\""; });
  ASSERT_NE(tiles, view.completion_items.end());
  // Set before the card's rectangle is asked for, since the card describes the selected row.
  view.completion_selected = static_cast<uint64_t>(tiles - view.completion_items.begin());
  const Box pane = view.completion_doc_rect();
  ASSERT_GT(pane.h, 0);
  const auto layers = frame(1);
  const auto in_pane = [&](const ProbeCommand& c) { return c.x0 >= pane.x && c.x1 <= pane.x + pane.w; };
  std::vector<ProbeCommand> band = pictures_drawn(view, layers);
  std::erase_if(band, [&](const ProbeCommand& c) { return !in_pane(c); });
  // 16 × 16 at scale 7, its grid of 8 every 56 points.
  ASSERT_EQ(band.size(), 1u);
  EXPECT_FLOAT_EQ(band[0].x1 - band[0].x0, 112);
  std::vector<float> verticals;
  for (const ProbeLayer& layer : layers) {
    for (const ProbeCommand& c : layer.of_kind(TVU_CMD_RECT)) {
      // A grid line is a rectangle one point wide that starts at the picture's top. At 112 points
      // with a step of 56 there is just one inside; the outer edges get none.
      if (c.x1 - c.x0 == 1 && c.y0 == band[0].y0 && in_pane(c)) verticals.push_back(c.x0 - band[0].x0);
    }
  }
  EXPECT_EQ(verticals, std::vector<float>{56});

  // hero's "run" row (grid 16): the strip holds its four frames, the current one framed.
  view.set_text("s = Sprite(\"hero\", animation=\"");
  view.editor.move_doc_end(false);
  ASSERT_TRUE(view.edit_action(11));
  ASSERT_FALSE(view.completion_items.empty());
  ASSERT_EQ(view.completion_items[0].asset_part, "run");
  const Box card = view.completion_doc_rect();
  std::vector<ProbeCommand> strip = pictures_drawn(view, frame(2));
  // The strip's frames are 22 points wide, and those left of the card belong to the list's rows.
  std::erase_if(strip, [&](const ProbeCommand& c) { return c.x1 - c.x0 != 22 || c.x0 < card.x; });
  ASSERT_EQ(strip.size(), 4u);
  // The second frame is tile 1, whose top left is 16 pixels along the picture's first row.
  EXPECT_EQ(view.pixels(strip[1].picture)->rgba[0], coordinate(16, 0));
  EXPECT_TRUE(view.wantsFrame()) << "the card's frame moves";
}

}  // namespace
}  // namespace tvu::code::test
