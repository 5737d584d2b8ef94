// The painter's text operations, the type scale, the size tables and fading.
#include "editor/kit/kit_painter.h"

#include <cmath>
#include <cstring>

namespace tvu::kit {
namespace {

// Metrics without a host measurer.
constexpr float kFixedWidthPerByte = 7;
// Together with the descent this gives a line of 10 points for any type size.
constexpr float kFixedAscent = 8;
constexpr float kFixedDescent = 2;
constexpr double kDisabledAlpha = 0.4;
// The two characters whose box sets a type's line: a capital's ascent and a descender.
constexpr char kGlyphBox[] = "Ag";

struct TypeRow {
  uint32_t font;
  float regular;
  float touch;
};
constexpr uint32_t kRoleCount = 8;
// Indexed by the value of TypeRole, so the rows must stay in the enum's order.
constexpr TypeRow kTypeScale[kRoleCount] = {
    {6, 26, 34},  // LargeTitle, bold
    {5, 17, 22},  // Title, semibold
    {4, 13, 17},  // Headline, semibold
    {0, 13, 16},  // Body, regular
    {2, 13, 15},  // Label, medium
    {3, 11, 13},  // Caption
    {7, 13, 14},  // Mono
    {10, 11, 12}, // MonoSmall
};
constexpr uint32_t kLabelBoldFont = 1;  // semibold

// Filled by position: a field added to or moved in Sizes needs the same change in both tables.
constexpr Sizes kRegularSizes{28, 22, 15, 30, 24, 20, 28, 16, 20, 3, 28, 28, 7, 0, 32};
constexpr Sizes kTouchSizes{44, 36, 18, 44, 36, 32, 44, 20, 32, 4, 44, 44, 7, 44, 44};

bool isTouch(Density density) { return density == Density::Touch; }

}  // namespace

Painter painter(CommandBuffer& buffer, const Theme& theme, const TVUPlatform& platform, Density density) {
  // Keeps pointers to the buffer and theme, so both must outlive the painter.
  return Painter{&buffer, &theme, platform, density};
}

Type type(TypeRole role, Density density) {
  const uint32_t index = static_cast<uint32_t>(role);
  const TypeRow& row = kTypeScale[index < kRoleCount ? index : static_cast<uint32_t>(TypeRole::Body)];
  return Type{row.font, isTouch(density) ? row.touch : row.regular};
}

Type labelBold(Density density) { return Type{kLabelBoldFont, type(TypeRole::Label, density).size}; }

const Sizes& sizes(Density density) { return isTouch(density) ? kTouchSizes : kRegularSizes; }

uint32_t faded(uint32_t colour, const State& state) {
  if (!state.disabled) return colour;
  // Alpha is the low byte, and adding 0.5 before the floor rounds it: 255 becomes 102 and 128
  // becomes 51. The colour bytes stay as they are.
  const auto alpha = static_cast<uint32_t>(std::floor((colour & 0xFF) * kDisabledAlpha + 0.5));
  return (colour & 0xFFFFFF00u) | alpha;
}

TVUTextMetrics Painter::measure(Type t, const char* text, uint32_t length) const {
  // The host's callback gets an empty string in place of null, and then a length of 0 whatever the
  // caller passed.
  if (platform.measure) return platform.measure(platform.context, t.font, text ? text : "", text ? length : 0, t.size);
  // The width counts bytes, not characters: 5 bytes give 35 points, and a multi-byte UTF-8
  // character counts more than once.
  return TVUTextMetrics{text ? kFixedWidthPerByte * static_cast<float>(length) : 0, kFixedAscent, kFixedDescent};
}

TVUTextMetrics Painter::measure(Type t, const char* text) const {
  return measure(t, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0);
}

float Painter::baseline(Type t, float y0, float y1) const {
  const TVUTextMetrics box = measure(t, kGlyphBox);
  // With y0 = 0, y1 = 28 and the fixed metrics, (28 + 8 - 2) / 2 = 17. The box then spans 9 to 19,
  // with 9 points free on either side. The same sample text is measured each time, so labels in
  // one row share a baseline.
  return std::round((y0 + y1 + box.ascent - box.descent) / 2);  // halves away from zero
}

void Painter::words(float x, float y, Type t, uint32_t flags, const char* text, uint32_t colour) const {
  if (!text || !*text) return;
  buffer->textAt(x, y, t.font, t.size, flags, text, colour);
}

void Painter::wordsTo(float x, float y, Type t, const char* text, uint32_t length, float right,
                      uint32_t colour) const {
  // The command is added first and amended through the returned pointer, so nothing else may be
  // added to the buffer in between. Unlike words, this also issues a command for empty text.
  TVUCommand* command = buffer->textAt(x, y, t.font, t.size, 0, text, length, colour);
  if (measure(t, text, length).width > right - x) {
    command->flags = TVU_CLIP_END;
    command->x1 = right;
  }
}

void Painter::wordsTo(float x, float y, Type t, const char* text, float right, uint32_t colour) const {
  wordsTo(x, y, t, text, text ? static_cast<uint32_t>(std::strlen(text)) : 0, right, colour);
}

}  // namespace tvu::kit
