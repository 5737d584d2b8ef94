// PNG in and out: words round-trip, transparent pixels read as 0, and what is
// not a PNG, or too large, is refused before decoding.
#include <gtest/gtest.h>

#include <stb/stb_image_write.h>

#include "editor/picture/png_codec.h"
#include "test-support/png_writer.h"

namespace {

// Sends pictures through encodePng and decodePng and compares the words, then feeds decodePng
// input it must refuse and checks that the outputs keep the values they held. The callback here
// gathers the bytes stb's JPEG writer hands over in the vector passed as its context.
void append(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
}

TEST(PngCodec, WordsRoundTripAndClearPixelsReadAsZero) {
  // The last word has colour bytes but alpha 0, so it comes back as 0; the first keeps its alpha
  // of 0x80.
  const std::vector<uint32_t> words = {0xFF000080u, 0x00FF00FFu, 0x12345600u};
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), 3, 1);
  ASSERT_FALSE(png.empty());
  tvu::pixel::Pixels pixels;
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(tvu::pixel::decodePng(png.data(), png.size(), &pixels, &width, &height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 1);
  EXPECT_EQ(*pixels, (std::vector<uint32_t>{0xFF000080u, 0x00FF00FFu, 0u}));
}

TEST(PngCodec, RefusalsLeaveTheOutputsAlone) {
  // stb_image reads JPEG too, so this refusal has to come from the signature check.
  std::vector<uint8_t> jpeg;
  const std::vector<uint8_t> rgb(4 * 4 * 3, 200);
  ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, 4, 4, 3, rgb.data(), 90));
  std::vector<uint8_t> broken = tavlo_test::solidPng(2, 2);
  // Half the file still starts with the PNG signature, so here the refusal must come from
  // decoding.
  broken.resize(broken.size() / 2);
  // One pixel over the 8,192 a side may have.
  const std::vector<uint8_t> huge = tavlo_test::solidPng(8193, 1);
  ASSERT_FALSE(huge.empty());
  tvu::pixel::Pixels pixels;
  int32_t width = -5;
  int32_t height = -5;
  for (const std::vector<uint8_t>* bytes : std::vector<const std::vector<uint8_t>*>{&jpeg, &broken, &huge}) {
    EXPECT_FALSE(tvu::pixel::decodePng(bytes->data(), bytes->size(), &pixels, &width, &height));
  }
  EXPECT_FALSE(tvu::pixel::decodePng(nullptr, 10, &pixels, &width, &height));
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, -5);
  EXPECT_TRUE(tvu::pixel::encodePng(nullptr, 1, 1).empty());
  const uint32_t one = 0;
  EXPECT_TRUE(tvu::pixel::encodePng(&one, 0, 1).empty());
}

TEST(PngCodec, HalfTransparentWordsRoundTripAndClearOnesSaveAsZero) {
  // Six different words in two rows would show swapped rows or channels.
  const std::vector<uint32_t> words = {0xFF0000FFu, 0x80402080u, 0x00FF00FFu, 0x11223300u, 0x0000FFFFu, 0xFFFFFF01u};
  const std::vector<uint8_t> png = tvu::pixel::encodePng(words.data(), 3, 2);
  tvu::pixel::Pixels pixels;
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(tvu::pixel::decodePng(png.data(), png.size(), &pixels, &width, &height));
  EXPECT_EQ(width, 3);
  EXPECT_EQ(height, 2);
  std::vector<uint32_t> expected = words;
  expected[3] = 0;  // clear with colour bytes is written as 0
  EXPECT_EQ(*pixels, expected);
}

TEST(PngCodec, AHugeSizeInTheHeaderIsRefusedBeforeDecoding) {
  // A header stating 20000 x 20000 and no pixel data at all.
  std::vector<uint8_t> png = tavlo_test::solidPng(1, 1);
  // 0x4E20 is 20000, in PNG's big-endian order.
  const uint8_t side[4] = {0x00, 0x00, 0x4E, 0x20};
  // The width sits at byte 16, after the 8-byte signature and the chunk's 4-byte length and 4-byte
  // type; the height follows at 20.
  std::copy(side, side + 4, png.begin() + 16);
  std::copy(side, side + 4, png.begin() + 20);
  // 33 bytes are the signature and the whole 25-byte header chunk.
  png.resize(33);
  tvu::pixel::Pixels pixels;
  int32_t width = -1;
  int32_t height = -1;
  EXPECT_FALSE(tvu::pixel::decodePng(png.data(), png.size(), &pixels, &width, &height));
  EXPECT_EQ(pixels, nullptr);
  EXPECT_EQ(width, -1);
  EXPECT_EQ(height, -1);
}

}  // namespace
