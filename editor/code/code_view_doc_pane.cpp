// The completion popup's documentation pane: where it goes (beside the popup,
// else stacked over or under it, else nowhere), the selected row's reference
// page with its link, and the pane's drawing.
#include <algorithm>

#include "editor/code/code_view.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/l10n.h"
#include "editor/home/library/help_library.h"

namespace tvu::code {
namespace {

L10nLiteral reference_words = l10nLiteral("Reference");

constexpr float kPaneMinWidth = 220;
constexpr float kPaneMaxWidth = 440;
// A stacked pane narrower than this is left out.
constexpr float kStackedMinWidth = 160;
// These heights cover the two text lines only; completion_doc_rect adds reference_height when
// there is a link. kPaneEmptyHeight is for a row whose pane holds nothing but the link.
constexpr float kPaneBothHeight = 62;
constexpr float kPaneOneHeight = 40;
constexpr float kPaneEmptyHeight = 8;
constexpr uint32_t kHelpPageOpen = 3;

float reference_height(bool touch) { return touch ? 40 : 24; }
float reference_width_cap(bool touch) { return touch ? 140 : 110; }
uint32_t caption_font(bool touch) {
  return kit::type(kit::TypeRole::Caption, touch ? kit::Density::Touch : kit::Density::Regular).font;
}

}  // namespace

// Returns an empty string when no row is selected or the row is a plain language kind; other kinds
// are looked up in the help library. One answer is kept in members that this const method writes,
// because the pane's box, its link's box and the drawing each ask again.
std::string CodeView::completion_reference() const {
  if (completion_selected >= completion_items.size()) return {};
  const CompletionItem& row = completion_items[completion_selected];
  switch (row.kind) {
    case CompletionKind::keyword:
    case CompletionKind::variable:
    case CompletionKind::value:
    case CompletionKind::argument:
      return {};
    default:
      break;
  }
  const bool member = completion_context.kind == ContextKind::member;
  const std::string owner = member ? completion_context.type : std::string();
  const std::string key = owner + "." + row.label;
  const uint32_t generation = help::library().generation();
  // An empty answer is kept too, so a row without a page is not looked up on each call. A new
  // library generation forces a fresh lookup even for the same row.
  if (key == reference_key && generation == reference_generation) return reference_value;
  reference_key = key;
  reference_generation = generation;
  // A member of a receiver whose type is unknown documents nothing.
  reference_value = member && owner.empty() ? std::string() : help::library().referenceFor(owner, row.label);
  return reference_value;
}

// An empty box means no pane, and draw_doc_pane and completion_reference_rect both stop on it. The
// size is settled first, then the right side, the left side and the stacked place are tried in
// that order.
Box CodeView::completion_doc_rect() const {
  const Box popup = completion_rect();
  if (popup.h <= 0 || completion_selected >= completion_items.size()) return {};
  const CompletionItem& row = completion_items[completion_selected];
  float w = 0;
  float h = 0;
  if (row.asset_kind != 0) {
    // An asset row's pane is its preview card.
    const Box size = asset_preview_size();
    if (size.w <= 0) return {};
    w = size.w;
    h = size.h;
  } else {
    const std::string reference = completion_reference();
    if (row.detail.empty() && row.doc.empty() && reference.empty()) return {};
    // The 24 is the 12 of padding that draw_doc_pane leaves on each side. Text 100 wide gives 124
    // and is raised to 220; text 500 wide gives 524, is held at 440 and gets cut when drawn.
    w = std::max(editor.layout.measure(row.detail), measure_ui(caption_font(touch != 0), row.doc)) + 24;
    w = std::clamp(w, kPaneMinWidth, kPaneMaxWidth);
    // Both lines plus a regular link make 62 + 24 = 86; a link alone makes 8 + 24 = 32.
    h = !row.detail.empty() && !row.doc.empty() ? kPaneBothHeight
        : row.detail.empty() && row.doc.empty() ? kPaneEmptyHeight
                                                : kPaneOneHeight;
    if (!reference.empty()) h += reference_height(touch != 0);
  }
  float x = popup.x + popup.w + 4;
  // A negative x after this means that neither side has room, which leads to the stacked placement
  // below.
  if (x + w > width) x = popup.x - w - 4;
  if (x >= 0) {
    float y = popup.y;
    // A pane that would overrun the bottom is moved up until its bottom meets the popup's, but
    // never above the code's top margin. With the popup at 300 and 40 high, a pane of 86 starts at
    // 254; one shorter than the popup stays at 300.
    if (y + h > visible_height() - 4) y = std::max(code_top() + 4, std::min(popup.y + popup.h - h, popup.y));
    return {x, y, w, h};
  }
  w = std::min(width - 8, w);
  if (w < kStackedMinWidth) return {};
  // The pane goes on the popup's far side from the completed line, so it does not cover that line.
  // If there is no room there, the near side is not tried.
  const bool popup_below = line_top_in_view(completion_context.line) <= popup.y;
  const float y = popup_below ? popup.y + popup.h + 4 : popup.y - 4 - h;
  if (y < code_top() + 4 || y + h > visible_height() - 4) return {};
  x = popup.x < 4 ? 4 : std::min(popup.x, width - w - 4);
  return {x, y, w, h};
}

// The link hangs from the pane's bottom edge, so it needs no knowledge of which text lines stand
// above it.
Box CodeView::completion_reference_rect() const {
  const Box pane = completion_doc_rect();
  if (pane.h <= 0 || completion_reference().empty()) return {};
  const float h = reference_height(touch != 0);
  const float w = std::min(reference_width_cap(touch != 0), pane.w - 12);
  return {pane.x + 6, pane.y + pane.h - h - 2, w, h};
}

// Returns false and leaves the popup open when the row has no page. The reference is copied before
// the popup is dismissed, since it is worked out from the selected row.
bool CodeView::open_completion_reference() {
  const std::string reference = completion_reference();
  if (reference.empty()) return false;
  dismiss_completions();
  requestOpen(kHelpPageOpen, reference.c_str(), nullptr);
  markLayout();
  return true;
}

void CodeView::draw_doc_pane(CommandBuffer& out) const {
  const Box pane = completion_doc_rect();
  if (pane.h <= 0) return;
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(out, *theme, platform, density);
  const float right = pane.x + pane.w;
  kit::floatingShadow(p, pane.x, pane.y, right, pane.y + pane.h, 12);
  out.rect(pane.x, pane.y, right, pane.y + pane.h, 12, theme->raised);
  out.stroke(pane.x, pane.y, right, pane.y + pane.h, 12, theme->separator);
  // The index is in range here because completion_doc_rect gives an empty box when no row is
  // selected.
  const CompletionItem& row = completion_items[completion_selected];
  if (row.asset_kind != 0) {
    draw_asset_preview(out, pane);
    return;
  }
  const float clip = right - 12;
  float baseline = pane.y + 24;
  if (!row.detail.empty()) {
    TVUCommand* detail = out.textAt(pane.x + 12, baseline, kCodeFont, editor.layout.font_size, 0,
                                    row.detail.c_str(), code_theme().function);
    if (pane.x + 12 + editor.layout.measure(row.detail) > clip) {
      detail->flags = TVU_CLIP_END;
      detail->x1 = clip;
    }
    // The baseline moves only when a detail was drawn, so a doc text on its own takes the first
    // line's place.
    baseline += 22;
  }
  if (!row.doc.empty()) {
    p.wordsTo(pane.x + 12, baseline, kit::type(kit::TypeRole::Caption, density), row.doc.c_str(), clip,
              theme->textSecondary);
  }
  const Box link = completion_reference_rect();
  if (link.h <= 0) return;
  const int32_t t = targets.find(targetId("code.completion.reference"));
  // A target that is not found gets a default state, and the link is then drawn without its
  // highlight.
  const kit::State state = t >= 0 ? stateOf(targets.targets[t]) : kit::State{};
  if (state.hovered || state.pressed || state.focused) {
    out.rect(link.x, link.y, link.x + link.w, link.y + link.h, 6, theme->fill);
  }
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const std::string words = std::string(reference_words.text()) + " \u203A";
  p.words(link.x + 6, p.baseline(label, link.y, link.y + link.h), label, 0, words.c_str(), theme->accentInk);
}

}  // namespace tvu::code
