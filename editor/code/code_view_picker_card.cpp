// The floating card the colour and tile pickers stand in beside the code: its
// shadowed frame, the Done button of the touch layout, and the footer that
// shows the literal's value, its words and Done (or the keys that use it).
#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr float kCardRadius = 12;
constexpr float kCardDoneHeight = 40;
// This is measured to the button's top, so with a height of 40 it leaves 2 points under the
// button.
constexpr float kDoneFromBottom = 42;
constexpr float kDoneFromRight = 6;
constexpr float kDonePad = 24;
constexpr float kDoneLeast = 64;
constexpr float kDoneGap = 8;
constexpr float kValueGap = 10;

L10nLiteral keys_hint = l10nLiteral("\u21A9 Use \u00B7 Esc Cancel");

}  // namespace

// The width that the footer's right end takes up. draw_picker_footer works out the same amount as
// right_part, so the two must change together. The Painter has no command buffer because it only
// measures here.
float CodeView::picker_footer_right_part() const {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p{nullptr, theme, platform, density};
  if (touch) return picker_done_width() + kDoneGap;
  return p.measure(kit::type(kit::TypeRole::Caption, density), keys_hint.text()).width + 4;
}

float CodeView::picker_done_width() const {
  const kit::Painter p{nullptr, theme, platform, kit::Density::Touch};
  // A label 30 wide gives 54 and is raised to kDoneLeast, 64; a label 50 wide gives 74.
  return std::max(p.measure(kit::type(kit::TypeRole::Label, kit::Density::Touch), done_label.text()).width + kDonePad,
                  kDoneLeast);
}

Box CodeView::picker_done_rect(const Box& card) const {
  // The box is empty outside the touch layout and for a card without height. draw_picker_footer
  // takes a zero width to mean that there is no button and draws the key hint instead.
  if (!touch || card.h <= 0) return {};
  const float w = picker_done_width();
  return {card.x + card.w - w - kDoneFromRight, card.y + card.h - kDoneFromBottom, w, kCardDoneHeight};
}

void CodeView::draw_picker_frame(CommandBuffer& out, const Box& r) const {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const float right = r.x + r.w;
  const float bottom = r.y + r.h;
  // The order counts: the fill covers the part of the shadow under the card, and the stroke comes
  // last so that the fill doesn't hide its inner half.
  kit::floatingShadow(p, r.x, r.y, right, bottom, kCardRadius);
  out.rect(r.x, r.y, right, bottom, kCardRadius, theme->overlay);
  out.stroke(r.x, r.y, right, bottom, kCardRadius, theme->separator);
}

void CodeView::draw_picker_footer(CommandBuffer& out, const Box& r, float footer, float inset,
                                  const std::string& value, bool has_value, const std::string& words,
                                  const Box& done) const {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const float right = r.x + r.w;
  const float bottom = r.y + r.h;
  const float inner = right - inset;
  const float footer_top = bottom - footer;
  // The rule stays one point in from either side so that it doesn't run over the frame's stroke.
  out.line(r.x + 1, footer_top, right - 1, footer_top, 1, theme->separator);
  const float base = p.baseline(caption, footer_top, bottom);
  const float x0 = r.x + inset + 2;
  // Without a value, the text that stands in its place is drawn in the secondary colour.
  out.textAt(x0, base, kCodeFont, editor.layout.font_size, 0, value.c_str(),
             has_value ? theme->text : theme->textSecondary);
  // Room kept at the right for Done or the key hint. The words start kValueGap after the measured
  // value and are limited to what remains: with inner at 300 and a button 64 wide they stop at 300
  // - 72 = 228.
  const float right_part = done.w > 0 ? done.w + kDoneGap : p.measure(caption, keys_hint.text()).width + 4;
  p.wordsTo(x0 + editor.layout.measure(value) + kValueGap, base, caption, words.c_str(), inner - right_part,
            theme->textSecondary);
  if (done.w > 0) {
    out.rect(done.x, done.y, done.x + done.w, done.y + done.h, 4, theme->accent);
    p.words(done.x + done.w / 2, p.baseline(label, done.y, done.y + done.h), label, TVU_TEXT_CENTER, done_label.text(),
            theme->onAccent);
  } else {
    p.words(inner, base, caption, TVU_TEXT_END, keys_hint.text(), theme->textSecondary);
  }
}

}  // namespace tvu::code
