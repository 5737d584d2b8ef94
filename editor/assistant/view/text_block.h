// A paragraph of a view's text wrapped between two edges: the lines, their
// height and where the first baseline sits below the block's top. The
// assistant's views lay every text out this way, so one rule spaces them all.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_painter.h"

namespace tvu::mcp {

struct TextBlock {
  std::vector<std::string> lines;
  float lineHeight = 0;  // ceil(ascent + descent + 4) of "Ag" in the block's type
  float ascent = 0;      // the first baseline's distance below the top
  float height() const { return lineHeight * static_cast<float>(lines.size()); }
  float baseline(float top, size_t line) const { return top + static_cast<float>(line) * lineHeight + ascent; }
};

// The line height and ascent of a type, as blocks and single lines use them.
TextBlock lineMetrics(const kit::Painter& p, kit::Type type);
// The text wrapped to the width into at most mostLines lines; with runOn the last
// line keeps the rest of the text instead of dropping it.
TextBlock textBlock(const kit::Painter& p, kit::Type type, const std::string& text, float width, uint32_t mostLines,
                    bool runOn = false);
// Seconds since 1970 as "HH:MM": local time, or UTC while the host clock is fixed.
std::string clockText(double at);

// The text in the interface language.
inline const char* localised(const char* english) { return l10nLookup(l10nHash(english), english); }

// Mixes a value's bytes into a layer key.
template <typename T>
void mix(uint64_t* h, const T& value) {
  hashBytes(h, &value, sizeof value);
}

}  // namespace tvu::mcp
