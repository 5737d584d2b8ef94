// The font view's C calls: loading and replacing its files, reading them back
// through the buffer protocol, the shared pixel commands and state bits, and
// the answers of the calls on views of other kinds.
#include <gtest/gtest.h>

#include "editor/pixel/tests/font_view_fixture.h"

namespace tvu::font {
namespace {

using testing::atlasPng;
using testing::atPixel;
using testing::fontJson;

using testing::kGlyphs;

TEST(FontViewCalls, SettingAFontAnswersTheLoadAndDropsAStrokeWithoutRestoring) {
  testing::ViewBox box = testing::fontView();
  FontView& v = *box.view;
  const std::string notJson = "font?";
  EXPECT_FALSE(tvu_view_set_font(&box.handle, notJson.data(), notJson.size(), nullptr, 0, nullptr, 0, nullptr));
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16)));
  v.build(0);
  v.event(atPixel(v, TVU_EVENT_PRESS, 5, 5));
  ASSERT_TRUE(v.stroking);
  v.zoom = 5;
  // The file now has that pixel white: putting the stroke's pixels back would clear it.
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16, {{5, 5}})));
  EXPECT_FALSE(v.stroking);
  EXPECT_TRUE(v.strokeChanges.empty());
  EXPECT_EQ(v.document.pixel(5, 5), 0xFFFFFFFFu);
  EXPECT_EQ(v.zoom, 0);
  EXPECT_TRUE(v.document.undoStack.empty());
  v.event(atPixel(v, TVU_EVENT_RELEASE, 5, 5));
  EXPECT_TRUE(v.document.undoStack.empty()) << "the dropped stroke commits nothing on release";
}

TEST(FontViewCalls, TheFilesReadBackAsTheDocumentWritesThem) {
  testing::ViewBox box = testing::fontView();
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16, {{4, 4}})));
  const std::string json = box.view->document.json();
  const uint32_t length = tvu_view_font_json(&box.handle, nullptr, 0);
  ASSERT_EQ(length, json.size());
  std::string shortBuffer(length - 1, '#');
  EXPECT_EQ(tvu_view_font_json(&box.handle, shortBuffer.data(), length - 1), length);
  EXPECT_EQ(shortBuffer, std::string(length - 1, '#')) << "a buffer too small gets nothing";
  std::string text(length, '\0');
  tvu_view_font_json(&box.handle, text.data(), length);
  EXPECT_EQ(text, json);
  std::vector<uint8_t> png(tvu_view_font_png(&box.handle, nullptr, 0));
  ASSERT_FALSE(png.empty());
  tvu_view_font_png(&box.handle, png.data(), static_cast<uint32_t>(png.size()));
  EXPECT_EQ(png, box.view->document.pngBytes());

  // The host's own files handed back are no change and no step.
  const int32_t generation = box.view->document.generation;
  EXPECT_TRUE(
      tvu_view_replace_font(&box.handle, text.data(), text.size(), png.data(), png.size(), nullptr, 0, nullptr));
  EXPECT_TRUE(box.view->document.undoStack.empty());
  EXPECT_EQ(box.view->document.generation, generation);
  // A changed file is one undoable step.
  const std::string changed = fontJson(kGlyphs, 16, 12);
  EXPECT_TRUE(
      tvu_view_replace_font(&box.handle, changed.data(), changed.size(), png.data(), png.size(), nullptr, 0, nullptr));
  EXPECT_EQ(box.view->document.state.lineHeight, 12);
  EXPECT_EQ(tvu_view_pixel_state(&box.handle), 1u);
  EXPECT_FALSE(tvu_view_replace_font(&box.handle, "[", 1, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_EQ(box.view->document.state.lineHeight, 12);
}

TEST(FontViewCalls, PixelCommandsTakeUndoRedoAndZoomOnly) {
  testing::ViewBox box = testing::fontView();
  ASSERT_TRUE(testing::load(box, fontJson(kGlyphs), atlasPng(16)));
  FontView& v = *box.view;
  v.build(0);
  v.step(kRowLineHeight, 1);
  const std::string json = v.document.json();
  const float zoom = v.zoom;
  EXPECT_FALSE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_SELECT_ALL));
  EXPECT_FALSE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_RESIZE));
  EXPECT_EQ(v.document.json(), json);
  EXPECT_EQ(v.zoom, zoom);
  EXPECT_EQ(tvu_view_pixel_state(&box.handle), 1u);
  EXPECT_TRUE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_UNDO));
  EXPECT_EQ(tvu_view_pixel_state(&box.handle), 2u);
  EXPECT_TRUE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_REDO));
  EXPECT_EQ(v.document.state.lineHeight, 11);
  EXPECT_TRUE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_ZOOM_IN));
  EXPECT_GT(v.zoom, zoom);
  EXPECT_TRUE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_FIT));
  EXPECT_EQ(v.zoom, zoom);
  EXPECT_TRUE(tvu_view_pixel_command(&box.handle, TVU_PIXEL_ZOOM_OUT));
  EXPECT_LT(v.zoom, zoom);
}

TEST(FontViewCalls, OtherKindsAndNullHandlesGetNothing) {
  std::unique_ptr<View> sprite(pixel::makePixelView(pixel::kSpriteViewKind));
  sprite->init(pixel::kSpriteViewKind, nullptr);
  TVUViewHandle handle{sprite.get(), 0};
  const std::string json = fontJson(kGlyphs);
  for (TVUViewHandle* h : {&handle, static_cast<TVUViewHandle*>(nullptr)}) {
    EXPECT_FALSE(tvu_view_set_font(h, json.data(), json.size(), nullptr, 0, nullptr, 0, nullptr));
    EXPECT_FALSE(tvu_view_replace_font(h, json.data(), json.size(), nullptr, 0, nullptr, 0, nullptr));
    EXPECT_EQ(tvu_view_font_json(h, nullptr, 0), 0u);
    EXPECT_EQ(tvu_view_font_png(h, nullptr, 0), 0u);
    EXPECT_EQ(tvu_view_font_file(h, nullptr, 0), 0u);
    EXPECT_STREQ(tvu_view_font_file_ext(h), "");
    const uint8_t bytes[] = {1};
    EXPECT_FALSE(tvu_view_font_import(h, "a.ttf", bytes, 1));
  }
  testing::ViewBox font = testing::fontView();
  tvu_view_set_asset_name(&font.handle, "pixel");
  EXPECT_EQ(font.view->assetName, "pixel");
}

}  // namespace
}  // namespace tvu::font
