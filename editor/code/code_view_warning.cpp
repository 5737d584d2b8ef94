// The asset warnings card: with the caret in a string that names a missing
// asset, a card under the line with the warning's sentence and its two fixes,
// the closest existing name and a new asset of the missing kind.
#include <cmath>

#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

// Works out which asset warning the caret is in, then measures, registers and draws the card for
// it and applies its two fixes. Nothing about the card is stored here: the words, rectangles and
// actions each start again from warning_at_caret, so they follow the caret and the diagnostics as
// they stand at that moment. The layout step registers the press targets, and the drawing step
// looks them up by id for their state, so layout has to come first for a button to show it.
L10nLiteral warning_label = l10nLiteral("Warning");
L10nLiteral use_text = l10nLiteral("Use \u201C{name}\u201D");
L10nLiteral new_image = l10nLiteral("New Image\u2026");
L10nLiteral new_tilemap = l10nLiteral("New Tilemap\u2026");
L10nLiteral new_font = l10nLiteral("New Font\u2026");
L10nLiteral new_sound_bank = l10nLiteral("New Sound Bank\u2026");

constexpr uint32_t kUseTextBytes = 256;
constexpr uint32_t kNewAssetOpen = 6;
// A floor for the width cap in narrow views, not for the card: a short sentence still gives a card
// narrower than this.
constexpr float kMinWarningWidth = 160;

struct WarningCardSizes {
  float inset;     // P
  float row;       // R: the sentence's row
  float icon;      // I
  float side;      // S: room beside the sentence
  float height;    // H0: the card without buttons
  float margin;    // M: added to the content width
};
// The rows below add up with these numbers. For the pointer, the buttons start at 12 / 2 + 22 + 2
// = 30, and a card with buttons is 34 + button height + 6 high, which leaves 10 under them.
constexpr WarningCardSizes kPointer{12, 22, 14, 20, 34, 24};
constexpr WarningCardSizes kTouch{14, 26, 16, 22, 40, 28};

// The buttons' widths; 0 for an absent one.
void warning_buttons(const kit::Painter& p, const std::string& use, const std::string& made, float* use_width,
                            float* new_width) {
  // A width is the bold label plus the padding of its button kind on both sides, rounded up so
  // that the text is not cut: a label of 60.2 with a padding of 12 gives 85.
  const kit::Type bold = kit::labelBold(p.density);
  *use_width = use.empty() ? 0
                           : std::ceil(p.measure(bold, use.c_str()).width +
                                       2 * kit::buttonPadding(kit::ButtonKind::Primary, p.density, false));
  *new_width = made.empty() ? 0
                            : std::ceil(p.measure(bold, made.c_str()).width +
                                        2 * kit::buttonPadding(kit::ButtonKind::Secondary, p.density, false));
}

}  // namespace

// Returns an index into diagnostics, or -1 for no card. Another popup or a selection takes
// precedence. The index holds only until the diagnostics change.
int32_t CodeView::warning_at_caret() const {
  if (completions_shown() || hover_link_shown() || symbol_picker_open() || editor.has_selection()) return -1;
  const Pos caret = editor.caret;
  for (size_t i = 0; i < diagnostics.size(); ++i) {
    const Diagnostic& d = diagnostics[i];
    if (!asset_warning(d) || d.range.start.line != caret.line || d.range.end.line != caret.line) continue;
    // Both ends count: for a range from column 4 to 9, a caret at 4 or at 9 still shows the card.
    // The first match in list order wins.
    if (d.range.start.column <= caret.column && caret.column <= d.range.end.column) return static_cast<int32_t>(i);
  }
  return -1;
}

// Empty words mean there is no such button, and the measuring, layout and drawing code all rely on
// that.
std::string CodeView::warning_use_words() const {
  const int32_t w = warning_at_caret();
  if (w < 0 || diagnostics[static_cast<size_t>(w)].suggestion.empty()) return {};
  const L10nArg name{"name", 0, diagnostics[static_cast<size_t>(w)].suggestion.c_str(), 0};
  char out[kUseTextBytes];
  l10nFormat(out, sizeof out, use_text.text(), &name, 1);
  return out;
}

std::string CodeView::warning_new_words() const {
  const int32_t w = warning_at_caret();
  if (w < 0) return {};
  const std::string& kind = diagnostics[static_cast<size_t>(w)].new_kind;
  if (kind == "image") return new_image.text();
  if (kind == "tilemap") return new_tilemap.text();
  if (kind == "font") return new_font.text();
  if (kind == "sound-bank") return new_sound_bank.text();
  // A kind without a label here gets no button for a new asset.
  return {};
}

// An empty box stands for no card, so callers test the height before they use the rest.
Box CodeView::warning_card_rect() const {
  const int32_t w = warning_at_caret();
  if (w < 0) return {};
  const Diagnostic& d = diagnostics[static_cast<size_t>(w)];
  const WarningCardSizes& k = touch ? kTouch : kPointer;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p{nullptr, theme, platform, density};
  const float sentence = std::ceil(k.side + p.measure(kit::labelBold(density), d.sentence.c_str()).width) + 4;
  float use_width = 0;
  float new_width = 0;
  warning_buttons(p, warning_use_words(), warning_new_words(), &use_width, &new_width);
  const float buttons = use_width + new_width + (use_width > 0 && new_width > 0 ? 8 : 0);
  float content = sentence;
  float h = k.height;
  if (buttons > 0) {
    // The wider of the two rows sets the width. A sentence of 124 over buttons of 90 and 80 with
    // their gap of 8 gives 178, and the pointer margin of 24 makes the card 202 wide.
    content = std::max(buttons, sentence);
    h += kit::sizes(density).buttonHeight + 6;
  }
  const float card_w = std::min(std::max(width - 16, kMinWarningWidth), content + k.margin);
  float x = editor.layout.x_of(editor.buffer, d.range.start) + text_left() - scroll_x - 10;
  // Keeps 8 free on the left and, where the card fits, on the right. The inner max matters in a
  // narrow view: with a width of 150 and a card of 160 the right-hand bound would be -18, so 8 is
  // used instead.
  x = x < 8 ? 8 : std::min(x, std::max(width - card_w - 8, 8.0f));
  const float line_top = line_top_in_view(d.range.start.line);
  const float below = line_top + editor.layout.line_height + 6;
  const float limit = visible_height() - 4;
  float y = below;
  // The card goes above the line only if it would run past the bottom of the view. A signature
  // card already above the line pushes it higher, so that the two don't overlap.
  if (below + h > limit) {
    const Box card = signature_rect();
    const float edge = card.w > 0 && card.y < line_top ? card.y - 4 : line_top - 6;
    const float above = edge - h;
    // With no room above either, the card goes back below, where its end may be out of view,
    // rather than over what lies above the code.
    y = above < code_top() ? below : above;
  }
  return {x, y, card_w, h};
}

Box CodeView::warning_use_rect() const {
  const Box card = warning_card_rect();
  const std::string use = warning_use_words();
  if (card.h <= 0 || use.empty()) return {};
  const WarningCardSizes& k = touch ? kTouch : kPointer;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  float use_width = 0;
  float new_width = 0;
  warning_buttons(kit::Painter{nullptr, theme, platform, density}, use, {}, &use_width, &new_width);
  // The top repeats the sum behind the card's height, so a change to one needs the other. The
  // width is cut to the space between the insets.
  return {card.x + k.inset, card.y + k.inset / 2 + k.row + 2, std::min(card.w - 2 * k.inset, use_width),
          kit::sizes(density).buttonHeight};
}

Box CodeView::warning_new_rect() const {
  const Box card = warning_card_rect();
  const std::string made = warning_new_words();
  if (card.h <= 0 || made.empty()) return {};
  const WarningCardSizes& k = touch ? kTouch : kPointer;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  float use_width = 0;
  float new_width = 0;
  warning_buttons(kit::Painter{nullptr, theme, platform, density}, {}, made, &use_width, &new_width);
  // Starts after the other button if there is one, otherwise at the inset, so a lone button is
  // always on the left.
  const Box use = warning_use_rect();
  const float x = use.h > 0 ? use.x + use.w + 8 : card.x + k.inset;
  // Gets what room is left: in a card from 100 to 300 with an inset of 12 and a start at 240, a
  // button of 80 is cut to 48. The outer max stops the width from going negative when nothing is
  // left.
  return {x, card.y + k.inset / 2 + k.row + 2, std::max(0.0f, std::min(card.x + card.w - k.inset - x, new_width)),
          kit::sizes(density).buttonHeight};
}

void CodeView::layout_warning() {
  const Box card = warning_card_rect();
  if (card.h <= 0) return;
  const Diagnostic& d = diagnostics[static_cast<size_t>(card_warning)];
  const int32_t group = targets.add(-1, kRoleGroup, "code.warning", warning_label.text(), card.x, card.y,
                                    card.x + card.w, card.y + card.h, 0);
  targets.setValue(group, d.sentence.c_str());
  targets.targets[group].scrolls = 0;
  targets.targets[group].layer = kLayerCards;
  const auto button = [&](const char* id, const std::string& label, const Box& r, uint32_t action) {
    // A button that is absent or has been squeezed to no width gets no target, so it can't be
    // pressed or focused.
    if (r.h <= 0 || r.w <= 0) return;
    const int32_t t =
        targets.add(group, kRoleButton, id, label.c_str(), r.x, r.y, r.x + r.w, r.y + r.h, kActionPress | kActionFocus);
    targets.targets[t].scrolls = 0;
    targets.targets[t].layer = kLayerCards;
    // The action travels in the target's first data slot, which is what tells the two buttons
    // apart when one is pressed.
    targets.targets[t].data[0] = action;
  };
  button("code.warning.use", warning_use_words(), warning_use_rect(), kActionWarningUse);
  button("code.warning.new", warning_new_words(), warning_new_rect(), kActionWarningNew);
}

void CodeView::draw_warning(CommandBuffer& out) const {
  const Box card = warning_card_rect();
  if (card.h <= 0) return;
  const Diagnostic& d = diagnostics[static_cast<size_t>(warning_at_caret())];
  const WarningCardSizes& k = touch ? kTouch : kPointer;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const float right = card.x + card.w;
  kit::floatingShadow(p, card.x, card.y, right, card.y + card.h, 12);
  out.rect(card.x, card.y, right, card.y + card.h, 12, theme->raised);
  out.stroke(card.x, card.y, right, card.y + card.h, 12, theme->warning);
  const float row_top = card.y + k.inset / 2;
  kit::drawIcon(out, kit::Icon::Warning, card.x + k.inset + k.icon / 2, row_top + k.row / 2, k.icon, theme->warning);
  const kit::Type bold = kit::labelBold(density);
  p.wordsTo(card.x + k.inset + k.icon + 6, p.baseline(bold, row_top, row_top + k.row), bold, d.sentence.c_str(),
            right - k.inset, theme->text);
  const auto button = [&](const char* id, const std::string& label, const Box& r, kit::ButtonKind kind) {
    if (r.h <= 0) return;
    // The ids must match those given in layout_warning. Without a target the button is drawn in
    // its default state.
    const int32_t t = targets.find(targetId(id));
    const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
    kit::button(p, r.x, r.y, r.x + r.w, r.y + r.h, kind, label.c_str(), kit::Icon::None, state, false);
  };
  button("code.warning.use", warning_use_words(), warning_use_rect(), kit::ButtonKind::Primary);
  button("code.warning.new", warning_new_words(), warning_new_rect(), kit::ButtonKind::Secondary);
}

bool CodeView::use_closest_name() {
  const int32_t w = warning_at_caret();
  if (w < 0) return false;
  // A copy, not a reference: the suggestion is still needed while the edit runs, and the edit and
  // the checker may replace the diagnostics.
  const Diagnostic d = diagnostics[static_cast<size_t>(w)];
  // The range must hold a character at each end that stays in place. With a length of 1 or less,
  // the start moved in by one would pass the end.
  if (d.suggestion.empty() || d.code == kAssetTileAndAnimation || d.range.end.column - d.range.start.column <= 1) {
    return false;
  }
  // Replaces only what is between the quotes: a range from column 10 to 16 has columns 11 to 15
  // replaced. A range of two, an empty string, becomes a plain insertion.
  editor.replace_range({{d.range.start.line, d.range.start.column + 1}, {d.range.end.line, d.range.end.column - 1}},
                       d.suggestion, EditKind::plain);
  after_edit(false);
  // Checks at once, so that the warning just dealt with does not linger until a later check.
  run_checker_now();
  return true;
}

bool CodeView::new_asset_for_warning() {
  const int32_t w = warning_at_caret();
  if (w < 0) return false;
  const Diagnostic& d = diagnostics[static_cast<size_t>(w)];
  if (d.new_kind.empty()) return false;
  // The request is the kind alone or the kind and name joined by a colon, such as "image" or
  // "image:hero".
  const std::string request = d.new_name.empty() ? d.new_kind : d.new_kind + ":" + d.new_name;
  requestOpen(kNewAssetOpen, request.c_str(), nullptr);
  return true;
}

}  // namespace tvu::code
