// The tilemap view's C calls: loading and replacing the map with the zoom
// rules, the text read back, the tileset and its tile pictures, the numbered
// commands it answers and the busy and generation answers the host saves on.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::atCell;
using testing::mapText;
using testing::tilemapView;
using testing::tilesetPng;
using testing::tilesetWord;

// These tests drive a view through the C calls, then check both what the calls answer and the
// fields of the view behind them. Each test holds the view in an owning pointer and wraps it in a
// handle on the stack, so the view has to stay alive as long as the handle is used. Map text goes
// in as bytes with a length and comes back through a buffer the caller sizes. Placement happens in
// buildFrame, so a test that depends on the fitted zoom or on cell positions builds a frame first.
bool setText(TVUViewHandle* handle, const std::string& text) {
  return tvu_view_set_tilemap(handle, text.data(), text.size());
}

// The first call passes no buffer and just answers the length, which sizes the string; the second
// call fills it.
std::string textOf(TVUViewHandle* handle) {
  std::string text(tvu_view_tilemap(handle, nullptr, 0), '\0');
  tvu_view_tilemap(handle, text.data(), static_cast<uint32_t>(text.size()));
  return text;
}

TEST(TilemapViewCalls, SetLoadsFitsAndReadsBack) {
  auto view = tilemapView(900, 700);
  TVUViewHandle handle{view.get(), 0};
  // A nonzero zoom is planted here so that the reset to 0 by the load can be seen.
  view->zoom = 3;
  TilemapDoc doc;
  doc.blank(4, 6, 16);
  doc.image = "tiles";
  doc.setCell(1, 2, 3, 0, 5);
  ASSERT_TRUE(setText(&handle, doc.json()));
  EXPECT_EQ(view->zoom, 0) << "the next placement fits";
  EXPECT_EQ(view->document.cellAt(1, 2), (TileCell{3, 0, 5, 1}));
  view->buildFrame(1);
  EXPECT_GT(view->zoom, 0);
  // Six columns of 16 pixels make 96, and four rows of 16 make 64.
  EXPECT_EQ(view->pictureWidth, 96);
  EXPECT_EQ(view->pictureHeight, 64);

  EXPECT_EQ(textOf(&handle), doc.json());
  char small[4] = {'x', 'x', 'x', 'x'};
  // The answer is the full length even when nothing is written, so a caller can tell that its four
  // bytes were too few.
  EXPECT_EQ(tvu_view_tilemap(&handle, small, sizeof small), doc.json().size());
  EXPECT_EQ(small[0], 'x') << "a buffer too small is left alone";
  EXPECT_STREQ(tvu_view_tileset_name(&handle), "tiles");

  EXPECT_FALSE(setText(&handle, "not a map"));
  // A null handle is expected to give false, 0 or an empty string rather than crash.
  EXPECT_FALSE(setText(nullptr, doc.json()));
  EXPECT_EQ(tvu_view_tilemap(nullptr, nullptr, 0), 0u);
  EXPECT_STREQ(tvu_view_tileset_name(nullptr), "");
}

TEST(TilemapViewCalls, ReplaceKeepsTheZoomUnlessTheMapChangesSize) {
  auto view = tilemapView(900, 700);
  TVUViewHandle handle{view.get(), 0};
  ASSERT_TRUE(setText(&handle, mapText(4, 6)));
  view->buildFrame(1);
  // This stands for a zoom the user chose: it must outlive a 4 by 6 replacement, but not the 4 by
  // 7 one below.
  view->zoom = 5;
  TilemapDoc same;
  same.blank(4, 6, 16);
  same.setCell(0, 0, 1, 1, 0);
  const std::string sameText = same.json();
  ASSERT_TRUE(tvu_view_replace_tilemap(&handle, sameText.data(), sameText.size()));
  EXPECT_EQ(view->zoom, 5);
  EXPECT_EQ(view->document.cellAt(0, 0).tileX, 1);
  EXPECT_TRUE(view->document.undo()) << "a replacement is one undoable step";

  const std::string wider = mapText(4, 7);
  ASSERT_TRUE(tvu_view_replace_tilemap(&handle, wider.data(), wider.size()));
  EXPECT_EQ(view->zoom, 0);
  EXPECT_FALSE(tvu_view_replace_tilemap(&handle, "{", 1));
  // The text "{" is refused, and the map from the last good replacement, seven columns wide, stays
  // in place.
  EXPECT_EQ(view->document.columns, 7);
}

TEST(TilemapViewCalls, TilePicturesAreCutFromTheTileset) {
  auto view = tilemapView(900, 700);
  TVUViewHandle handle{view.get(), 0};
  ASSERT_TRUE(setText(&handle, mapText(4, 4)));
  EXPECT_EQ(view->pixels(tilemap::kPictureTileBase), nullptr) << "no tileset decoded yet";
  const std::vector<uint8_t> png = tilesetPng(48, 32);  // 3 x 2 tiles of 16
  ASSERT_TRUE(tvu_view_set_tileset(&handle, png.data(), png.size()));

  // Tiles are numbered row by row: with three tiles to a row, number 4 is 1 * 3 + 1, so its first
  // pixel is tileset pixel (16, 16).
  const TVUPixels* tile = view->pixels(tilemap::kPictureTileBase + 4);  // column 1, row 1
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->width, 16u);
  EXPECT_EQ(tile->height, 16u);
  EXPECT_EQ(tile->rgba[0], tilesetWord(16, 16));
  // Row 15, column 3 of the tile is tileset pixel (16 + 3, 16 + 15), which shows that rows are cut
  // with the tileset's stride and not the tile's.
  EXPECT_EQ(tile->rgba[15 * 16 + 3], tilesetWord(19, 31));
  EXPECT_EQ(view->pixels(tilemap::kPictureTileBase + 6), nullptr) << "past the six tiles";
  const TVUPixels* whole = view->pixels(tilemap::kPictureTileset);
  ASSERT_NE(whole, nullptr);
  EXPECT_EQ(whole->width, 48u);

  const uint8_t junk[] = {1, 2, 3};
  EXPECT_FALSE(tvu_view_set_tileset(&handle, junk, sizeof junk));
  // A picture that can't be decoded also takes away the tiles of the earlier tileset.
  EXPECT_EQ(view->pixels(tilemap::kPictureTileBase), nullptr);
}

TEST(TilemapViewCalls, TilePicturesMoveOnWhenOnlyTheCellHeightChanges) {
  auto view = tilemapView(900, 700);
  TVUViewHandle handle{view.get(), 0};
  ASSERT_TRUE(setText(&handle, mapText(4, 4)));
  const std::vector<uint8_t> png = tilesetPng(64, 64);
  ASSERT_TRUE(tvu_view_set_tileset(&handle, png.data(), png.size()));
  const TVUPixels* before = view->pixels(tilemap::kPictureTileBase + 4);
  ASSERT_NE(before, nullptr);
  // The number is copied out before the resize, so the later comparison does not read through the
  // earlier pointer.
  const uint32_t generation = before->generation;
  EXPECT_EQ(before->rgba[0], tilesetWord(0, 16));

  // The width stays 16, so there are still four tiles to a row and number 4 is still column 0, row
  // 1. Its top edge moves from y = 16 to y = 8, so a picture kept under the same number would be
  // stale.
  view->document.resize(4, 4, 16, 8);  // as an undo or a menu would leave it
  const TVUPixels* after = view->pixels(tilemap::kPictureTileBase + 4);
  ASSERT_NE(after, nullptr);
  EXPECT_NE(after->generation, generation);
  EXPECT_EQ(after->height, 8u);
  EXPECT_EQ(after->rgba[0], tilesetWord(0, 8));
}

TEST(TilemapViewCalls, OnePixelCellsOfALargeTilesetAreCutOnlyWhenAskedFor) {
  auto view = tilemapView(900, 700);
  TVUViewHandle handle{view.get(), 0};
  ASSERT_TRUE(setText(&handle, mapText(4, 4, 1)));
  const std::vector<uint8_t> png = tilesetPng(2048, 2048);  // four million one-pixel tiles
  ASSERT_TRUE(tvu_view_set_tileset(&handle, png.data(), png.size()));
  // The last number is 4194303, which is column 2047 of row 2047.
  const uint32_t last = 2048u * 2048u - 1;
  const TVUPixels* tile = view->pixels(tilemap::kPictureTileBase + last);
  ASSERT_NE(tile, nullptr);
  EXPECT_EQ(tile->rgba[0], tilesetWord(2047, 2047));
  // One picture was asked for, so one may exist; cutting them all at load would leave millions
  // here.
  EXPECT_EQ(view->tilePictures.size(), 1u);
  EXPECT_EQ(view->pixels(tilemap::kPictureTileBase + last + 1), nullptr);
}

TEST(TilemapViewCalls, CommandsAnswerOnlyWhatTheTilemapHandles) {
  auto view = testing::shownMap(4, 4);
  TVUViewHandle handle{view.get(), 0};
  // The commands run in ascending order on one view, so each meets the state the earlier ones
  // left.
  for (uint32_t c = 0; c <= 24; ++c) {
    const bool handled = c <= 3 || c == 5 || (c >= 7 && c <= 9) || (c >= 17 && c <= 21);
    EXPECT_EQ(tvu_view_pixel_command(&handle, c), handled) << "command " << c;
  }
  // Command 2 also ran inside the loop, so the bit has to be clear again by the loop's end for the
  // check after the next call to mean anything.
  EXPECT_EQ(tvu_view_pixel_state(&handle) & 4u, 0u);
  tvu_view_pixel_command(&handle, 2);
  EXPECT_EQ(view->document.selection, (CellRect{0, 0, 3, 3}));
  EXPECT_NE(tvu_view_pixel_state(&handle) & 4u, 0u);
}

TEST(TilemapViewCalls, BusyDuringAGestureAndTheGenerationMovesWithTheEdit) {
  auto view = testing::shownMap(4, 4);
  TVUViewHandle handle{view.get(), 0};
  const uint32_t generation = tvu_view_document_generation(&handle);
  EXPECT_FALSE(tvu_view_pixel_busy(&handle));
  // atCell computes the position from the view's origin and zoom, which is why the view comes from
  // shownMap, where a frame has already been built.
  view->event(atCell(*view, TVU_EVENT_PRESS, 1, 1));
  EXPECT_TRUE(tvu_view_pixel_busy(&handle));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 1, 1));
  EXPECT_FALSE(tvu_view_pixel_busy(&handle));
  // The generation is compared after the release, when the gesture is complete and the view no
  // longer answers busy.
  EXPECT_NE(tvu_view_document_generation(&handle), generation);
  EXPECT_EQ(tvu_view_pixel_state(&handle) & 1u, 1u);
}

}  // namespace
}  // namespace tvu::pixel
