// Drawing the symbol picker: the dimmed view, the panel with its search field,
// the rows with their kind badges, names and details, and the scroll thumb.
#include <algorithm>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/window/command_table.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/base/l10n.h"
#include "editor/code/code_shared.h"

namespace tvu::code {
namespace {

constexpr uint32_t kDim = 0x0000004D;
constexpr float kPanelRadius = 12;
constexpr float kPickerRowRadius = 6;
constexpr float kBadge = 18;
constexpr float kBadgeRadius = 4;
constexpr float kBadgeLeft = 12;
// The badge's middle: kBadgeLeft 12 plus half of kBadge 18. kNameLeft adds up likewise, from 12 +
// 18 and a gap of 8.
constexpr float kBadgeCentre = 21;
constexpr float kBadgeBaseline = 13.5f;
constexpr uint32_t kBadgeFont = 8;
constexpr float kNameLeft = 38;
constexpr float kDetailRight = 14;
constexpr float kNameGap = 12;
constexpr float kQueryLeft = 10;
constexpr float kFieldRightPad = 10;
constexpr float kSymbolPickerCaretWidth = 1.5f;
constexpr float kCaretInset = 6;
constexpr float kThumbMin = 16;
constexpr float kLegible = 4.5f;
constexpr float kSeparatorGap = 8;
constexpr float kEmptyLeft = 16;

L10nLiteral placeholder = l10nLiteral("Jump to symbol…");
L10nLiteral no_match = l10nLiteral("No symbols match");

// Case tells two kinds apart: c is a component, C a class. The empty string after the switch
// serves a value outside the listed kinds.
const char* badge_letter(SymbolKind kind) {
  switch (kind) {
    case SymbolKind::function:
      return "f";
    case SymbolKind::component:
      return "c";
    case SymbolKind::variable:
      return "v";
    case SymbolKind::module:
      return "m";
    case SymbolKind::class_:
      return "C";
  }
  return "";
}

}  // namespace

void CodeView::draw_picker(CommandBuffer& out) const {
  if (!picker_open) return;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type body = kit::type(kit::TypeRole::Body, density);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const CodeTheme& ct = code_theme();
  const Box b = picker_rect();
  const Box f = picker_field_rect();
  const float r = picker_row_height();
  const float x1 = b.x + b.w;

  // Drawn from back to front: the dimming comes before the panel, so it darkens the code and not
  // the picker.
  out.rect(0, 0, width, height, 0, kDim);
  kit::floatingShadow(p, b.x, b.y, x1, b.y + b.h, kPanelRadius);
  out.rect(b.x, b.y, x1, b.y + b.h, kPanelRadius, theme->overlay);
  out.stroke(b.x, b.y, x1, b.y + b.h, kPanelRadius, theme->hairline);

  // The field: the kit's look, the query and the composition drawn over it.
  kit::State field_state{};
  field_state.selected = 1;
  const bool blank = picker_query.empty() && picker_marked.empty();
  // The placeholder is passed only while query and composition are both empty, as it would
  // otherwise lie under their text.
  kit::textField(p, f.x, f.y, f.x + f.w, "", blank ? placeholder.text() : "", nullptr, field_state);
  const float baseline = p.baseline(body, f.y, f.y + f.h);
  float x = f.x + kQueryLeft;
  p.words(x, baseline, body, 0, picker_query.c_str(), theme->text);
  x += p.measure(body, picker_query.c_str()).width;
  // The composition follows the query, underlined to set it apart until it is committed. x moves
  // past both, so the caret stands at the end of the text; the picker keeps no caret position
  // inside the query.
  if (!picker_marked.empty()) {
    p.words(x, baseline, body, 0, picker_marked.c_str(), theme->text);
    const float marked_width = p.measure(body, picker_marked.c_str()).width;
    out.rect(x, baseline + 2, x + marked_width, baseline + 3, 0, theme->accent);
    x += marked_width;
  }
  if (focused) out.rect(x, f.y + kCaretInset, x + kSymbolPickerCaretWidth, f.y + f.h - kCaretInset, 0, theme->accent);
  if (blank) {
    const std::string keys = commandChordText("edit.jump-to-symbol", hostPlatform);
    p.words(f.x + f.w - kFieldRightPad, p.baseline(caption, f.y, f.y + f.h), caption, TVU_TEXT_END, keys.c_str(),
            theme->textTertiary);
  }

  const float field_bottom = f.y + f.h;
  // The line lies 8 below the field and is 1 thick, so it fills the gap up to the first row, which
  // starts at kListGap, 9.
  out.rect(b.x, field_bottom + kSeparatorGap, x1, field_bottom + kSeparatorGap + 1, 0, theme->separator);
  const float list_top = picker_list_top();
  if (picker_matches.empty()) {
    p.words(b.x + kEmptyLeft, p.baseline(body, list_top, list_top + r), body, 0, no_match.text(), theme->textSecondary);
    return;
  }
  const size_t shown = picker_shown_rows();
  size_t drawn = 0;
  for (size_t i = 0; i < shown; ++i) {
    const size_t match = picker_scroll + i;
    if (match >= picker_matches.size()) break;
    drawn += 1;
    const NavEntry& e = picker_entries[picker_matches[match].index];
    const bool selected = match == picker_selection;
    const float y = list_top + r * static_cast<float>(i);
    // Follows the colour that lies under the badge: the panel, or the panel with the row's tint
    // blended in. The badge letter's ink is then fitted to the badge fill over this ground, and so
    // stays legible on selected and hovered rows too.
    uint32_t ground = theme->overlay;
    char id[48];
    std::snprintf(id, sizeof id, "code.symbols.%zu", i);
    // The target comes from layout_picker under the same id. If it isn't found, the row is drawn
    // without hover or press.
    const int32_t t = targets.find(targetId(id));
    const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
    if (selected) {
      out.rect(b.x + kRowInset, y, x1 - kRowInset, y + r, kPickerRowRadius, theme->accentTint);
      ground = blend_colour(theme->accentTint, theme->overlay);
    } else if (state.hovered || state.pressed) {
      out.rect(b.x + kRowInset, y, x1 - kRowInset, y + r, kPickerRowRadius, theme->fill);
      ground = blend_colour(theme->fill, theme->overlay);
    }
    const float badge_top = y + (r - kBadge) / 2;
    out.rect(b.x + kBadgeLeft, badge_top, b.x + kBadgeLeft + kBadge, badge_top + kBadge, kBadgeRadius, theme->fill);
    uint32_t ink = ct.text;
    if (e.kind == SymbolKind::function) ink = ct.function;
    if (e.kind == SymbolKind::component || e.kind == SymbolKind::class_) ink = ct.type;
    if (e.kind == SymbolKind::module) ink = ct.builtin;
    out.textAt(b.x + kBadgeCentre, badge_top + kBadgeBaseline, kBadgeFont, 0, TVU_TEXT_CENTER, badge_letter(e.kind),
               inkOn(ink, blend_colour(theme->fill, ground), kLegible));

    const std::string detail = picker_row_detail(e);
    const float row_baseline = p.baseline(body, y, y + r);
    const uint32_t detail_ink = e.api ? theme->accentInk : selected ? theme->text : theme->textSecondary;
    p.words(x1 - kDetailRight, p.baseline(caption, y, y + r), caption, TVU_TEXT_END, detail.c_str(), detail_ink);
    // The name must stop here to stay clear of the detail: with x1 at 500 and a detail 60 wide,
    // 500 - 14 - 60 - 12 = 414.
    const float limit = x1 - kDetailRight - p.measure(caption, detail.c_str()).width - kNameGap;
    std::string prefix;
    if (e.api && !e.detail.empty()) prefix = e.detail + ".";
    // A symbol of another module reads as module:name. A module's own row goes without the prefix,
    // and so do symbols of the current module, whose detail already says where they are.
    if (!e.api && e.module != checker.module_name && e.kind != SymbolKind::module) prefix = e.module + ":";
    float name_x = b.x + kNameLeft;
    if (!prefix.empty()) {
      p.wordsTo(name_x, row_baseline, body, prefix.c_str(), limit, selected ? theme->text : theme->textSecondary);
      // The prefix counts with its full width even where the limit cut it short, so name_x can
      // pass the limit; the name is then left out.
      name_x += p.measure(body, prefix.c_str()).width;
    }
    if (name_x < limit) {
      p.wordsTo(name_x, row_baseline, body, e.name.c_str(), limit, selected ? theme->accentInk : theme->text);
    }
  }
  const size_t c = picker_matches.size();
  // The thumb appears only when some matches don't fit, which also keeps c - drawn above 0. With
  // 10 of 40 matches shown at a row height of 28, the span is 280 and the thumb 70; at the last
  // scroll, 30, it starts 210 down and ends with the list. kThumbMin keeps it visible in long
  // lists, and the travel is worked out from the raised size.
  if (c > drawn && drawn > 0) {
    const auto s = static_cast<float>(drawn);
    const float span = s * r;
    const float thumb = std::max(span * s / static_cast<float>(c), kThumbMin);
    const float ty = list_top + (span - thumb) * static_cast<float>(picker_scroll) / static_cast<float>(c - drawn);
    out.rect(x1 - 5, ty + 2, x1 - 2, ty + thumb - 2, 1.5f, theme->textTertiary);
  }
}

}  // namespace tvu::code
