// The words a sound pane shows for a sound's length and a play position.
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "editor/sound/sound_decode.h"
#include "engine/saturating.h"

namespace tvu::sound {
namespace {

constexpr int kWordsBytes = 48;
constexpr int64_t kSecondsPerMinute = 60;
constexpr int64_t kMaxTenth = 9;

}  // namespace

std::string durationWords(float seconds) {
  char text[kWordsBytes];
  if (seconds < 1.0f) {
    std::snprintf(text, sizeof text, "%.0f ms", static_cast<double>(seconds) * 1000.0);
  } else {
    std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(seconds));
  }
  return text;
}

std::string timeWords(double seconds) {
  if (!(seconds > 0.0)) seconds = 0.0;  // negative and NaN times read as the start
  // Saturating conversions keep an endless length from being undefined.
  const int64_t whole = tvToInt64Truncated(seconds);
  const int64_t tenths = std::min(kMaxTenth, tvToInt64Truncated((seconds - static_cast<double>(whole)) * 10.0));
  char text[kWordsBytes];
  std::snprintf(text, sizeof text, "%" PRId64 ":%02" PRId64 ".%" PRId64, whole / kSecondsPerMinute,
                whole % kSecondsPerMinute, tenths);
  return text;
}

}  // namespace tvu::sound
