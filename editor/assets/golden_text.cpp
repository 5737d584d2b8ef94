// The golden listing: one digest per starter list, style and seed over every
// sheet and the cover, so that any change of a drawer, table or encoder shows.
#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/base/sha256.h"

namespace tvu {
namespace art {

namespace {

constexpr uint32_t kGoldenSeeds[] = {1, 4127, 2026};
constexpr const char* kGoldenPalette = "tavlo16";

std::string hexOf(const uint8_t* digest) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint32_t i = 0; i < kSha256DigestBytes; ++i) {
    text += kHex[digest[i] >> 4];
    text += kHex[digest[i] & 15];
  }
  return text;
}

}  // namespace

std::string goldenText(const char* text, size_t length) {
  std::string listing;
  for (const StarterList& list : starterLists(text, length)) {
    for (uint32_t style = 0; style < kStyleCount; ++style) {
      for (const uint32_t seed : kGoldenSeeds) {
        std::vector<Image> images;
        if (!generate(list.roles, style, kGoldenPalette, seed, &images)) continue;
        Sha256 digest;
        for (const Image& image : images) {
          digest.add(image.file.c_str(), image.file.size() + 1);  // the name with its terminating zero
          const std::vector<uint8_t> bytes = png(image);
          digest.add(bytes.data(), bytes.size());
        }
        const std::vector<uint8_t> coverBytes = pngRgba(cover(list.roles, style, kGoldenPalette, seed), kCoverW, kCoverH);
        digest.add(coverBytes.data(), coverBytes.size());
        uint8_t out[kSha256DigestBytes];
        digest.finish(out);
        listing += std::string(styleKey(style)) + " " + list.id + " " + std::to_string(seed) + " " + hexOf(out) + "\n";
      }
    }
  }
  return listing;
}

}  // namespace art
}  // namespace tvu
