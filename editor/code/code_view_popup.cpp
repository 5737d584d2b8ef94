// The completion popup's box, shown window and hit targets, and its drawing:
// rows with their kind letter, label and hint, the easing rows as curves.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "engine/easing.h"

namespace tvu::code {
namespace {

L10nLiteral completions_label = l10nLiteral("Completions");
L10nLiteral reference_label = l10nLiteral("Reference");
L10nLiteral play_label = l10nLiteral("Play {sound}");
L10nLiteral stop_label = l10nLiteral("Stop {sound}");

// The most rows shown at once; longer lists are windowed around the selection by
// completion_first_row.
constexpr size_t kMostRows = 8;
constexpr float kMinimumWidth = 80;
constexpr uint32_t kSelectedFlag = 0x40;
constexpr int kCurveSegments = 12;
constexpr float kBadgeContrast = 4.5f;

float row_height_for(bool touch) { return completion_row_height(touch); }

// The letter for a row's badge. Kinds without a case of their own get "f", just as draw_popup
// gives them the function colour.
const char* letter_of(CompletionKind kind) {
  switch (kind) {
    case CompletionKind::property:
      return "p";
    case CompletionKind::module:
      return "m";
    case CompletionKind::type:
      return "T";
    case CompletionKind::keyword:
      return "k";
    case CompletionKind::variable:
      return "v";
    case CompletionKind::value:
      return "\"";
    case CompletionKind::argument:
      return "=";
    default:
      return "f";
  }
}

}  // namespace

// The "in" shape of a base name, from the engine's own curves; linear for any other name.
float ease_sample(std::string_view base, float t) {
  struct Base {
    std::string_view name;
    TvEaseType in;
  };
  constexpr Base kBases[] = {{"quad", TvEaseType::InQuad},       {"cubic", TvEaseType::InCubic},
                             {"expo", TvEaseType::InExpo},       {"back", TvEaseType::InBack},
                             {"elastic", TvEaseType::InElastic}, {"bounce", TvEaseType::InBounce}};
  // Matches bare names such as "quad"; ease_curve has already taken off the direction prefix.
  for (const Base& b : kBases) {
    if (b.name == base) return tvEase(b.in, t);
  }
  return t;
}

// Strips one character from each end of the label, takes the part after the last underscore as the
// base, and builds the other directions from the "in" shape. A quoted "in_out_quad" becomes
// in_out_quad, with base quad.
float ease_curve(std::string_view label, float t) {
  const std::string_view name = label.size() > 2 ? label.substr(1, label.size() - 2) : label;
  const size_t underscore = name.rfind('_');
  const std::string_view base = underscore == std::string_view::npos ? name : name.substr(underscore + 1);
  if (name == "linear") return t;
  // "in_out_" also begins with "in_", so it has to be ruled out here to reach the last line.
  if (name.starts_with("in_") && !name.starts_with("in_out_")) return ease_sample(base, t);
  // The "in" shape turned half round: out_quad at 0.5 is 1 - 0.25 = 0.75.
  if (name.starts_with("out_")) return 1 - ease_sample(base, 1 - t);
  // Two half-size copies of the "in" shape, the second turned round, meeting at 0.5. For quad, t
  // 0.25 gives 0.125 and t 0.75 gives 0.875. A name with neither prefix lands here too, and with
  // an unknown base the result is just t.
  return t < 0.5f ? ease_sample(base, 2 * t) / 2 : 1 - ease_sample(base, 2 - 2 * t) / 2;
}

// Works the row count back out of the height completion_rect chose, which is rows times the row
// height plus 8 of padding. Rounding rather than truncating keeps a small float error from losing
// a row.
size_t CodeView::completion_visible_rows() const {
  const Box b = completion_rect();
  if (b.h <= 0) return 0;
  return static_cast<size_t>(std::lround((b.h - 8) / row_height_for(touch != 0)));
}

// The window follows from the selection alone, with no scroll position stored. Once the selection
// is past the first window it sits on the last row shown: with 8 rows and item 9 selected, the
// window is items 2 to 9.
size_t CodeView::completion_first_row() const {
  const size_t v = completion_visible_rows();
  return completion_selected < v ? 0 : static_cast<size_t>(completion_selected) - v + 1;
}

// Layout, drawing and the row count all start from this box, so a change to its padding of 8 must
// be matched in completion_visible_rows and in the 4 points above the first row. An empty list
// gives an empty box, which those callers take as no popup.
Box CodeView::completion_rect() const {
  if (completion_items.empty()) return {};
  const float row = row_height_for(touch != 0);
  size_t rows = std::min(completion_items.size(), kMostRows);
  const float floor_width = touch ? 360 : 280;
  const float wanted =
      asset_list() ? std::min(std::max(width - 8, floor_width), asset_list_width()) : (touch ? 300 : 240);
  // The view's width less 8 limits the wanted width, but not below the minimum: a view 200 wide
  // gives 192, one 60 wide gives 80.
  const float w = std::min(std::max(kMinimumWidth, width - 8), wanted);
  float x = editor.layout.x_of(editor.buffer, {completion_context.line, completion_context.start}) + text_left() -
            scroll_x - 26;
  // Keeps 4 points free at both sides. When the view is too narrow for that, the inner max makes
  // the left margin win.
  x = x < 4 ? 4 : std::min(x, std::max(4.0f, width - w - 4));
  const float top = line_top_in_view(completion_context.line);
  const Box card = signature_rect();
  const bool card_shown = card.w > 0;
  // The signature card may lie on either side of the line. The popup starts beyond it on that
  // side, so the two do not overlap.
  const float below_start = card_shown && card.y >= top ? card.y + card.h + 4 : top + editor.layout.line_height + 2;
  const float above_end = card_shown && card.y < top ? card.y - 4 : top - 2;
  const auto fit = [&](float room) {
    const float n = std::floor((room - 8) / row);
    // Too little room makes n negative, and a negative float must not be converted to an unsigned
    // size. Room of 100 with rows of 24 fits 3.
    return n < 0 ? size_t{0} : static_cast<size_t>(n);
  };
  const size_t fit_below = fit(visible_height() - 4 - below_start);
  const size_t fit_above = fit(above_end - code_top() - 4);
  float y = below_start;
  // Below the line is preferred; above is used only when the rows do not fit below and more of
  // them fit above. Of 8 rows with room for 3 below and 6 above, 6 go above; with 3 below and 2
  // above, 3 go below. At least one row is kept even if neither side has room.
  if (rows > fit_below) {
    if (fit_above > fit_below) {
      rows = std::min(rows, fit_above);
      // Uses the reduced row count, so the card's lower edge rests on above_end however many rows
      // were cut.
      y = above_end - (static_cast<float>(rows) * row + 8);
    } else {
      rows = std::min(rows, std::max(fit_below, size_t{1}));
    }
  }
  return {x, y, w, static_cast<float>(rows) * row + 8};
}

// Registers hit targets from the same boxes that draw_popup uses, so what is drawn and what can be
// pressed agree.
void CodeView::layout_popup() {
  const Box b = completion_rect();
  if (b.h <= 0) return;
  const float row = row_height_for(touch != 0);
  const int32_t list =
      targets.add(-1, kRoleList, "code.completion", completions_label.text(), b.x, b.y, b.x + b.w, b.y + b.h, 0);
  targets.targets[list].scrolls = 0;
  targets.targets[list].layer = kLayerCards;
  const size_t first = completion_first_row();
  const size_t shown = completion_visible_rows();
  char id[48];
  char value[24];
  for (size_t i = 0; i < shown && first + i < completion_items.size(); ++i) {
    const size_t index = first + i;
    // The id counts rows on screen, while the value and data[1] hold the item's index in the full
    // list. With the window starting at item 2, the row "code.completion.0" carries index 2.
    std::snprintf(id, sizeof id, "code.completion.%zu", i);
    const float y = b.y + 4 + static_cast<float>(i) * row;
    const int32_t t = targets.add(list, kRoleListItem, id, completion_items[index].label.c_str(), b.x + 4, y,
                                  b.x + b.w - 4, y + row, kActionPress | kActionFocus);
    std::snprintf(value, sizeof value, "%zu", index);
    targets.setValue(t, value);
    // This reference is finished with before the play button is added below, so it need not
    // outlast a change to the target list.
    Target& target = targets.targets[t];
    target.scrolls = 0;
    target.layer = kLayerCards;
    target.data[0] = kActionCompletionRow;
    target.data[1] = static_cast<uint32_t>(index);
    if (index == completion_selected) target.flags |= kSelectedFlag;
    const Box play = completion_play_rect(index);
    // An empty play box means the row has no button; the row itself is already registered.
    if (play.h <= 0) continue;
    std::snprintf(id, sizeof id, "code.completion.%zu.play", i);
    const L10nArg name{"sound", 0, completion_items[index].asset_name.c_str(), 0};
    char words[160];
    l10nFormat(words, sizeof words, (asset_playing(index) ? stop_label : play_label).text(), &name, 1);
    const int32_t button = targets.add(list, kRoleButton, id, words, play.x, play.y, play.x + play.w,
                                       play.y + play.h, kActionPress | kActionFocus);
    Target& b = targets.targets[button];
    b.scrolls = 0;
    b.layer = kLayerCards;
    b.data[0] = kActionCompletionPlay;
    b.data[1] = static_cast<uint32_t>(index);
  }
  const Box open = asset_open_rect();
  if (open.h > 0) {
    const std::string words = asset_open_words();
    // Added with parent -1, like the list itself, because this link sits outside the rows.
    const int32_t t = targets.add(-1, kRoleLink, "code.completion.open", words.c_str(), open.x, open.y,
                                  open.x + open.w, open.y + open.h, kActionPress | kActionFocus);
    targets.targets[t].scrolls = 0;
    targets.targets[t].layer = kLayerCards;
    targets.targets[t].data[0] = kActionCompletionOpen;
  }
  const Box link = completion_reference_rect();
  if (link.h <= 0) return;
  const int32_t t = targets.add(-1, kRoleLink, "code.completion.reference", reference_label.text(), link.x, link.y,
                                link.x + link.w, link.y + link.h, kActionPress | kActionFocus);
  targets.targets[t].scrolls = 0;
  targets.targets[t].layer = kLayerCards;
  targets.targets[t].data[0] = kActionCompletionReference;
}

void CodeView::draw_popup(CommandBuffer& out) const {
  const Box b = completion_rect();
  if (b.h <= 0) return;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const kit::Type hint_type = kit::type(kit::TypeRole::Caption, density);
  const CodeTheme& ct = code_theme();
  const float row = row_height_for(touch != 0);
  const float right = b.x + b.w;
  kit::floatingShadow(p, b.x, b.y, right, b.y + b.h, 12);
  out.rect(b.x, b.y, right, b.y + b.h, 12, theme->overlay);
  out.stroke(b.x, b.y, right, b.y + b.h, 12, theme->separator);
  const size_t first = completion_first_row();
  const size_t shown = completion_visible_rows();
  for (size_t i = 0; i < shown && first + i < completion_items.size(); ++i) {
    const size_t index = first + i;
    const CompletionItem& item = completion_items[index];
    const float top = b.y + 4 + static_cast<float>(i) * row;
    const bool selected = index == completion_selected;
    // Painted before the row's contents, and before the asset branch, so both sorts of row get the
    // same highlight beneath them.
    if (selected) out.rect(b.x + 4, top, right - 4, top + row, 6, theme->accentTint);
    if (item.asset_kind != 0) {
      draw_asset_row(out, index, b.x, top, b.w, row);
      continue;
    }
    const float badge = top + (row - 18) / 2;
    out.rect(b.x + 12, badge, b.x + 30, badge + 18, 4, theme->fill);
    uint32_t colour = ct.function;
    switch (item.kind) {
      case CompletionKind::property:
      case CompletionKind::module:
        colour = ct.builtin;
        break;
      case CompletionKind::type:
        colour = ct.type;
        break;
      case CompletionKind::keyword:
        colour = ct.keyword;
        break;
      case CompletionKind::variable:
      case CompletionKind::argument:
        colour = ct.text;
        break;
      case CompletionKind::value:
        colour = ct.string;
        break;
      default:
        break;
    }
    // The letter keeps its kind's hue but stays readable on the badge over either row ground.
    const uint32_t ground = selected ? over(theme->accentTint, theme->overlay) : theme->overlay;
    out.textAt(b.x + 21, badge + 13.5f, 8, 0, TVU_TEXT_CENTER, letter_of(item.kind),
               inkOn(colour, over(theme->fill, ground), kBadgeContrast));
    const uint32_t hint_colour = selected ? theme->text : theme->textSecondary;
    float label_clip = right - 8;
    // This hint is a marker for easing rows and is not drawn as words. The curve runs from the
    // lower left of an area 30 wide and 14 high to its upper right, in 12 straight pieces.
    if (item.hint == "~ease") {
      const float bottom = top + (row - 14) / 2 + 14;
      float px = right - 42;
      float py = bottom;
      for (int s = 1; s <= kCurveSegments; ++s) {
        const float t = static_cast<float>(s) / kCurveSegments;
        const float nx = right - 42 + 30 * t;
        // Screen y grows downwards, so the value is subtracted. Shapes such as back and elastic go
        // outside 0 to 1, and their lines then leave the 14 points.
        const float ny = bottom - 14 * ease_curve(item.label, t);
        out.line(px, py, nx, ny, 1.5f, hint_colour);
        px = nx;
        py = ny;
      }
      label_clip = right - 50;
    } else if (!item.hint.empty()) {
      // A long hint gets at most 0.4 of the card's width, which leaves the rest to the badge and
      // label.
      const float w = std::min(p.measure(hint_type, item.hint.c_str()).width + 1, 0.4f * b.w);
      p.wordsTo(right - 12 - w, top + row / 2 + 4, hint_type, item.hint.c_str(), right - 12, hint_colour);
      label_clip = right - 12 - w - 8;
    }
    TVUCommand* label = out.textAt(b.x + 38, top + row / 2 + 4.5f, kCodeFont, editor.layout.font_size, 0,
                                   item.label.c_str(), theme->text);
    // The end clip is set only when the label would run into the hint or curve; a label that fits
    // keeps its plain command.
    if (b.x + 38 + editor.layout.measure(item.label) > label_clip) {
      label->flags = TVU_CLIP_END;
      label->x1 = label_clip;
    }
  }
  draw_doc_pane(out);
}

}  // namespace tvu::code
