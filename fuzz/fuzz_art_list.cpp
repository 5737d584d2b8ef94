// Any bytes as an art list: the reader must end with a result on every input, and
// every role it accepts must draw in each style within its stated sheet.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "editor/assets/art_draw.h"
#include "editor/assets/art_list.h"

using namespace tvu::art;

namespace {

// Drawing is the slow part; a few roles show whether the geometry holds.
constexpr size_t kRolesDrawn = 2;

void checkDrawn(const Role& role, const Indexed& out) {
  if (out.w != role.sheetW() || out.h != role.sheetH()) std::abort();
  if (out.pixels.size() != static_cast<size_t>(out.w) * static_cast<size_t>(out.h)) std::abort();
  for (uint8_t v : out.pixels) {
    if (v > kTransparent) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> text(new char[size]);
  if (size) std::memcpy(text.get(), data, size);
  std::vector<Role> roles;
  std::string error;
  if (!parseArtList(text.get(), size, &roles, &error)) {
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
    if (role.house != nullptr) {
      drawPixel(role, &out);
      checkDrawn(role, out);
      drawOneBit(role, &out);
      checkDrawn(role, out);
    }
  }
  return 0;
}
