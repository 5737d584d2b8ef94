// Any bytes as the sidecar of a fixed 8 x 8 picture: the document loads, and
// what it writes loads again to the same sidecar text and content hash.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/pixel/sprite_doc.h"

namespace {

constexpr std::int32_t kSide = 8;

const std::vector<std::uint8_t>& picture() {
  static const std::vector<std::uint8_t> png = [] {
    std::vector<std::uint32_t> words(kSide * kSide, 0);
    for (std::size_t i = 0; i < words.size(); i += 3) words[i] = 0x3A5A40FFu + static_cast<std::uint32_t>(i);
    return tvu::pixel::encodePng(words.data(), kSide, kSide);
  }();
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t>& png = picture();
  tvu::pixel::SpriteDoc doc;
  if (!doc.load(png.data(), png.size(), reinterpret_cast<const char*>(data), size)) std::abort();
  const std::string meta = doc.metaJson();
  const std::vector<std::uint8_t> written = doc.png();
  tvu::pixel::SpriteDoc again;
  if (!again.load(written.data(), written.size(), meta.data(), meta.size())) std::abort();
  if (again.metaJson() != meta || again.hash() != doc.hash()) std::abort();
  return 0;
}
