// The centred block that fills an empty pane: icon, title, text and an optional action.
#include <cmath>
#include <string>
#include <vector>

#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu::kit {
namespace {

// Lays out and draws one centred column in a single pass. Title and body are wrapped first,
// because the height of the whole block must be known before its top can be placed; icon, title
// lines, body lines and button then follow downwards from that top. The button's rectangle goes
// back to the caller through actionRect, so that it can be hit-tested against what was drawn.
constexpr float kSideRoom = 32;
constexpr uint32_t kEmptyTitleLines = 2;
constexpr uint32_t kBodyLines = 4;
constexpr float kEmptyLineGap = 3;
constexpr float kIconBlock = 40;
constexpr float kIconCentre = 16;
constexpr float kEmptyIconSide = 32;
constexpr float kTitleToBody = 8;
constexpr float kBodyToAction = 16;

}  // namespace

void emptyState(const Painter& p, float x0, float y0, float x1, float y1, Icon icon, const char* title,
                const char* body, const char* actionLabel, const State& actionState, float* actionRect, float extra) {
  const Theme& t = *p.theme;
  const Sizes& s = sizes(p.density);
  const float textWidth = (x1 - x0) - kSideRoom;
  const Type headline = type(TypeRole::Headline, p.density);
  const Type caption = type(TypeRole::Caption, p.density);

  std::vector<std::string> titleLines = wrapLines(p, headline, title, textWidth, kEmptyTitleLines);
  // Keeps at least one line, so that the (nt - 1) gaps below cannot become negative; an empty line
  // takes up height but draws nothing.
  if (titleLines.empty()) titleLines.emplace_back();
  uint32_t starts[kBodyLines];
  uint32_t lengths[kBodyLines];
  uint32_t bodyLines = wrap(p, caption, body, textWidth, starts, lengths, kBodyLines);
  // In this case starts and lengths are not read, because the single-line branch below draws body
  // itself.
  if (bodyLines == 0) bodyLines = 1;  // the whole body on one line

  const TVUTextMetrics tm = p.measure(headline, title);
  const TVUTextMetrics bm = p.measure(caption, body);
  const float lt = tm.ascent + tm.descent;
  const float lb = bm.ascent + bm.descent;
  const auto nt = static_cast<float>(titleLines.size());
  const auto nb = static_cast<float>(bodyLines);
  const float titleBlock = nt * lt + (nt - 1) * kEmptyLineGap;
  const float bodyBlock = nb * lb + (nb - 1) * kEmptyLineGap;
  const bool hasAction = actionLabel && *actionLabel;
  const float action = hasAction ? s.buttonHeight + kBodyToAction : 0;
  // The extra height counts towards the centring but nothing is drawn in it: the block moves up by
  // half of extra, which leaves that room below it for the caller.
  const float total = kIconBlock + titleBlock + kTitleToBody + bodyBlock + action + extra;
  const float top = std::round((y0 + y1 - total) / 2);
  const float cx = (x0 + x1) / 2;

  drawIcon(*p.buffer, icon, cx, top + kIconCentre, kEmptyIconSide, t.textSecondary);
  for (size_t i = 0; i < titleLines.size(); ++i) {
    p.words(cx, top + kIconBlock + static_cast<float>(i) * (lt + kEmptyLineGap) + tm.ascent, headline, TVU_TEXT_CENTER,
            titleLines[i].c_str(), t.text);
  }
  // The title lines are each counted with a gap after them, so one gap is taken back here. With
  // two lines of height 10 this is 26 + 5 = 31, the same as titleBlock 23 plus 8.
  const float bodyTop = top + kIconBlock + nt * (lt + kEmptyLineGap) + (kTitleToBody - kEmptyLineGap);
  if (bodyLines == 1) {
    p.words(cx, bodyTop + bm.ascent, caption, TVU_TEXT_CENTER, body, t.textSecondary);
  } else {
    for (uint32_t i = 0; i < bodyLines; ++i) {
      // A blank line draws nothing but keeps its place, since the position comes from i.
      if (lengths[i] == 0) continue;
      // A line is a slice of body without its own terminator, so its length must be passed.
      p.buffer->textAt(cx, bodyTop + static_cast<float>(i) * (lb + kEmptyLineGap) + bm.ascent, caption.font, caption.size,
                       TVU_TEXT_CENTER, body + starts[i], lengths[i], t.textSecondary);
    }
  }
  if (!hasAction) {
    // Clears the rectangle so that the caller does not keep one from an earlier frame.
    writeRect(actionRect, 0, 0, 0, 0);
    return;
  }
  const float buttonTop = bodyTop + bodyBlock + kBodyToAction;
  const float w = buttonWidth(p, ButtonKind::Primary, actionLabel, Icon::None, false);
  const float left = std::round(cx - w / 2);
  button(p, left, buttonTop, left + w, buttonTop + s.buttonHeight, ButtonKind::Primary, actionLabel, Icon::None,
         actionState, false);
  writeRect(actionRect, left, buttonTop, left + w, buttonTop + s.buttonHeight);
}

}  // namespace tvu::kit
