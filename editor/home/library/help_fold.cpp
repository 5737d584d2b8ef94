// Folding byte by byte: the Latin-1 capitals are two-byte UTF-8 after 0xC3,
// whose lower-case forms lie 0x20 further on with the same first byte.
#include "editor/home/library/help_fold.h"

#include <cstdint>

namespace tvu::help {
namespace {

constexpr uint8_t kLatinLead = 0xC3;
constexpr uint8_t kCapitalFirst = 0x80;  // À
constexpr uint8_t kCapitalLast = 0x9E;   // Þ
constexpr uint8_t kTimes = 0x97;         // ×
constexpr uint8_t kCaseStep = 0x20;

}  // namespace

std::string fold(std::string_view text) {
  std::string out(text);
  for (size_t i = 0; i < out.size(); ++i) {
    const auto byte = static_cast<uint8_t>(out[i]);
    if (byte >= 'A' && byte <= 'Z') {
      out[i] = static_cast<char>(byte + kCaseStep);
    } else if (byte == kLatinLead && i + 1 < out.size()) {
      const auto next = static_cast<uint8_t>(out[i + 1]);
      if (next >= kCapitalFirst && next <= kCapitalLast && next != kTimes) out[i + 1] = static_cast<char>(next + kCaseStep);
      ++i;
    }
  }
  return out;
}

}  // namespace tvu::help
