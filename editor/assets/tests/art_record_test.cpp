// The art record's questions: fitting a picture to a file's size, a file's
// state by its hash, placeholders, and replacing a project file's picture.
#include <gtest/gtest.h>

#include "editor/assets/art_record.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"

namespace tvu::art {
namespace {

// A picture whose every pixel names its own column and row.
std::vector<uint32_t> numbered(int32_t w, int32_t h) {
  std::vector<uint32_t> words;
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) words.push_back(uint32_t(x) << 24 | uint32_t(y) << 16 | 0xFF);
  }
  return words;
}

TEST(ArtFit, PicturesAreFittedByWholeFactorsOrTheirAspect) {
  struct Case {
    int32_t w, h, targetW, targetH;
    bool keep;
    int32_t outW, outH;  // the result's size
    int32_t left, top, placedW, placedH;  // where the picture lands and its drawn size
  };
  const Case cases[] = {
      {32, 32, 16, 16, false, 16, 16, 0, 0, 16, 16},  // halved
      {64, 64, 16, 16, false, 16, 16, 0, 0, 16, 16},  // by 4
      {48, 32, 16, 16, false, 16, 16, 2, 4, 12, 8},   // 2 is too wide, 3 does not divide 32: 4
      {17, 16, 16, 16, false, 16, 16, 0, 0, 16, 15},  // no common factor: by its aspect
      {35, 17, 16, 16, false, 16, 16, 0, 4, 16, 7},
      {8, 8, 16, 24, false, 16, 24, 0, 4, 16, 16},    // doubled, centred in the taller target
      {8, 8, 16, 16, true, 8, 8, 0, 0, 8, 8},         // kept
      {16, 16, 16, 16, false, 16, 16, 0, 0, 16, 16},  // already the size
      {5, 5, 0, 16, false, 5, 5, 0, 0, 5, 5},         // no usable target
  };
  for (const Case& c : cases) {
    const std::vector<uint32_t> in = numbered(c.w, c.h);
    int32_t w = 0;
    int32_t h = 0;
    const std::vector<uint32_t> out = fitPicture(in, c.w, c.h, c.targetW, c.targetH, c.keep, &w, &h);
    ASSERT_EQ(w, c.outW) << c.w << "x" << c.h;
    ASSERT_EQ(h, c.outH) << c.w << "x" << c.h;
    ASSERT_EQ(out.size(), static_cast<size_t>(w) * static_cast<size_t>(h));
    // Every pixel: the nearest source pixel inside the placed box, transparent around it.
    for (int32_t y = 0; y < h; ++y) {
      for (int32_t x = 0; x < w; ++x) {
        const int32_t px = x - c.left;
        const int32_t py = y - c.top;
        const bool inside = px >= 0 && py >= 0 && px < c.placedW && py < c.placedH;
        const uint32_t expected =
            inside ? in[static_cast<size_t>(py * c.h / c.placedH * c.w + px * c.w / c.placedW)] : 0u;
        ASSERT_EQ(out[static_cast<size_t>(y * w + x)], expected) << c.w << "x" << c.h << " at " << x << "," << y;
      }
    }
  }
  int32_t w = 0;
  int32_t h = 0;
  EXPECT_TRUE(fitPicture(numbered(4, 4), 4, 5, 16, 16, false, &w, &h).empty());  // too few pixels
  EXPECT_TRUE(fitPicture({}, 0, 4, 16, 16, false, &w, &h).empty());
  EXPECT_EQ(w, 0);
}

TEST(ArtRecord, FileStatesAndPlaceholdersFollowTheHash) {
  Record record;
  record.valid = true;
  record.style = kPlaceholders;
  const std::vector<uint8_t> bytes = {1, 2, 3};
  record.files = {{"hero.png", hashOf(bytes)}};
  record.from = {{"coin.png", kPixel, 4}};
  const std::vector<uint8_t> other = {9};
  EXPECT_EQ(fileState(record, "hero.png", &bytes), kUnchanged);
  EXPECT_EQ(fileState(record, "hero.png", &other), kEdited);
  EXPECT_EQ(fileState(record, "hero.png", nullptr), kMissing);
  EXPECT_EQ(fileState(record, "coin.png", &bytes), kNotListed);
  EXPECT_TRUE(isPlaceholder(record, "hero.png", &bytes));
  EXPECT_FALSE(isPlaceholder(record, "hero.png", &other));
  record.files.push_back({"coin.png", hashOf(bytes)});
  EXPECT_FALSE(isPlaceholder(record, "coin.png", &bytes));  // its own style is pixel
  // A state found beforehand gives the same answer as hashing the bytes.
  for (const char* file : {"hero.png", "coin.png", "gem.png"}) {
    for (const std::vector<uint8_t>* b : {&bytes, &other, static_cast<const std::vector<uint8_t>*>(nullptr)}) {
      EXPECT_EQ(isPlaceholder(record, file, fileState(record, file, b)), isPlaceholder(record, file, b)) << file;
    }
  }
  record.valid = false;
  EXPECT_FALSE(isPlaceholder(record, "hero.png", kUnchanged));
}

TEST(ArtRecord, ReplacingIsOneUndoableChangeOfATopLevelPicture) {
  game::Session session;
  const std::vector<uint8_t> old = pngRgba(std::vector<uint32_t>(16 * 16, 0x112233FF), 16, 16);
  session.setFile("hero.png", old.data(), old.size());
  session.setFile("art/hero.png", old.data(), old.size());
  const std::vector<uint32_t> mine(8 * 8, 0xFF0000FF);
  EXPECT_FALSE(replaceWith(session, "art/hero.png", mine, 8, 8, false));
  EXPECT_FALSE(replaceWith(session, "missing.png", mine, 8, 8, false));
  ASSERT_TRUE(replaceWith(session, "hero.png", mine, 8, 8, false));
  int32_t w = 0;
  int32_t h = 0;
  ASSERT_TRUE(pngHeaderSize(*session.file("hero.png"), &w, &h));
  EXPECT_EQ(w, 16);
  EXPECT_FALSE(replaceWith(session, "hero.png", mine, 8, 8, false));  // the same bytes again
  ASSERT_TRUE(session.projectFiles().undo());
  EXPECT_EQ(*session.file("hero.png"), old);
}

}  // namespace
}  // namespace tvu::art
