// Any bytes as an art list: the reader must end with a result on every input,
// every role it accepts must draw in each style within its stated sheet, and
// small lists must come out of whole-list generation and the cover whole.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_generate.h"
#include "editor/assets/art_list.h"
#include "editor/capi/tvu.h"

using namespace tvu::art;

namespace {

// Drawing is the slow part; a few roles show whether the geometry holds.
constexpr size_t kRolesDrawn = 2;
// Lists up to this many sheet pixels in all also go through every style and the cover.
constexpr uint64_t kMaxGeneratedPixels = uint64_t{1} << 18;
constexpr uint32_t kSeed = 4;

void checkDrawn(const Role& role, const Indexed& out) {
  if (out.w != role.sheetW() || out.h != role.sheetH()) std::abort();
  if (out.pixels.size() != static_cast<size_t>(out.w) * static_cast<size_t>(out.h)) std::abort();
  for (uint8_t v : out.pixels) {
    if (v > kTransparent) std::abort();
  }
}

void checkGenerated(const std::vector<Role>& roles) {
  uint64_t pixels = 0;
  for (const Role& role : roles) pixels += static_cast<uint64_t>(role.sheetW()) * static_cast<uint64_t>(role.sheetH());
  if (pixels > kMaxGeneratedPixels) return;
  for (uint32_t style = 0; style < kStyleCount; ++style) {
    std::vector<Image> images;
    const bool drawn = generate(roles, style, "tavlo16", kSeed, &images);
    if (drawn != canFill(roles, style)) std::abort();
    if (!drawn && !images.empty()) std::abort();
    if (drawn && images.size() != roles.size()) std::abort();
    for (const Image& image : images) {
      if (image.rgba.size() != static_cast<size_t>(image.w) * static_cast<size_t>(image.h)) std::abort();
    }
    const std::vector<uint32_t> picture = cover(roles, style, "tavlo16", kSeed);
    if (drawn != (picture.size() == static_cast<size_t>(kCoverW) * kCoverH)) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> text(new char[size]);
  if (size) std::memcpy(text.get(), data, size);
  (void)starterLists(text.get(), size);
  // The C call reads NUL-terminated text.
  const std::string terminated(text.get(), size);
  std::vector<Role> roles;
  std::string error;
  const bool read = parseArtList(text.get(), size, &roles, &error);
  if (std::strlen(terminated.c_str()) == size) {
    for (uint32_t style = 0; style <= kStyleCount; ++style) {
      if (tvu_art_can_fill(terminated.c_str(), style) != (read && canFill(roles, style))) std::abort();
    }
  }
  if (!read) {
    if (error.empty()) std::abort();
    return 0;
  }
  for (size_t i = 0; i < roles.size() && i < kRolesDrawn; ++i) {
    const Role& role = roles[i];
    Indexed out;
    drawFlat(role, &out);
    checkDrawn(role, out);
    drawPlaceholder(role, &out);
    checkDrawn(role, out);
    drawGenerated(role, roleTable("tavlo16"), kSeed, &out);
    checkDrawn(role, out);
    if (role.house != nullptr) {
      drawPixel(role, &out);
      checkDrawn(role, out);
      drawOneBit(role, &out);
      checkDrawn(role, out);
    }
  }
  checkGenerated(roles);
  return 0;
}
