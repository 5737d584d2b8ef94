// Wrapping the assistant views' paragraphs and writing their clock times.
#include "editor/assistant/view/text_block.h"

#include <cmath>
#include <cstdio>
#include <ctime>

#include "editor/base/host_clock.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::mcp {
namespace {

// Room above and below the glyph box of every line.
constexpr float kLineLeading = 4;
// The most lines any block of these views asks for.
constexpr uint32_t kMostLines = 32;

}  // namespace

TextBlock lineMetrics(const kit::Painter& p, kit::Type type) {
  const TVUTextMetrics box = p.measure(type, "Ag");
  TextBlock block;
  block.lineHeight = std::ceil(box.ascent + box.descent + kLineLeading);
  block.ascent = box.ascent;
  return block;
}

TextBlock textBlock(const kit::Painter& p, kit::Type type, const std::string& text, float width, uint32_t mostLines,
                    bool runOn) {
  TextBlock block = lineMetrics(p, type);
  if (mostLines > kMostLines) mostLines = kMostLines;
  uint32_t starts[kMostLines] = {};
  uint32_t lengths[kMostLines] = {};
  const uint32_t count = kit::wrap(p, type, text.c_str(), width, starts, lengths, mostLines);
  for (uint32_t i = 0; i < count; ++i) {
    const bool last = runOn && i + 1 == count;
    block.lines.push_back(last ? text.substr(starts[i]) : text.substr(starts[i], lengths[i]));
  }
  return block;
}

std::string clockText(double at) {
  // A time from outside may be anything; one past any calendar reads as 1970.
  constexpr double kLatest = 253402300799.0;  // the last second of year 9999
  const std::time_t seconds = at >= 0 && at <= kLatest ? static_cast<std::time_t>(at) : 0;
  std::tm parts{};
  if (hostClockFixed()) {
    gmtime_r(&seconds, &parts);
  } else {
    localtime_r(&seconds, &parts);
  }
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", parts.tm_hour, parts.tm_min);
  return text;
}

}  // namespace tvu::mcp
