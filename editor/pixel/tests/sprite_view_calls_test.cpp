// The pixel views' C calls: loading a picture, reading it back through the
// buffer protocol and the PNG cache, the generation and busy answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/kit_board.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
using testing::spriteView;

// The rest of the picture is transparent, so the size alone tells two of these pictures apart.
// Both sides must be at least 1, since the first word is written without a check.
std::vector<uint8_t> redDot(int32_t width, int32_t height) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  words[0] = kRed;
  return encodePng(words.data(), width, height);
}

// The first call, without a buffer, answers the length and the second fills a buffer of that size,
// so the picture must not change between the two.
std::vector<uint8_t> pngOf(TVUViewHandle* handle) {
  std::vector<uint8_t> bytes(tvu_view_image_png(handle, nullptr, 0));
  tvu_view_image_png(handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

TEST(SpriteViewCalls, SettingAnImageAnswersTheLoadAndFitsAgain) {
  auto view = spriteView(800, 600);
  // The handle only points at the view; the unique_ptr keeps ownership and must outlive it.
  TVUViewHandle handle{view.get(), 0};
  const std::vector<uint8_t> png = redDot(16, 16);
  // A zoom that was chosen by hand must not survive a new picture: the load puts it back to 0,
  // leaving the fit to be worked out again.
  view->zoom = 3;
  EXPECT_TRUE(tvu_view_set_image(&handle, png.data(), png.size(), nullptr, 0));
  EXPECT_EQ(view->zoom, 0);
  EXPECT_EQ(view->doc.image.composited(0, 0), kRed);
  const uint8_t junk[] = {1, 2, 3};
  // Bytes that can't be decoded are refused, and the picture loaded before stays in place, as its
  // width of 16 shows.
  EXPECT_FALSE(tvu_view_set_image(&handle, junk, sizeof junk, nullptr, 0));
  EXPECT_EQ(view->doc.image.width, 16);
  EXPECT_FALSE(tvu_view_replace_image(&handle, junk, sizeof junk, nullptr, 0));
  EXPECT_FALSE(tvu_view_set_image(nullptr, png.data(), png.size(), nullptr, 0));
}

TEST(SpriteViewCalls, MetaFollowsTheBufferProtocol) {
  auto view = spriteView(800, 600);
  TVUViewHandle handle{view.get(), 0};
  const uint32_t length = tvu_view_image_meta(&handle, nullptr, 0);
  ASSERT_GT(length, 0u);
  // With a buffer one byte too short the call still answers the full length but writes nothing;
  // the '#' filling would show even a partial write. The length is exact and counts no closing
  // zero.
  std::string shortBuffer(length - 1, '#');
  EXPECT_EQ(tvu_view_image_meta(&handle, shortBuffer.data(), length - 1), length);
  EXPECT_EQ(shortBuffer, std::string(length - 1, '#'));
  std::string whole(length, '#');
  EXPECT_EQ(tvu_view_image_meta(&handle, whole.data(), length), length);
  EXPECT_EQ(whole, view->doc.metaJson());
}

TEST(SpriteViewCalls, PngCacheIsKeptPerViewAndPerLoad) {
  auto a = spriteView(800, 600);
  auto b = spriteView(800, 600);
  TVUViewHandle ha{a.get(), 0};
  TVUViewHandle hb{b.get(), 0};
  const std::vector<uint8_t> small = redDot(4, 4);
  const std::vector<uint8_t> large = redDot(8, 8);
  tvu_view_set_image(&ha, small.data(), small.size(), nullptr, 0);
  tvu_view_set_image(&hb, large.data(), large.size(), nullptr, 0);
  // The cache check below means something only while both generations are equal: an entry found by
  // generation alone would then hand one view's picture to the other.
  ASSERT_EQ(a->doc.generation, b->doc.generation);
  EXPECT_EQ(pngOf(&ha), a->doc.png());
  EXPECT_EQ(pngOf(&hb), b->doc.png()) << "equal generations of two views share no cache entry";
  // A load keeps the generation; the second picture is still what comes back.
  const uint32_t generation = a->doc.generation;
  // The generation stays the same over this load, so it can't be what tells the cache that the
  // small picture is stale. Both views now hold the large picture, so b's bytes are the ones to
  // expect.
  tvu_view_set_image(&ha, large.data(), large.size(), nullptr, 0);
  ASSERT_EQ(a->doc.generation, generation);
  EXPECT_EQ(pngOf(&ha), b->doc.png());
}

TEST(SpriteViewCalls, GenerationAndBusyForSpriteAndOtherViews) {
  auto view = spriteView(800, 600);
  TVUViewHandle handle{view.get(), 0};
  EXPECT_EQ(tvu_view_document_generation(&handle), view->doc.generation);
  EXPECT_FALSE(tvu_view_pixel_busy(&handle));
  view->stroke.active = true;
  EXPECT_TRUE(tvu_view_pixel_busy(&handle));
  // The stroke is ended before panning starts, so each of the two reasons to be busy is seen by
  // itself.
  view->stroke.active = false;
  view->fingerPanning = true;
  EXPECT_TRUE(tvu_view_pixel_busy(&handle));

  // A board is a view of another kind. The pixel calls must notice this and answer 0 or false
  // instead of treating it as a sprite view, and a null handle answers 0 as well.
  KitBoard board;
  board.init(TVU_VIEW_KIT, nullptr);
  TVUViewHandle kit{&board, 0};
  EXPECT_EQ(tvu_view_document_generation(&kit), 0u);
  EXPECT_FALSE(tvu_view_pixel_busy(&kit));
  tvu_view_set_asset_name(&kit, "ignored");
  EXPECT_FALSE(tvu_view_pixel_command(&kit, TVU_PIXEL_ZOOM_IN));  // not a pixel editor
  EXPECT_EQ(tvu_view_pixel_state(&kit), 0u);
  EXPECT_EQ(tvu_view_document_generation(nullptr), 0u);
}

TEST(SpriteViewCalls, AssetNameNamesTheCanvasAndThePill) {
  auto view = spriteView(800, 600);
  TVUViewHandle handle{view.get(), 0};
  tvu_view_set_asset_name(&handle, "hero");
  view->ensureLayout();
  EXPECT_STREQ(view->targets.text(testing::targetNamed(*view, "sprite.canvas")->label), "hero");
  // A null name brings back the default, so the label can't stay on the picture shown before.
  tvu_view_set_asset_name(&handle, nullptr);
  view->ensureLayout();
  EXPECT_STREQ(view->targets.text(testing::targetNamed(*view, "sprite.canvas")->label), "Sprite");
  EXPECT_STREQ(view->targets.text(testing::targetNamed(*view, "sprite.canvas")->value), "16 \u00D7 16 pixels, Pencil");
}

// The accessibility text's lines, as the host's tvu_view_access_text hands them out.
std::vector<std::string> accessLines(TVUViewHandle* handle) {
  View* view = viewOf(handle);
  view->accessBuild();
  // The first call answers the length, and one more byte is added for the second call to write in.
  // The text is then cut to the length that the second call answers.
  std::string text(view->accessText(nullptr, 0) + 1, '\0');
  text.resize(view->accessText(text.data(), static_cast<uint32_t>(text.size())));
  std::vector<std::string> lines;
  for (size_t start = 0; start < text.size();) {
    // On a last line without a line break, end is npos: substr takes whatever is left, and start
    // moves to the end of the text to stop the loop.
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    start = end == std::string::npos ? text.size() : end + 1;
  }
  return lines;
}

// The rectangle [x y w h] of the first line that holds `what`.
std::vector<float> rectOf(const std::vector<std::string>& lines, const std::string& what) {
  // The answer is empty when no line matches or the match has no four numbers, so a test should
  // check the size before it reads an element.
  for (const std::string& line : lines) {
    if (line.find(what) == std::string::npos) continue;
    float r[4] = {};
    if (std::sscanf(line.c_str() + line.rfind('['), "[%f %f %f %f]", &r[0], &r[1], &r[2], &r[3]) == 4) {
      return {r[0], r[1], r[2], r[3]};
    }
  }
  return {};
}

TEST(SpriteViewCalls, TheAccessTextShowsTheArrangement) {
  struct Case {
    float width, height;
    bool touch;
    float pencilToFill;  // Fill lies two rows below Pencil in one column, one row in two
    float side;
  };
  // Tool rows are 30 apart, so Fill lies 60 below Pencil in one column and 30 in two. A height of
  // 478 is the last to fit one column, and a width of 519 is already narrow enough for the 150
  // wide side panel.
  const Case cases[] = {{800, 478, false, 60, 176}, {800, 477, false, 30, 176}, {519, 600, false, 60, 150}};
  for (const Case& c : cases) {
    auto view = spriteView(c.width, c.height, c.touch);
    TVUViewHandle handle{view.get(), 0};
    const std::vector<std::string> lines = accessLines(&handle);
    const std::vector<float> pencil = rectOf(lines, "radio \"Pencil (B)\"");
    const std::vector<float> fill = rectOf(lines, "radio \"Fill (G)\"");
    ASSERT_EQ(pencil.size(), 4u);
    ASSERT_EQ(fill.size(), 4u);
    EXPECT_EQ(fill[1] - pencil[1], c.pencilToFill) << c.height;
    EXPECT_EQ(rectOf(lines, "group \"Colours\"")[2], c.side) << c.width;
  }
  // At touch density the capsule's buttons are listed under "Edit".
  auto touchView = spriteView(900, 600, true);
  TVUViewHandle handle{touchView.get(), 0};
  const std::vector<std::string> lines = accessLines(&handle);
  // 232 is the width of the capsule with all five buttons; the Paste button is one of those
  // dropped when it narrows.
  EXPECT_EQ(rectOf(lines, "group \"Edit\"")[2], 232);
  EXPECT_EQ(rectOf(lines, "button \"Paste\"").size(), 4u);
}

TEST(SpriteViewCalls, CommandStateAnswersUndoRedoAndExport) {
  auto view = spriteView(800, 600);
  const char* reason = nullptr;
  // The answer is 0 for a command that is off, with the reason written out, 1 for one that is on,
  // and all bits set for one that the view doesn't handle, such as file.save. The reason pointer
  // may be null.
  EXPECT_EQ(view->commandState("edit.undo", &reason), 0u);
  EXPECT_STREQ(reason, "Nothing to undo");
  EXPECT_EQ(view->commandState("edit.redo", &reason), 0u);
  EXPECT_STREQ(reason, "Nothing to redo");
  EXPECT_EQ(view->commandState("file.export-sprite", nullptr), 1u);
  view->emptyPane = 1;
  EXPECT_EQ(view->commandState("file.export-sprite", &reason), 0u);
  EXPECT_STREQ(reason, "No image to export");
  EXPECT_EQ(view->commandState("file.save", nullptr), 0xFFFFFFFFu);
  view->doc.fill(0, 0, kRed);
  EXPECT_EQ(view->commandState("edit.undo", nullptr), 1u);
  // An edit alone doesn't ask for more frames; playback does, as the picture then changes without
  // any input.
  EXPECT_FALSE(view->wantsFrame());
  view->doc.playing = true;
  EXPECT_TRUE(view->wantsFrame());
  EXPECT_STREQ(view->accessName(), "Sprite");
}

}  // namespace
}  // namespace tvu::pixel
