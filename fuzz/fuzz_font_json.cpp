// Any bytes as a ".font.json" beside a fixed 16 x 16 atlas: the font document
// loads, and what it writes loads again to the same text and content hash. The
// first text may differ from the second: a name read in the font dialect can
// hold a control byte, which the writer escapes as \u and the dialect reads plain.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "editor/pixel/font_doc.h"
#include "editor/pixel/font_raster.h"

namespace {

constexpr std::int32_t kSide = 16;

const std::vector<std::uint8_t>& atlas() {
  static const std::vector<std::uint8_t> png = [] {
    std::vector<std::uint32_t> words(kSide * kSide, 0);
    for (std::size_t i = 0; i < words.size(); i += 5) words[i] = 0xFFFFFFFFu;
    return tvu::pixel::encodePng(words.data(), kSide, kSide);
  }();
  return png;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t>& png = atlas();
  tvu::font::FontDoc doc;
  doc.load(reinterpret_cast<const char*>(data), size, png.data(), png.size(), nullptr, 0, nullptr);
  const std::string text = doc.json();
  std::vector<std::uint32_t> drawn;
  std::int32_t width = 0, height = 0;
  tvu::font::drawText(doc.state, "Ag\nz", &drawn, &width, &height);
  tvu::font::FontDoc second;
  if (!second.load(text.data(), text.size(), png.data(), png.size(), nullptr, 0, nullptr)) std::abort();
  const std::string settled = second.json();
  tvu::font::FontDoc third;
  if (!third.load(settled.data(), settled.size(), png.data(), png.size(), nullptr, 0, nullptr)) std::abort();
  if (third.json() != settled || third.hash() != second.hash()) std::abort();
  return 0;
}
