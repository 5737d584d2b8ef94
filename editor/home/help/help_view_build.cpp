// The help view's frame: the content layer (the laid-out ops, or the empty
// states), the toolbar layer and the scroll indicator, each content and toolbar
// layer rebuilt only when what it shows changed.
#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/code/code_theme.h"
#include "editor/home/help/help_view.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"

namespace tvu::help {
namespace {

// Draws a frame as three layers: content, toolbar and scroll indicator. build() first brings the
// layout up to date, then hashes what the content and toolbar show into one key each; retained()
// reports through fresh whether that layer has to be drawn again. drawOps replays the laid-out ops
// and drawToolbar draws the controls from their targets. Any new state that alters a retained
// layer's look must also enter its key, or the old drawing stays on screen.
L10nLiteral pageNotFound = l10nLiteral("Page Not Found");
L10nLiteral noHelp = l10nLiteral("No Help");
L10nLiteral helpMissing = l10nLiteral("The help isn't on this device.");
L10nLiteral notInHelp = l10nLiteral("This page isn't in the help.");

// Hashes the value's raw bytes, so it suits plain values without padding. A pointer such as theme
// counts by its address, not by what it points to, and strings need mixText.
template <typename T>
void mix(uint64_t* key, const T& value) {
  hashBytes(key, &value, sizeof value);
}

// The extra byte is the string's terminating null. It separates neighbouring texts, so "ab" then
// "c" hashes different bytes from "a" then "bc".
void mixText(uint64_t* key, const std::string& text) { hashBytes(key, text.data(), text.size() + 1); }

uint32_t inkColour(Ink ink, uint8_t token, const Theme& theme, const code::CodeTheme& codeTheme) {
  switch (ink) {
    case Ink::Text: return theme.text;
    case Ink::Secondary: return theme.textSecondary;
    case Ink::Tertiary: return theme.textTertiary;
    case Ink::Link: return theme.accentInk;
    case Ink::Fill: return theme.fill;
    case Ink::CodeGround: return codeTheme.background;
    case Ink::Separator: return theme.separator;
    case Ink::CodeToken: return codeTheme.color(static_cast<code::TokenKind>(token));
    case Ink::CodeText: return codeTheme.text;
    case Ink::Tint: return theme.accentTint;
    case Ink::FillHover: return theme.fillHover;
  }
  // Reached only by a value outside the enum, since each Ink has its own case.
  return theme.text;
}

}  // namespace

void HelpView::hovered(int32_t* link, bool* row) const {
  *link = -1;
  *row = false;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != Link) continue;
    // A link is lit by the pointer, by a press still inside it, or by keyboard focus. Id 0 means
    // none, hence the checks. The loop does not stop at a match, so the last lit target wins.
    const bool hot = (hoveredId != 0 && t.id == hoveredId) || (pressedId != 0 && t.id == pressedId && pressedInside) ||
                     (focusId != 0 && t.id == focusId);
    if (!hot) continue;
    *link = static_cast<int32_t>(t.data[1]);
    *row = (t.flags & kRowLink) != 0;
  }
}

void HelpView::drawOps(CommandBuffer& commands, int32_t hoveredLink, bool row) {
  const kit::Painter p = kit::painter(commands, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const code::CodeTheme& codeTheme = dark ? code::CodeTheme::dark() : code::CodeTheme::light();
  // Row backgrounds come before the ops so that the text lies on top of them.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != Link || (t.flags & kRowLink) == 0) continue;
    const kit::State s = stateOf(t);
    if (s.hovered || s.pressed) commands.rect(t.x0, t.y0, t.x1, t.y1, 8, s.pressed ? theme->fillHover : theme->fill);
    if (s.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, 8);
  }
  for (const Op& op : ops) {
    const uint32_t colour = inkColour(op.ink, op.token, *theme, codeTheme);
    switch (op.shape) {
      case Shape::Text: {
        TVUCommand* c = commands.textAt(op.x0, op.y0, op.font, op.size, op.flags, textPool.data() + op.textOffset,
                                        op.textLength, colour);
        if (c != nullptr && (op.flags & TVU_CLIP_END) != 0) c->x1 = op.x1;
        // A link wrapped over two lines has several text ops with the same link index, so the
        // underline appears under all of them. Row links show a background instead.
        if (op.link >= 0 && op.link == hoveredLink && !row) commands.line(op.x0, op.y0 + 2, op.x1, op.y0 + 2, 1, colour);
        break;
      }
      case Shape::Fill: commands.rect(op.x0, op.y0, op.x1, op.y1, op.size, colour); break;
      case Shape::Outline: commands.stroke(op.x0, op.y0, op.x1, op.y1, op.size, colour); break;
      case Shape::Line: commands.line(op.x0, op.y0, op.x1, op.y1, op.size, colour); break;
      case Shape::Picture: commands.pixels(op.x0, op.y0, op.x1, op.y1, op.pixels); break;
    }
  }
  // Rings of inline links are drawn last, over the text, and reach 2 units past it on each side.
  // Row links got theirs in the first loop.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != Link || (t.flags & kRowLink) != 0 || t.id != focusId) continue;
    kit::focusRing(p, t.x0 - 2, t.y0, t.x1 + 2, t.y1, 4);
  }
}

void HelpView::drawToolbar(CommandBuffer& commands) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(commands, *theme, platform, density);
  const kit::Sizes& s = kit::sizes(density);
  commands.rect(0, 0, width, barHeight, 0, theme->surface);
  // Covers the bar's lowest unit: with barHeight 40, the separator fills 39 to 40.
  commands.rect(0, barHeight - 1, width, barHeight, 0, theme->separator);
  const float icon = s.iconSize;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // Content links share the target list, so the layer test keeps them off the bar.
    if (t.layer != kToolbarLayer || t.data[0] < Back || t.data[0] > Cancel) continue;
    const kit::State state = stateOf(t);
    const float cx = (t.x0 + t.x1) / 2;
    const float cy = (t.y0 + t.y1) / 2;
    switch (t.data[0]) {
      case Back:
      case Forward:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, state, false);
        drawGlyph(commands, t.data[0] == Back ? Glyph::ChevronLeft : Glyph::ChevronRight, cx, cy, icon,
                  kit::faded(theme->text, state));
        break;
      case Contents:
        // The width given by the layout picks the form: a target about as wide as a button is high
        // has room for the icon alone. The extra 1 allows for rounding.
        if (t.x1 - t.x0 <= s.buttonHeight + 1) {
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, state, false);
          kit::drawIcon(commands, kit::Icon::Help, cx, cy, icon, kit::faded(theme->text, state));
        } else {
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, contentsLabel.text(), kit::Icon::Help,
                      state, true);
        }
        break;
      case Search:
        // Search has two forms, told apart by the target's role: a full text field, or an icon
        // button that is accented while results are shown.
        if (t.role == kRoleTextField) {
          kit::State field = state;
          field.selected = editing ? 1 : 0;
          field.focused = editing ? 1 : field.focused;
          // While editing, both value and placeholder stay blank. activate() has requested a field
          // for this spot and passed it those texts, so drawing them here as well would show them
          // twice.
          const char* value = editing ? "" : mode == Mode::Search ? query.c_str() : "";
          kit::textField(p, t.x0, t.y0, t.x1, value, editing ? "" : searchHelp.text(), nullptr, field);
        } else {
          kit::State button = state;
          button.selected = mode == Mode::Search ? 1 : 0;
          kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, button, false);
          kit::drawIcon(commands, kit::Icon::Search, cx, cy, icon,
                        mode == Mode::Search ? theme->accentInk : kit::faded(theme->text, state));
        }
        break;
      case ClearSearch:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::IconOnly, nullptr, kit::Icon::None, state, false);
        kit::drawIcon(commands, kit::Icon::Close, cx, cy, icon * 0.7f, theme->textSecondary);
        break;
      case Cancel:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, cancelLabel.text(), kit::Icon::None, state,
                    false);
        break;
      default: break;
    }
  }
}

void HelpView::build(double) {
  // Must come before hovered() and the keys, which read the targets, ops and layoutGeneration that
  // a new layout replaces.
  if (library().generation() != layoutGeneration) {
    markLayout();
    ensureLayout();
  }
  background = theme->surface;
  int32_t link = -1;
  bool row = false;
  hovered(&link, &row);

  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, touch);
  mix(&key, layoutGeneration);
  mix(&key, link);
  // Only the number of ops is hashed, not what they hold. A change that keeps the count must
  // therefore show in another part of the key.
  const size_t opCount = ops.size();
  mix(&key, opCount);
  mixText(&key, current());
  // Two different read-mes both have "readme:" as their current(), so this counter is what forces
  // a redraw when one replaces the other.
  mix(&key, contentCounter);
  const uint64_t contentInteraction = interactionKey(kContentLayer);
  mix(&key, contentInteraction);
  mix(&key, theme);
  bool fresh = false;
  // Content is clipped below the toolbar; the max keeps the clip's height from going negative in a
  // view shorter than the bar.
  const float clip[4] = {0, barHeight, width, std::max(0.f, height - barHeight)};
  CommandBuffer& content = retained(kContentLayer, key, TVU_LAYER_SCROLL_Y, clip, &fresh);
  if (fresh) {
    const kit::Painter p =
        kit::painter(content, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
    const bool missingPage = mode == Mode::Page && library().page(page) == nullptr;
    const bool noContents = mode == Mode::Contents && library().toc().empty();
    if (missingPage || noContents) {
      const char* title = missingPage ? pageNotFound.text() : noHelp.text();
      // A missing page is blamed on the page only when the library has files. With an empty
      // library the message says the help itself is missing.
      const char* message = missingPage && library().fileCount() > 0 ? notInHelp.text() : helpMissing.text();
      // The layer scrolls: the empty state sits in content coordinates of the shown area.
      kit::emptyState(p, 0, barHeight + scrollY, width, height + scrollY, kit::Icon::Help, title, message, nullptr,
                      kit::State{}, nullptr, 0);
    }
    drawOps(content, link, row);
  }

  uint64_t barKey = kFnvOffsetBasis;
  mix(&barKey, width);
  mix(&barKey, dark);
  mix(&barKey, touch);
  const size_t history[2] = {back.size(), forward.size()};
  mix(&barKey, history);
  mix(&barKey, mode);
  mixText(&barKey, query);
  const uint8_t flags[3] = {editing, barOpen, compact};
  mix(&barKey, flags);
  const uint64_t barInteraction = interactionKey(kToolbarLayer);
  mix(&barKey, barInteraction);
  mix(&barKey, targets.count);
  mix(&barKey, theme);
  CommandBuffer& bar = retained(kToolbarLayer, barKey, 0, nullptr, &fresh);
  if (fresh) drawToolbar(bar);

  // Drawn anew in each build because the thumb follows scrollY, which is in neither key.
  CommandBuffer& indicator = volatileLayer(kIndicatorLayer, 0, nullptr);
  const float shown = height - barHeight;
  const float whole = contentHeight - barHeight;
  if (shown > 0 && shown < whole) {
    // With height 440, barHeight 40 and contentHeight 1640, shown is 400 and whole 1600, so the
    // thumb is 100 long. As scrollY runs from 0 to 1200, its top moves from 40 to 340 and its end
    // reaches 440. The divisor equals whole minus shown, which the test above keeps over zero.
    const float thumb = shown * shown / whole;
    const float top = barHeight + (shown - thumb) * (scrollY / (contentHeight - height));
    indicator.rect(width - 6, top + 2, width - 2, top + thumb - 2, 2, theme->textTertiary);
  }
}

}  // namespace tvu::help
