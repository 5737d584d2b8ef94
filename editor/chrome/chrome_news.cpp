// What's New in the window: the note offered after an update in the bottom
// right corner (above the newer-Tavlo hint when that is shown), and the panel
// with the release notes, a side panel or, in a narrow window, a bottom sheet.
// Both are drawn into retained layers of the overlay.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_words.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Decides in the layout pass whether the update note is up, places the note and the release notes
// panel, and registers their hit targets. Presses and scrolls change only the shared state
// (noteShown and whatsNew) and mark the window dirty, so the next layout and draw show the result.
// Drawing reads the boxes and targets that layout left behind, so layoutNews has to run before
// drawNews. Each retained layer has a hash as its key and is redrawn only when the overlay reports
// it fresh.
constexpr float kAboveHint = 8;
constexpr float kNarrowBelow = 600;
constexpr float kPanelWidthMax = 400;
constexpr float kPanelMargin = 32;
// A hit's kind goes in the upper 16 bits of the target value and its index in the lower 16, so
// kind 2 with index 5 becomes 131077. An index above 0xFFFF would spill into the kind.
constexpr uint32_t kHitKindShift = 16;
constexpr uint32_t kHitIndexMask = 0xFFFF;
constexpr uint32_t kNewerTavloHint = 2;

}  // namespace

void Chrome::showWhatsNew() {
  noteShown = 0;
  whatsNew.open(platformKind, false);
  news::seenNow();
  top->dirty = 1;
  markLayout();
}

void Chrome::layoutNews(const kit::Painter& p) {
  // The short circuit asks news::take() only while neither the note nor the panel is up. After it
  // says yes, noteShown keeps the note up through later layouts until one of its buttons or
  // showWhatsNew clears it.
  if (!noteShown && !whatsNew.shown && news::take()) noteShown = 1;
  if (noteShown) {
    const std::string message = news::noteMessage();
    const std::string action = news::noteAction();
    const float W = kit::newsNoteWidth(p, message.c_str(), action.c_str());
    const float h = kit::bannerHeight(p.density);
    // The note takes its natural width unless the window is too narrow: a 400 point note in a 300
    // point window gets 276.
    const float w = std::min(width - 24, W);
    const float left = std::max(kEdge, width - kCorner - w);
    float bottom = height - kCorner;
    // The hint's kind alone is not enough, its card must also have height. With the card's top at
    // 700 the note ends at 692.
    if (hintKind == kNewerTavloHint && hintCard[3] > hintCard[1]) bottom = hintCard[1] - kAboveHint;
    const float box[4] = {left, bottom - h, left + w, bottom};
    std::copy(box, box + 4, noteBox);
    CommandBuffer scratch;
    scratch.init(allocator);
    const kit::Painter measure = kit::painter(scratch, *theme, platform, p.density);
    float open[4] = {};
    float close[4] = {};
    // This drawing is never shown. It runs only so that kit::newsNote fills in the two button
    // rectangles, which the targets below need.
    kit::newsNote(measure, left, bottom - h, message.c_str(), action.c_str(), kit::State{}, kit::State{}, open, close);
    scratch.destroy();
    const int32_t note =
        control(-1, kGroupNews, kRoleDialog, kPartNote, 0, "whats-new.note", message.c_str(), noteBox, 0, kActionPress);
    control(note, kGroupNews, kRoleButton, kPartNoteOpen, 0, "whats-new.note.open", action.c_str(), open, 0,
            kActionPress);
    control(note, kGroupNews, kRoleButton, kPartNoteClose, 0, "whats-new.note.close",
            l10nLookup(l10nHash("Close"), "Close"), close, 0, kActionPress);
  }
  if (!whatsNew.shown) return;
  kit::NewsPanel& panel = whatsNew.panel;
  panel.sheet = width < kNarrowBelow;
  if (panel.sheet) {
    // The sheet takes the lower half, rounded to a whole point: a height of 801 gives a sheet of
    // 401 starting at 400.
    const float r = std::round(height / 2);
    panel.layout(p, 0, height - r, width, r);
  } else {
    const float w = std::min(width - kPanelMargin, kPanelWidthMax);
    const float top = toolbarHeight + kBelowToolbar;
    panel.layout(p, width - kCorner - w, top, w, height - top - kCorner);
  }
  // The frame and the hits are read only after panel.layout has run for the current window size.
  const int32_t whole = control(-1, kGroupNews, kRoleDialog, kPartPanel, 0, "whats-new",
                                kit::whatsNewWord(), panel.frame, 0, kActionPress);
  for (const kit::NewsHit& hit : panel.hits) {
    const auto kind = static_cast<uint32_t>(hit.kind);
    const float rect[4] = {hit.x0, hit.y0, hit.x1, hit.y1};
    // kGroupNews is 1004, an even number, so or-ing in an inBody of 1 gives 1005, which is
    // kGroupNewsBody. Renumbering these groups would break that.
    control(whole, kGroupNews | hit.inBody, kRoleButton, kPartPanelHit, kind << kHitKindShift | hit.index,
            news::WhatsNew::targetKey(kind, hit.index).c_str(), whatsNew.targetName(kind, hit.index).c_str(), rect, 0,
            kActionPress);
  }
}

// Returns false only for parts that are not the news's own. Presses on the note's or panel's
// background count as handled but change nothing, so they skip the relayout at the end.
bool Chrome::newsActivate(const Target& t) {
  switch (t.data[0]) {
    case kPartNote:
    case kPartPanel: return true;
    case kPartNoteOpen:
      noteShown = 0;
      whatsNew.open(platformKind, false);
      news::seenNow();
      break;
    case kPartNoteClose: noteShown = 0; break;
    case kPartPanelHit:
      // Undoes the packing done in layoutNews: 131077 gives kind 2 and index 5. Results without a
      // case of their own still reach the redraw and relayout below.
      switch (whatsNew.press(t.data[1] >> kHitKindShift, t.data[1] & kHitIndexMask)) {
        case news::kPressNothing: return true;
        case news::kPressLink: queue(kActionOpenUrl, 0, 0, nullptr, whatsNew.siteLink.c_str()); break;
        case news::kPressHelp: showHelp(whatsNew.helpLink.c_str(), true); break;
        default: break;
      }
      break;
    default: return false;
  }
  top->dirty = 1;
  markLayout();
  return true;
}

// A scroll over the panel is reported as handled even when the content cannot move further. The
// right and bottom edges count as outside.
bool Chrome::newsScroll(const TVUEvent& e) {
  if (!whatsNew.shown || e.kind != TVU_EVENT_SCROLL) return false;
  const float* f = whatsNew.panel.frame;
  if (!(e.x >= f[0] && e.x < f[2] && e.y >= f[1] && e.y < f[3])) return false;
  if (whatsNew.scrollBy(e.dy)) {
    top->dirty = 1;
    markLayout();
  }
  return true;
}

// Finds the target that layoutNews registered for this hit by rebuilding the same packed value. A
// hit without a target gets the default state.
kit::State Chrome::newsState(kit::NewsHitKind kind, uint32_t index) const {
  const uint32_t value = static_cast<uint32_t>(kind) << kHitKindShift | index;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] == kPartPanelHit && t.data[1] == value) return stateOf(t);
  }
  return {};
}

void Chrome::drawNews(ChromeTop& overlay) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  if (noteShown) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, noteBox, sizeof noteBox);
    const uint64_t interaction = interactionKey(kGroupNews);
    hashBytes(&k, &interaction, sizeof interaction);
    hashBytes(&k, &dark, 1);
    bool fresh = false;
    CommandBuffer& layer = overlay.retained(kGroupNews, k, 0, nullptr, &fresh);
    if (fresh) {
      kit::State open{};
      kit::State close{};
      for (uint32_t i = 0; i < targets.count; ++i) {
        const Target& t = targets.targets[i];
        if (t.data[0] == kPartNoteOpen) open = stateOf(t);
        if (t.data[0] == kPartNoteClose) close = stateOf(t);
      }
      const kit::Painter p = kit::painter(layer, *theme, platform, density);
      kit::newsNote(p, noteBox[0], noteBox[1], news::noteMessage().c_str(), news::noteAction().c_str(), open, close,
                    nullptr, nullptr);
    }
  }
  if (!whatsNew.shown) return;
  const kit::NewsPanel& panel = whatsNew.panel;
  const kit::NewsStateFn states = [this](kit::NewsHitKind kind, uint32_t index) { return newsState(kind, index); };
  const uint64_t contentKey = whatsNew.key();
  // Both panel layers hash the same content, frame and theme but the interaction of their own
  // group, so a change confined to the scrolling controls leaves the frame's key alone.
  const auto layerKey = [&](uint32_t group) {
    uint64_t k = kFnvOffsetBasis;
    hashBytes(&k, &contentKey, sizeof contentKey);
    hashBytes(&k, panel.frame, sizeof panel.frame);
    const uint64_t interaction = interactionKey(group);
    hashBytes(&k, &interaction, sizeof interaction);
    hashBytes(&k, &dark, 1);
    return k;
  };
  bool fresh = false;
  // The layer's number differs from its controls' group: the frame is drawn in kGroupNewsFrame,
  // while its controls are registered under kGroupNews.
  CommandBuffer& frame = overlay.retained(kGroupNewsFrame, layerKey(kGroupNews), 0, nullptr, &fresh);
  if (fresh) panel.drawFrame(kit::painter(frame, *theme, platform, density), states);
  // The panel keeps its body as edges; a layer's clip is an origin and a size.
  const float* b = panel.body;
  const float bodyClip[4] = {b[0], b[1], b[2] - b[0], b[3] - b[1]};
  CommandBuffer& body = overlay.retained(kGroupNewsBody, layerKey(kGroupNewsBody), 0, bodyClip, &fresh);
  if (fresh) panel.drawBody(kit::painter(body, *theme, platform, density), states);
}

}  // namespace tvu
