#include "platform/images/decode_rgba.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

void append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

// Two pixels: opaque red, then half-transparent green whose colour must stay straight.
const Bytes kTwoPixels = {255, 0, 0, 255, 0, 200, 0, 128};

Bytes png() {
  Bytes out;
  stbi_write_png_to_func(append, &out, 2, 1, 4, kTwoPixels.data(), 8);
  return out;
}

Bytes bmp() {
  Bytes out;
  stbi_write_bmp_to_func(append, &out, 2, 1, 4, kTwoPixels.data());
  return out;
}

Bytes jpeg() {
  const Bytes grey(8 * 8 * 3, 100);
  Bytes out;
  stbi_write_jpg_to_func(append, &out, 8, 8, 3, grey.data(), 90);
  return out;
}

// A 1 x 1 GIF whose one pixel is blue, written out by hand.
Bytes gif() {
  return {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0,  // screen, a global table of two colours
          0, 0, 255, 0, 0, 0,                                    // blue, black
          0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0,                        // one image at 0,0 of 1 x 1
          2, 2, 0x44, 0x01, 0,                                   // LZW: clear, index 0, end
          0x3B};
}

// A PNG signature and header claiming the given size, with no pixel data.
Bytes pngHeader(std::uint32_t width, std::uint32_t height) {
  Bytes out = png();
  for (int i = 0; i < 4; ++i) {
    out[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
    out[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
  }
  return out;
}

TEST(DecodeRGBA, EveryPromisedKindGivesStraightRGBA) {
  const auto fromPng = tavlo_images::decodeRGBA(png());
  ASSERT_TRUE(fromPng);
  EXPECT_EQ(fromPng->width, 2u);
  EXPECT_EQ(fromPng->height, 1u);
  EXPECT_EQ(fromPng->rgba, kTwoPixels);

  const auto fromBmp = tavlo_images::decodeRGBA(bmp());
  ASSERT_TRUE(fromBmp);
  EXPECT_EQ(fromBmp->rgba, kTwoPixels);

  const auto fromJpeg = tavlo_images::decodeRGBA(jpeg());
  ASSERT_TRUE(fromJpeg);
  EXPECT_EQ(fromJpeg->width, 8u);
  ASSERT_EQ(fromJpeg->rgba.size(), 8u * 8 * 4);
  EXPECT_NEAR(fromJpeg->rgba[0], 100, 3);
  EXPECT_EQ(fromJpeg->rgba[3], 255);

  const auto fromGif = tavlo_images::decodeRGBA(gif());
  ASSERT_TRUE(fromGif);
  EXPECT_EQ(fromGif->rgba, (Bytes{0, 0, 255, 255}));
}

TEST(DecodeRGBA, RefusedBytesGiveNothing) {
  Bytes tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 32, 0, 1, 2, 3, 4};
  Bytes truncated = png();
  truncated.resize(40);
  const struct {
    const char* what;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"text", Bytes{'h', 'e', 'l', 'l', 'o'}},
      {"a kind not promised (TGA)", tga},
      {"a cut-off PNG", truncated},
      {"wider than 16384", pngHeader(16385, 1)},
      {"zero high", pngHeader(1, 0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(tavlo_images::decodeRGBA(c.bytes));
  }
}

}  // namespace
