// Segmented controls: layout with padding that shrinks to fit, shortened labels, drawing.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::kit {
namespace {

// Lays out and draws a row of segments on one track. The drawing routine asks the layout for a
// rectangle per segment and the total width, then paints the track, the selected segment's plate,
// hover and press fills, labels and the focus ring. The layout narrows padding to respect a width
// limit but leaves the labels as they are. A caller that wants them shortened runs segmentLabels
// first with the same width and passes its results on.
constexpr float kLabelPadding[2] = {10, 14};
constexpr float kLeastPadding = 4;
// The margin at both ends of the control and the gap between segments.
constexpr float kSegmentMargin = 2;
constexpr float kTrackRadius = 8;
constexpr float kSegmentRadius = 6;
constexpr uint32_t kSegmentDropDark = 0x0000004D;
constexpr uint32_t kSegmentDropLight = 0x00000026;

// The width the margins and gaps take around `count` segments.
float fixedRoom(uint32_t count) { return kSegmentMargin * static_cast<float>(count - 1) + 2 * kSegmentMargin; }

// Measures in bold even though unselected labels are drawn in another type, so segments keep their
// widths when the selection moves.
float labelSum(const Painter& p, const char* const* labels, uint32_t count) {
  float sum = 0;
  for (uint32_t i = 0; i < count; ++i) sum += std::ceil(p.measure(labelBold(p.density), labels[i]).width);
  return sum;
}

}  // namespace

float segmentedLayout(const Painter& p, float x, float y, const char* const* labels, uint32_t count, float* rects,
                      float maxWidth) {
  const Sizes& s = sizes(p.density);
  float padding = kLabelPadding[densityIndex(p.density)];
  // The count test also protects fixedRoom, where count - 1 would wrap round at zero.
  if (count > 0 && maxWidth > 0) {
    // Room for padding on each side of each label: a limit of 200 with three labels summing to 120
    // leaves (200 - 8 - 120) / 6 = 12.
    const float room = (maxWidth - fixedRoom(count) - labelSum(p, labels, count)) / (2 * static_cast<float>(count));
    // Whole-number padding keeps the rounded-up segments within the limit. Below the least padding
    // the control grows past maxWidth instead.
    if (room < padding) padding = std::max(kLeastPadding, std::floor(room));
  }
  const float inset = (s.segmentedHeight - s.segmentHeight) / 2;
  float at = x + kSegmentMargin;
  for (uint32_t i = 0; i < count; ++i) {
    const float w = std::ceil(p.measure(labelBold(p.density), labels[i]).width + 2 * padding);
    float* r = rects + 4 * i;
    r[0] = at;
    r[1] = y + inset;
    r[2] = at + w;
    r[3] = y + inset + s.segmentHeight;
    at += w;
    if (i + 1 < count) at += kSegmentMargin;
  }
  return at + kSegmentMargin - x;
}

// The buffer must hold count * capacity bytes and outlive `out`, whose entries point either at the
// caller's labels or into it.
void segmentLabels(const Painter& p, const char* const* labels, uint32_t count, float width, const char** out,
                   char* buffer, uint32_t capacity) {
  for (uint32_t i = 0; i < count; ++i) out[i] = labels[i];
  if (count == 0 || width <= 0) return;
  const float sum = labelSum(p, labels, count);
  const float fixed = fixedRoom(count);
  if (width >= sum + fixed + 2 * kLeastPadding * static_cast<float>(count)) return;
  // An equal share per label: width 150 and three segments give floor(142 / 3) - 8 = 39. Shorter
  // labels keep their own width and do not pass on what they leave.
  const float per = std::floor((width - fixed) / static_cast<float>(count)) - 2 * kLeastPadding;
  const Type type = labelBold(p.density);
  for (uint32_t i = 0; i < count; ++i) {
    if (std::ceil(p.measure(type, labels[i]).width) > per) {
      out[i] = ellipsized(p, type, labels[i], std::max(per, 0.0f), buffer + uint64_t{i} * capacity, capacity);
    }
  }
}

void segmented(const Painter& p, float x, float y, const char* const* labels, uint32_t count, int selectedIndex,
               int hovered, int pressed, bool disabled, int focused, float maxWidth) {
  const Theme& t = *p.theme;
  const Sizes& s = sizes(p.density);
  // Keeps the layout from writing past rects; further labels are not shown.
  count = std::min(count, kMaxSegments);
  float rects[4 * kMaxSegments];
  const float total = segmentedLayout(p, x, y, labels, count, rects, maxWidth);
  const State state{0, 0, 0, static_cast<uint8_t>(disabled ? 1 : 0), 0};
  const bool dark = themeIsDark(t);
  p.buffer->rect(x, y, x + total, y + s.segmentedHeight, kTrackRadius, faded(t.fill, state));
  const uint32_t dim = inkOn(t.textSecondary, over(t.fill, dark ? t.overlay : t.ground), kLegibleContrast);
  for (uint32_t i = 0; i < count; ++i) {
    const int index = static_cast<int>(i);
    const float* r = rects + 4 * i;
    const bool active = !disabled && (index == hovered || index == pressed);
    Type labelType = labelBold(p.density);
    uint32_t labelColour = t.text;
    if (index == selectedIndex) {
      if (isHighContrast(t)) {
        p.buffer->rect(r[0], r[1], r[2], r[3], kSegmentRadius, faded(t.segmentSelected, state));
        p.buffer->stroke(r[0], r[1], r[2], r[3], kSegmentRadius, faded(t.accentOutline, state));
        // The radius shrinks with the one-point inset, so both outlines curve around the same
        // centres.
        p.buffer->stroke(r[0] + 1, r[1] + 1, r[2] - 1, r[3] - 1, kSegmentRadius - 1, faded(t.accentOutline, state));
      } else {
        // Painted before the plate and one point lower, so the plate covers all but its lower
        // edge.
        p.buffer->rect(r[0], r[1] + 1, r[2], r[3] + 1, kSegmentRadius, faded(dark ? kSegmentDropDark : kSegmentDropLight, state));
        p.buffer->rect(r[0], r[1], r[2], r[3], kSegmentRadius, faded(t.segmentSelected, state));
      }
    } else {
      if (active) p.buffer->rect(r[0], r[1], r[2], r[3], kSegmentRadius, index == pressed ? t.fillHover : t.fill);
      labelType = type(TypeRole::Label, p.density);
      // With no selection all labels take the full text colour; otherwise the idle ones are
      // dimmed.
      labelColour = selectedIndex < 0 || active ? t.text : dim;
    }
    p.words((r[0] + r[2]) / 2, p.baseline(labelType, r[1], r[3]), labelType, TVU_TEXT_CENTER, labels[i],
            faded(labelColour, state));
    if (index == focused && !disabled) focusRing(p, r[0], r[1], r[2], r[3], kSegmentRadius);
  }
}

}  // namespace tvu::kit
