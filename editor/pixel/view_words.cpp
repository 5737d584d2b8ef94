// Filling the named places of the pixel views' localised texts.
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
namespace {

// Longer results are cut; no text of the pixel views comes near it.
constexpr uint32_t kFilledCapacity = 1024;

}  // namespace

std::string filled(const char* format, std::initializer_list<L10nArg> args) {
  char out[kFilledCapacity];
  const uint32_t length =
      l10nFormat(out, sizeof out, localised(format), args.begin(), static_cast<uint32_t>(args.size()));
  return std::string(out, length < sizeof out ? length : sizeof out - 1);
}

}  // namespace tvu::pixel
