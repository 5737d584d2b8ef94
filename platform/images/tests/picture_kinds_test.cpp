// TIFF, WebP and HEIC pictures written here with their own libraries, read
// back through decodeRGBA; and the straightening of premultiplied pixels.
#include <libheif/heif.h>
#include <tiffio.h>
#include <webp/encode.h>

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/images/decode_rgba.h"
#include "platform/images/straight_alpha.h"

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the address sanitizer with a macro, Clang through __has_feature. The second test
// sits in an inner #if because a compiler without __has_feature could not parse the call. If
// neither applies, the name stays undefined and counts as 0 below.
#define TAVLO_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TAVLO_LEAK_CHECKED 1
#endif
#endif
#if TAVLO_LEAK_CHECKED
#include <sanitizer/lsan_interface.h>
#endif

namespace {

using Bytes = std::vector<std::uint8_t>;

// Opaque red, half-transparent green, opaque blue, transparent black.
const Bytes kFourPixels = {255, 0, 0, 255, 0, 200, 0, 128, 0, 0, 255, 255, 0, 0, 0, 0};

// Files written here are not removed, so each picture needs its own name within a run. Without
// TEST_TMPDIR, which Bazel sets, they land in /tmp.
std::string scratch(const std::string& name) {
  const char* dir = std::getenv("TEST_TMPDIR");
  return std::string(dir != nullptr ? dir : "/tmp") + "/" + name;
}

// A file that cannot be opened gives empty bytes, which the tests catch with ASSERT_FALSE before
// they decode.
Bytes readAll(const std::string& path) {
  Bytes bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    std::uint8_t buffer[65536];
    std::size_t count = 0;
    while ((count = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + count);
    std::fclose(file);
  }
  return bytes;
}

// A deflated TIFF of `rows` rows, each a copy of `row`: RGBA with unassociated alpha, or RGB.
Bytes tiff(const std::string& name, std::uint32_t width, std::uint32_t rows, const Bytes& row, bool alpha = true) {
  const std::string path = scratch(name);
  TIFF* out = TIFFOpen(path.c_str(), "w");
  if (out == nullptr) return {};
  TIFFSetField(out, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(out, TIFFTAG_IMAGELENGTH, rows);
  TIFFSetField(out, TIFFTAG_SAMPLESPERPIXEL, alpha ? 4 : 3);
  TIFFSetField(out, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(out, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(out, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(out, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  TIFFSetField(out, TIFFTAG_ROWSPERSTRIP, 64);
  const std::uint16_t extra[] = {EXTRASAMPLE_UNASSALPHA};
  // This tag marks the fourth sample as alpha that is not premultiplied. decodeTIFF looks for the
  // same tag to decide whether to straighten, so the RGB variant leaves it out. Like the other
  // tags, it must be set before the first row is written.
  if (alpha) TIFFSetField(out, TIFFTAG_EXTRASAMPLES, 1, extra);
  // TIFFWriteScanline wants a buffer it may change, which the const row cannot be.
  Bytes line = row;
  for (std::uint32_t y = 0; y < rows; ++y) {
    if (TIFFWriteScanline(out, line.data(), y, 0) != 1) {
      TIFFClose(out);
      return {};
    }
  }
  // Closing writes out what libtiff still holds, including the directory, so the file is read back
  // only afterwards.
  TIFFClose(out);
  return readAll(path);
}

// The stride of 16 is four pixels of 4 bytes. Lossless encoding is what lets the test compare the
// decoded pixels exactly.
Bytes webp() {
  std::uint8_t* encoded = nullptr;
  const std::size_t size = WebPEncodeLosslessRGBA(kFourPixels.data(), 4, 1, 16, &encoded);
  Bytes bytes(encoded, encoded + size);
  WebPFree(encoded);
  return bytes;
}

// heif_context_write hands the finished file to this callback, with the Bytes to fill as userdata.
// It appends, so the data may come in several pieces.
heif_error write(heif_context*, const void* data, std::size_t size, void* userdata) {
  auto* out = static_cast<Bytes*>(userdata);
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
  return heif_error{heif_error_Ok, heif_suberror_Unspecified, "ok"};
}

// An 8 x 8 HEIC of one opaque colour, encoded losslessly in RGB.
Bytes heic(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
#if TAVLO_LEAK_CHECKED
  // The HEVC encoder keeps a block for the life of the process.
  __lsan::ScopedDisabler encoderKeepsABlock;
#endif
  heif_context* context = heif_context_alloc();
  heif_encoder* encoder = nullptr;
  Bytes bytes;
  // Without an HEVC encoder in the libheif build the result stays empty, and the test then fails
  // with a message that says so.
  if (heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok) {
    heif_encoder_set_lossless(encoder, 1);
    heif_image* image = nullptr;
    heif_image_create(8, 8, heif_colorspace_RGB, heif_chroma_interleaved_RGB, &image);
    heif_image_add_plane(image, heif_channel_interleaved, 8, 8, 8);
    int stride = 0;
    std::uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < 8; ++y) {
      for (int x = 0; x < 8; ++x) {
        // Rows are found by stride, which may be larger than the 24 bytes of eight RGB pixels.
        plane[y * stride + x * 3] = r;
        plane[y * stride + x * 3 + 1] = g;
        plane[y * stride + x * 3 + 2] = b;
      }
    }
    heif_color_profile_nclx* nclx = heif_nclx_color_profile_alloc();
    // The identity matrix stores G, B and R as they are. A conversion to YCbCr would round the
    // colours even with a lossless encoder.
    nclx->matrix_coefficients = heif_matrix_coefficients_RGB_GBR;
    nclx->full_range_flag = 1;
    heif_encoding_options* options = heif_encoding_options_alloc();
    // The options only point at the profile, so it has to live until the encoding is done and is
    // freed after them.
    options->output_nclx_profile = nclx;
    if (heif_context_encode_image(context, image, encoder, options, nullptr).code == heif_error_Ok) {
      heif_writer writer{1, write};
      heif_context_write(context, &writer, &bytes);
    }
    heif_encoding_options_free(options);
    heif_nclx_color_profile_free(nclx);
    heif_image_release(image);
    heif_encoder_release(encoder);
  }
  heif_context_free(context);
  return bytes;
}

// The TIFF comparison allows one step because the trip through premultiplied bytes rounds twice:
// green 200 at alpha 128 becomes 100, and (100 × 255 + 64) / 128 gives 199.
TEST(PictureKinds, TiffWebPAndHeicDecodeToTheirPixels) {
  const Bytes fromTiff = tiff("four.tif", 4, 1, kFourPixels);
  ASSERT_FALSE(fromTiff.empty());
  const auto tiffPicture = tavlo_images::decodeRGBA(fromTiff);
  ASSERT_TRUE(tiffPicture);
  EXPECT_EQ(tiffPicture->width, 4u);
  EXPECT_EQ(tiffPicture->height, 1u);
  ASSERT_EQ(tiffPicture->rgba.size(), kFourPixels.size());
  // The reader premultiplies on the way; straightening comes back within one step.
  for (std::size_t i = 0; i < kFourPixels.size(); ++i) EXPECT_NEAR(tiffPicture->rgba[i], kFourPixels[i], 1) << i;
  // Alpha is not scaled on the way and an opaque pixel is left alone, so these two bytes must
  // match exactly.
  EXPECT_EQ(tiffPicture->rgba[0], 255);
  EXPECT_EQ(tiffPicture->rgba[7], 128);

  const auto webpPicture = tavlo_images::decodeRGBA(webp());
  ASSERT_TRUE(webpPicture);
  EXPECT_EQ(webpPicture->width, 4u);
  EXPECT_EQ(webpPicture->rgba, kFourPixels);

  // Three different values, so that swapped channels would show. The file has no alpha, hence the
  // 255 expected below.
  const Bytes fromHeic = heic(200, 40, 90);
  ASSERT_FALSE(fromHeic.empty()) << "no HEVC encoder";
  const auto heicPicture = tavlo_images::decodeRGBA(fromHeic);
  ASSERT_TRUE(heicPicture);
  EXPECT_EQ(heicPicture->width, 8u);
  EXPECT_EQ(heicPicture->height, 8u);
  ASSERT_EQ(heicPicture->rgba.size(), 8u * 8 * 4);
  for (std::size_t at = 0; at < heicPicture->rgba.size(); at += 4) {
    EXPECT_NEAR(heicPicture->rgba[at], 200, 1);
    EXPECT_NEAR(heicPicture->rgba[at + 1], 40, 1);
    EXPECT_NEAR(heicPicture->rgba[at + 2], 90, 1);
    EXPECT_EQ(heicPicture->rgba[at + 3], 255);
  }
}

TEST(PictureKinds, TheLargestSideIsDecodedAndOneMoreRefused) {
  const Bytes wide = tiff("wide.tif", 16385, 1, Bytes(16385 * 4, 255));
  // Makes sure the refusal below comes from the width and not from a file that was never written.
  ASSERT_FALSE(wide.empty());
  EXPECT_FALSE(tavlo_images::decodeRGBA(wide));

  Bytes row(16384 * 3, 0);
  // Sets every third byte from index 2, which makes the row opaque blue.
  for (std::size_t at = 2; at < row.size(); at += 3) row[at] = 255;
  // Two rows are enough: the limit is on each side, and a square of the
  // largest side would take a gigabyte of test memory.
  const Bytes largest = tiff("largest.tif", 16384, 2, row, false);
  ASSERT_FALSE(largest.empty());
  const auto picture = tavlo_images::decodeRGBA(largest);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 16384u);
  EXPECT_EQ(picture->height, 2u);
  ASSERT_EQ(picture->rgba.size(), 16384ull * 2 * 4);
  // The last pixel starts at 16384 × 2 × 4 - 4 = 131068. Finding blue there shows that the second
  // row was decoded to its end.
  const std::size_t last = picture->rgba.size() - 4;
  EXPECT_EQ((Bytes{picture->rgba[last], picture->rgba[last + 1], picture->rgba[last + 2], picture->rgba[last + 3]}),
            (Bytes{0, 0, 255, 255}));
}

TEST(PictureKinds, BrokenFilesOfTheNewKindsGiveNothing) {
  Bytes cutTiff = tiff("cut.tif", 4, 1, kFourPixels);
  // Twelve bytes keep the TIFF signature, and the 20 of the WebP keep RIFF and WEBP. Both
  // therefore get past kindOf, and it is the library decoders that must refuse them.
  cutTiff.resize(12);
  Bytes cutWebp = webp();
  cutWebp.resize(20);
  // The ftyp box claims 24 bytes, but only 16 are there and no image follows.
  const Bytes notHeic = {0, 0, 0, 24, 'f', 't', 'y', 'p', 'h', 'e', 'i', 'c', 0, 0, 0, 0};
  for (const Bytes& bytes : {cutTiff, cutWebp, notHeic}) EXPECT_FALSE(tavlo_images::decodeRGBA(bytes));
}

// The first pixel shows the division: (64 × 255 + 64) / 128 is exactly 128. The second has a
// colour above its alpha and meets the cap. The last two, with alpha 0 and 255, must come back
// untouched.
TEST(StraightAlpha, PremultipliedColoursComeBackRoundedAndCapped) {
  Bytes pixels = {64, 0, 0, 128, 200, 0, 0, 100, 7, 8, 9, 0, 10, 20, 30, 255};
  tavlo_images::unpremultiply(pixels);
  EXPECT_EQ(pixels, (Bytes{128, 0, 0, 128, 255, 0, 0, 100, 7, 8, 9, 0, 10, 20, 30, 255}));
}

}  // namespace
