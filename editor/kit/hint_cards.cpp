// Hint cards: title lines, the body with the inline Run chip, the button row.
#include "editor/kit/hint_cards.h"

#include <algorithm>
#include <cstring>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_shared.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/kit/kit_words.h"
#include "editor/base/l10n.h"

namespace tvu::kit {
namespace {

// Measures and draws a hint card from top to bottom: title lines, wrapped body, button row.
// hintCard first asks hintCardHeight for the full height, because the background is drawn before
// the content, and then walks down the same stack of gaps and lines. hintBody serves both steps
// through its draw flag, so measuring and drawing break lines alike. A change to the vertical
// layout has to be made in both hintCardHeight and hintCard.
constexpr char kRunPlaceholder[] = "{run}";
// Leaves out the terminating zero, which strncmp would otherwise require right after the
// placeholder.
constexpr uint32_t kRunPlaceholderBytes = sizeof kRunPlaceholder - 1;
constexpr float kBodyLineGap = 3;
constexpr uint32_t kTitleLines = 2;
constexpr float kHintMargin = 20;
constexpr float kTop = 18;
constexpr float kGap = 6;
constexpr float kBottom = 12;
constexpr float kCardRadius = 16;
constexpr float kButtonGap = 4;

// Caps the width but sets no lower bound. A width of 500 gives a card of 360, with 360 - 2 * 20 =
// 320 left for text.
float cardWidth(float width) { return std::min(width, kHintCardMaxWidth); }

}  // namespace

std::vector<std::string> hintTitleLines(const Painter& p, float width, const char* title) {
  std::vector<std::string> lines =
      wrapLines(p, type(TypeRole::Title, p.density), title, cardWidth(width) - 2 * kHintMargin, kTitleLines);
  // An empty title still takes up one line, so the height and the body's position count at least
  // one.
  if (lines.empty()) lines.emplace_back();
  return lines;
}

// Places one token at a time and breaks lines greedily. Null or empty text still returns the
// height of one line. With draw off, x and y have no effect on the result.
float hintBody(const Painter& p, const char* text, bool draw, float x, float y, float width) {
  const Theme& t = *p.theme;
  const Type body = type(TypeRole::Body, p.density);
  const TVUTextMetrics box = glyphBox(p, body);
  const float lineHeight = box.ascent + box.descent + kBodyLineGap;
  if (!text || !*text) return lineHeight;
  const float space = p.measure(body, " ").width;
  const float chipWidth = runChipWidth(p);
  uint32_t line = 0;
  float runningX = 0;
  uint32_t pos = 0;
  for (;;) {
    bool spaced = false;
    // A run of spaces only sets a flag, so several count as one, and those before a line feed or
    // the end of the text add no width.
    while (text[pos] == ' ') {
      ++pos;
      spaced = true;
    }
    if (text[pos] == '\0') break;
    if (text[pos] == '\n') {  // ends the line: the next token starts at the left edge
      ++pos;
      ++line;
      runningX = 0;
      continue;
    }
    const bool chip = std::strncmp(text + pos, kRunPlaceholder, kRunPlaceholderBytes) == 0;
    // The words drawn as text: the whole word, or what follows the chip up to
    // the next word end (such as a full stop), which stays with the chip.
    const uint32_t words = chip ? pos + kRunPlaceholderBytes : pos;
    // The next round starts at this end, so for a plain word it must lie beyond pos for the loop
    // to advance. After a chip it may equal words, since the placeholder's bytes are already
    // passed.
    const uint32_t end = l10nWordEnd(text, words);
    const float wordsWidth = p.measure(body, text + words, end - words).width;
    const float tokenWidth = chip ? chipWidth + wordsWidth : wordsWidth;
    float placed = spaced && runningX > 0 ? runningX + space : runningX;
    // Width 100, runningX 70, space 4 and a token of 30 make 104, so the token moves to the next
    // line and the space is dropped. Testing placed > 0 keeps an overlong token from leaving an
    // empty line before it; it runs past the width instead.
    if (placed > 0 && placed + tokenWidth > width) {
      ++line;
      placed = 0;
    }
    if (draw) {
      const float baseline = y + static_cast<float>(line) * lineHeight + box.ascent;
      float at = x + placed;
      if (chip) {
        // Passes the middle of the glyph box as the chip's height: with ascent 12 and descent 4
        // the box runs from 12 above the baseline to 4 below, so its middle is 4 above.
        runChip(p, at, baseline - (box.ascent - box.descent) / 2);
        at += chipWidth;
      }
      if (end > words) {
        p.buffer->textAt(at, baseline, body.font, body.size, 0, text + words, end - words, t.textSecondary);
      }
    }
    runningX = placed + tokenWidth;
    pos = end;
  }
  // line counts breaks, so the height has one more; a trailing line feed therefore adds an empty
  // line.
  return lineHeight * static_cast<float>(line + 1);
}

float hintCardHeight(const Painter& p, float width, const char* title, const char* body) {
  const float w = cardWidth(width);
  const TVUTextMetrics m = p.measure(type(TypeRole::Title, p.density), title);
  const auto n = static_cast<float>(hintTitleLines(p, width, title).size());
  return kTop + n * (m.ascent + m.descent) + kGap + hintBody(p, body, false, 0, 0, w - 2 * kHintMargin) + kGap +
         sizes(p.density).smallButtonHeight + kBottom;
}

float hintCard(const Painter& p, float x, float y, float width, const char* title, const char* body,
               const State& dismissState, float* dismissRect, const char* actionLabel, const State* actionState,
               float* actionRect, bool primaryAction, Icon actionIcon) {
  const Theme& t = *p.theme;
  const float w = cardWidth(width);
  // Takes the uncapped width, as hintCardHeight and hintTitleLines apply the cap themselves.
  const float h = hintCardHeight(p, width, title, body);
  floatingShadow(p, x, y, x + w, y + h, kCardRadius);
  p.buffer->rect(x, y, x + w, y + h, kCardRadius, t.overlay);
  p.buffer->stroke(x, y, x + w, y + h, kCardRadius, t.hairline);

  const Type titleType = type(TypeRole::Title, p.density);
  const TVUTextMetrics m = p.measure(titleType, title);
  const std::vector<std::string> lines = hintTitleLines(p, width, title);
  for (size_t i = 0; i < lines.size(); ++i) {
    p.words(x + kHintMargin, y + kTop + m.ascent + static_cast<float>(i) * (m.ascent + m.descent), titleType, 0,
            lines[i].c_str(), t.text);
  }
  const float bodyTop = y + kTop + static_cast<float>(lines.size()) * (m.ascent + m.descent) + kGap;
  const float bodyHeight = hintBody(p, body, true, x + kHintMargin, bodyTop, w - 2 * kHintMargin);

  const float top = bodyTop + bodyHeight + kGap;
  const float bottom = top + sizes(p.density).smallButtonHeight;
  const float right = x + w - kHintMargin;
  // A named local, so that the reference below stays valid until the buttons are drawn.
  const State resting{};
  const State& action = actionState ? *actionState : resting;
  const bool hasAction = actionLabel && *actionLabel;
  const float dismissWidth = buttonWidth(p, ButtonKind::Plain, gotItWord(), Icon::None, true);
  float dismissRight = 0;
  // A primary action takes the right end and pushes the dismiss button left. With right at 340 and
  // an action 100 wide, the action spans 240 to 340 and the dismiss button ends at 236. Without a
  // label this falls to the other branch, even when primaryAction is set.
  if (primaryAction && hasAction) {
    const float actionWidth = buttonWidth(p, ButtonKind::Primary, actionLabel, actionIcon, true);
    button(p, right - actionWidth, top, right, bottom, ButtonKind::Primary, actionLabel, actionIcon, action, true);
    writeRect(actionRect, right - actionWidth, top, right, bottom);
    dismissRight = right - actionWidth - kButtonGap;
  } else {
    // Shifted by the plain padding so the word lines up with the card's text margin.
    dismissRight = right + buttonPadding(ButtonKind::Plain, p.density, true);
    if (hasAction) {
      // Here the dismiss button keeps the right end and the action sits to its left, without
      // actionIcon.
      const float actionRight = dismissRight - dismissWidth - kButtonGap;
      const float actionWidth = buttonWidth(p, ButtonKind::Secondary, actionLabel, Icon::None, true);
      button(p, actionRight - actionWidth, top, actionRight, bottom, ButtonKind::Secondary, actionLabel, Icon::None,
             action, true);
      writeRect(actionRect, actionRight - actionWidth, top, actionRight, bottom);
    }
  }
  button(p, dismissRight - dismissWidth, top, dismissRight, bottom, ButtonKind::Plain, gotItWord(), Icon::None,
         dismissState, true);
  writeRect(dismissRect, dismissRight - dismissWidth, top, dismissRight, bottom);
  return h;
}

}  // namespace tvu::kit
