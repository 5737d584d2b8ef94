// A byte count in words for the pack pages and the sprite export sheet.
#include "editor/settings/pack_words.h"

#include <cstdio>

namespace tvu::packs {
namespace {

constexpr uint64_t kKilo = 1000;
constexpr uint64_t kTenKilo = 10000;
constexpr uint64_t kMega = 1000000;

}  // namespace

std::string sizeWords(uint64_t bytes) {
  char text[48];
  const auto value = static_cast<double>(bytes);
  if (bytes < kKilo) {
    std::snprintf(text, sizeof text, "%u B", static_cast<unsigned>(bytes));
  } else if (bytes < kTenKilo) {
    std::snprintf(text, sizeof text, "%.1f KB", value / kKilo);
  } else if (bytes < kMega) {
    std::snprintf(text, sizeof text, "%.0f KB", value / kKilo);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", value / kMega);
  }
  return text;
}

}  // namespace tvu::packs
