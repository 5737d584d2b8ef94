// PNG through stb_image and stb_image_write; decoding goes through the picture
// decoder every host shares, so one size bound holds everywhere.
#include "editor/pixel/base/png_codec.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <climits>

#include "editor/project/readers/picture_decode.h"

namespace tvu::pixel {
namespace {

// Turns PNG bytes into shared buffers of 0xRRGGBBAA words and back. decodePng tests the signature,
// lets decodePicture unpack the file and packs its R, G, B, A bytes into words; encodePng splits
// words into such bytes and has stb write them through appendBytes. Both make a pixel of alpha 0
// the word 0.
constexpr std::array<uint8_t, 8> kPngSignature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr int kChannels = 4;

// stb's writer calls this with the `png` vector of encodePng as context.
void appendBytes(void* context, void* data, int size) {
  auto* out = static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

bool decodePng(const uint8_t* bytes, uint64_t length, Pixels* out, int32_t* width, int32_t* height) {
  // The length test comes first because the signature comparison reads 8 bytes.
  if (bytes == nullptr || length < kPngSignature.size()) return false;
  // Other kinds of picture that stb_image reads are no PNG.
  if (!std::equal(kPngSignature.begin(), kPngSignature.end(), bytes)) return false;
  const std::optional<DecodedPicture> picture = decodePicture(std::span<const uint8_t>(bytes, length));
  // The outputs are set after this last refusal, so a failure leaves them as they were.
  if (!picture || picture->width == 0 || picture->height == 0) return false;
  auto words = std::make_shared<std::vector<uint32_t>>(size_t{picture->width} * picture->height);
  for (size_t i = 0; i < words->size(); ++i) {
    const uint8_t* p = &picture->rgba[i * kChannels];
    (*words)[i] = p[3] == 0 ? 0u
                            : (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
  }
  *out = std::move(words);
  *width = static_cast<int32_t>(picture->width);
  *height = static_cast<int32_t>(picture->height);
  return true;
}

std::vector<uint8_t> encodePng(const uint32_t* words, int32_t width, int32_t height) {
  std::vector<uint8_t> png;
  // stb takes the row stride as an int, so width * 4 must fit one: at most 536,870,911 pixels
  // across.
  if (words == nullptr || width < 1 || height < 1 || width > INT_MAX / kChannels) return png;
  const size_t count = size_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height);
  std::vector<uint8_t> rgba(count * kChannels);
  for (size_t i = 0; i < count; ++i) {
    // Transparent is 0 everywhere, so a saved picture decodes to the words saved.
    const uint32_t word = (words[i] & 0xFFu) == 0 ? 0u : words[i];
    rgba[i * 4 + 0] = static_cast<uint8_t>(word >> 24);
    rgba[i * 4 + 1] = static_cast<uint8_t>(word >> 16);
    rgba[i * 4 + 2] = static_cast<uint8_t>(word >> 8);
    rgba[i * 4 + 3] = static_cast<uint8_t>(word);
  }
  if (!stbi_write_png_to_func(appendBytes, &png, width, height, kChannels, rgba.data(), width * kChannels)) {
    // An empty result is how the caller learns of a failure, so partial bytes must not stay.
    png.clear();
  }
  return png;
}

}  // namespace tvu::pixel
