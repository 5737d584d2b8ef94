// The tooltip bubble: centred on its anchor, kept inside the given edges.
#include <algorithm>
#include <cmath>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"

namespace tvu::kit {
namespace {

// Sizes a bubble from its measured text, centres it on the anchor, moves it inside the edges,
// reports the rectangle and then paints shadow, card and words. Text that no longer fits is
// clipped at the end.
constexpr float kTextInset = 8;
constexpr float kVerticalRoom = 6;
constexpr float kLeastWidth = 24;
constexpr float kRadius = 6;

}  // namespace

void tooltip(const Painter& p, float anchorX, float top, const char* text, float minX, float maxX, float* rect) {
  const Theme& t = *p.theme;
  const Type caption = type(TypeRole::Caption, p.density);
  const TVUTextMetrics m = p.measure(caption, text);
  const float w = std::ceil(m.width) + 2 * kTextInset;
  const float h = std::ceil(m.ascent + m.descent) + kVerticalRoom;
  float x0 = std::round(anchorX - w / 2);
  if (x0 + w > maxX) x0 = maxX - w;
  // Applied after the right edge, so the left edge wins when the bubble is wider than the space.
  x0 = std::max(x0, minX);
  // With edges 0 and 100, a bubble 140 wide ends at 100. The least width may reach past maxX.
  const float x1 = std::min(x0 + w, std::max(maxX, x0 + kLeastWidth));
  const float y1 = top + h;
  writeRect(rect, x0, top, x1, y1);
  floatingShadow(p, x0, top, x1, y1, kRadius);
  p.buffer->rect(x0, top, x1, y1, kRadius, t.overlay);
  p.buffer->stroke(x0, top, x1, y1, kRadius, t.hairline);
  const float baseline = p.baseline(caption, top, y1);
  if (x1 - x0 >= w) {
    p.words(x0 + kTextInset, baseline, caption, 0, text, t.text);
  } else {
    TVUCommand* c = p.buffer->textAt(x0 + kTextInset, baseline, caption.font, caption.size, TVU_CLIP_END, text, t.text);
    // Sets where the clipping ends, keeping the same inset on the right as on the left.
    c->x1 = x1 - kTextInset;
  }
}

}  // namespace tvu::kit
