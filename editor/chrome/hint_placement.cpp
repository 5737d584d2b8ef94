// Where the hint card goes and how it is drawn: fitted into the compact pane
// when there is room, else under the Run button unless that covers a pane bar
// or controls, else at the first of a few corners that covers the fewest.
#include <algorithm>
#include <string>
#include <vector>

#include "editor/chrome/chrome.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_words.h"
#include "editor/base/text_hash.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Finds a place for the hint card, registers its press targets and paints it. insetForHint has to
// run first: when the compact pane has room it cuts the pane short, stores the card's rectangle in
// hintCard and sets hintInset. layoutHint then keeps that place or searches for one, weighing
// spots with hintOverlaps, and adds targets for the card and its buttons. drawHint only paints at
// the hintCard left behind, taking hover and focus from those targets, so it relies on a finished
// layout.
constexpr float kBelowRun = 10;  // under the Run button
constexpr float kInsetGap = 8;     // between the compact pane's content and the card
constexpr float kInsetRoom = 120;  // the compact pane keeps at least this much above the card

// Rectangles are left, top, right, bottom. The comparisons are strict, so two that merely share an
// edge do not overlap.
bool overlaps(const float* a, const float* b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

}  // namespace

// Counts the pane controls a card at this place would cover, in window coordinates. Folded panes
// and panes without a view add nothing.
uint32_t hintOverlaps(Chrome& c, float x, float y, float w, float h) {
  const float card[4] = {x, y, x + w, y + h};
  const float cardArea = w * h;
  uint32_t count = 0;
  for (uint32_t i = 0; i < c.slots.count; ++i) {
    PaneSlot& s = c.slots[i];
    if (!s.placed || s.folded || !s.view) continue;
    View& v = *s.view;
    // The view's targets are read right below, so its layout has to be current first.
    v.ensureLayout();
    for (uint32_t t = 0; t < v.targets.count; ++t) {
      const Target& target = v.targets.targets[t];
      // Targets without an action do not matter, and one at least as large as the card is passed
      // over, since a pane-wide surface would otherwise count against every spot. With a 300 by
      // 100 card, a 600 by 400 target is skipped and an 80 by 24 button counts.
      if (target.actions == 0 || (target.x1 - target.x0) * (target.y1 - target.y0) >= cardArea) continue;
      const float dy = target.scrolls ? -v.scrollY : 0;
      // Right and bottom are cut at the pane's content. A target scrolled below it comes out
      // empty: with the content ending at 500, one starting at 520 gets bottom 500 and fails the
      // test that follows.
      const float r[4] = {s.content[0] + target.x0, s.content[1] + target.y0 + dy,
                          std::min(s.content[2], s.content[0] + target.x1),
                          std::min(s.content[3], s.content[1] + target.y1 + dy)};
      if (r[0] < r[2] && r[1] < r[3] && overlaps(r, card)) ++count;
    }
  }
  return count;
}

// Hashes what tells that the controls under the card may have changed: the panes with a view,
// their target counts, scroll positions and content heights. layoutHint stores the result in
// hintPanesKey beside the place it chose.
uint64_t Chrome::paneViewsKey() const {
  uint64_t k = kFnvOffsetBasis;
  for (uint32_t i = 0; i < slots.count; ++i) {
    const PaneSlot& s = slots[i];
    if (!s.placed || !s.view) continue;
    hashBytes(&k, &s.id, 4);
    hashBytes(&k, &s.view->targets.count, 4);
    hashBytes(&k, &s.view->scrollY, 4);
    hashBytes(&k, &s.view->contentHeight, 4);
  }
  return k;
}

// Shortens the compact pane's content to make room, so it needs a freshly placed content
// rectangle; a second run on the same one would cut it again. hintInset is cleared first, so an
// early return leaves layoutHint to search by itself.
void Chrome::insetForHint(const kit::Painter& p) {
  hintInset = 0;
  const int32_t index = slotOf(compactPane);
  if (hintKind == 0 || index < 0 || !slots[static_cast<uint32_t>(index)].placed) return;
  PaneSlot& s = slots[static_cast<uint32_t>(index)];
  const float w = std::min(width - 24, kHintWidthMax);
  const std::string title = hintTitle(&p);
  const float h = kit::hintCardHeight(p, w, title.c_str(), hintMessage().c_str());
  const float top = s.content[3] - kCorner - h;
  // The pane must keep 120 above the gap of 8: with content starting at 100, the card's top has to
  // be at 228 or lower, or the pane is left whole.
  if (top - kInsetGap - s.content[1] < kInsetRoom) return;
  const float left = std::max(kEdge, s.content[2] - kCorner - w);
  const float card[4] = {left, top, left + w, top + h};
  std::copy(card, card + 4, hintCard);
  s.content[3] = top - kInsetGap;
  hintInset = 1;
}

// Reads the Run button from the targets, so the toolbar's must already be registered.
void Chrome::layoutHint(const kit::Painter& p) {
  const std::string full = hintTitle(nullptr);
  const std::string title = hintTitle(&p);
  const std::string text = hintMessage();
  const float w = std::min(width - 24, kHintWidthMax);
  const float h = kit::hintCardHeight(p, w, title.c_str(), text.c_str());

  // Used when no Run button is found: the window's right edge, just under the toolbar.
  float anchorRight = width - kEdge;
  float anchorTop = toolbarHeight + kBelowToolbar;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer == kGroupToolbar && t.data[0] == kPartRun) {
      anchorRight = t.x1;
      anchorTop = t.y1 + kBelowRun;
      break;
    }
  }
  // Covering a pane bar rules a spot out entirely, while covered controls are only counted and
  // compared.
  const auto onBar = [&](float x, float y) {
    const float card[4] = {x, y, x + w, y + h};
    for (uint32_t i = 0; i < slots.count; ++i) {
      if (slots[i].placed && overlaps(slots[i].bar, card)) return true;
    }
    return false;
  };

  float x = 0;
  float y = 0;
  if (hintInset) {
    x = hintCard[0];
    y = hintCard[1];
  } else if (hintKind == 2) {
    x = std::max(kEdge, width - kCorner - w);
    y = height - kCorner - h;
  } else {
    x = std::max(kEdge, anchorRight - w);
    y = anchorTop;
    if (onBar(x, y) || hintOverlaps(*this, x, y, w, h) > 0) {
      // Order matters, since ties go to the earlier entry: the window's bottom right, its bottom
      // left, under Run, then the corners of panes with room for the card and its margins.
      std::vector<std::pair<float, float>> candidates = {
          {std::max(kEdge, width - kCorner - w), height - kCorner - h}, {kCorner, height - kCorner - h}, {x, y}};
      for (uint32_t i = 0; i < slots.count; ++i) {
        const PaneSlot& s = slots[i];
        if (!s.placed || s.folded) continue;
        const float* c = s.content;
        if (c[2] - c[0] < w + 2 * kCorner || c[3] - c[1] < h + 2 * kCorner) continue;
        candidates.emplace_back(c[2] - kCorner - w, c[3] - kCorner - h);
        candidates.emplace_back(c[2] - kCorner - w, c[1] + kCorner);
      }
      // Stands if every candidate lies on a bar.
      x = candidates[0].first;
      y = candidates[0].second;
      uint32_t best = UINT32_MAX;
      for (const auto& [cx, cy] : candidates) {
        if (onBar(cx, cy)) continue;
        const uint32_t covered = hintOverlaps(*this, cx, cy, w, h);
        // Strictly fewer, so with counts 3, 1, 1 the second candidate is kept. A count of 0 cannot
        // be beaten and ends the search.
        if (covered < best) {
          best = covered;
          x = cx;
          y = cy;
        }
        if (covered == 0) break;
      }
    }
  }
  const float card[4] = {x, y, x + w, y + h};
  std::copy(card, card + 4, hintCard);
  hintPanesKey = paneViewsKey();

  // The card takes presses on itself, so they do not reach the pane under it.
  const int32_t cardTarget = control(-1, kGroupHint, kRoleDialog, kPartHint, hintKind, "chrome.hint", full.c_str(),
                                     hintCard, 0, kActionPress);
  targets.setValue(cardTarget, hintValue().c_str());
  // The card is drawn into a throwaway buffer just to learn where its buttons fall; close and
  // action are filled by that call and become the targets below.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter measure = kit::painter(scratch, *theme, platform, p.density);
  float close[4] = {};
  float action[4] = {};
  const char* actionLabel = hintActionLabel();
  kit::hintCard(measure, x, y, w, title.c_str(), text.c_str(), kit::State{}, close, actionLabel, nullptr, action,
                hintKind == 3, hintKind == 3 ? kit::Icon::Help : kit::Icon::None);
  scratch.destroy();
  if (actionLabel) {
    const char* id = hintKind == 2 ? "chrome.hint.update" : hintKind == 3 ? "chrome.hint.guide" : "chrome.hint.show";
    control(cardTarget, kGroupHint, kRoleButton, kPartHintAction, hintKind, id, actionLabel, action, 0, kActionPress);
  }
  control(cardTarget, kGroupHint, kRoleButton, kPartHintGotIt, hintKind, "chrome.hint.got-it", kit::gotItWord(), close,
          0, kActionPress);
}

// The button rectangles the card call returns are dropped here, as layoutHint has already made
// targets of them.
void Chrome::drawHint(CommandBuffer& cb) {
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  kit::State close{};
  kit::State action{};
  float closeRect[4] = {};
  float actionRect[4] = {};
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kGroupHint) continue;
    if (t.data[0] == kPartHintGotIt) close = stateOf(t);
    if (t.data[0] == kPartHintAction) action = stateOf(t);
  }
  const std::string title = hintTitle(&p);
  kit::hintCard(p, hintCard[0], hintCard[1], hintCard[2] - hintCard[0], title.c_str(), hintMessage().c_str(), close,
                closeRect, hintActionLabel(), &action, actionRect, hintKind == 3,
                hintKind == 3 ? kit::Icon::Help : kit::Icon::None);
}

// Covers the kind, place, message, interaction and dark setting, so a change in one of them gives
// a different key. The message is hashed with its terminator.
uint64_t Chrome::hintKey() const {
  uint64_t k = kFnvOffsetBasis;
  hashBytes(&k, &hintKind, sizeof hintKind);
  hashBytes(&k, hintCard, sizeof hintCard);
  const std::string text = hintMessage();
  hashBytes(&k, text.c_str(), text.size() + 1);
  const uint64_t interaction = interactionKey(kGroupHint);
  hashBytes(&k, &interaction, sizeof interaction);
  hashBytes(&k, &dark, 1);
  return k;
}

}  // namespace tvu
