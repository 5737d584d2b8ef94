// Docking a pane by dragging its bar: the drag is armed by a press on the bar
// (or started by a long press on touch), starts after a few points of
// movement, chooses a zone beside, over or along a window edge, and on release
// docks or swaps the pane; the overlay previews where it will land.
#include <algorithm>
#include <cmath>

#include "editor/chrome/chrome.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

constexpr float kDockBand = 24;
constexpr float kTouchDockBand = 44;
constexpr float kEdgeShare = 0.3f;
// The square of 4 points, compared with a squared distance to spare the root.
constexpr float kStartDistanceSquared = 16;
// The event kind that dockEvent treats as a long press.
constexpr uint32_t kEventLongPress = TVU_EVENT_UNSENT_POINTER;
constexpr float kDockButton = 28;
constexpr float kTouchDockButton = 44;
constexpr float kDockChipHeight = 28;
constexpr float kTouchDockChipHeight = 36;
constexpr float kDragChipWidth = 220;
// The chip at the pointer is narrower while a zone is chosen and its landing place is shown.
constexpr float kDragChipZoneWidth = 150;
constexpr float kDragChipHeight = 32;
constexpr float kTouchDragChipHeight = 44;

// The order is that of the zone ids set in dockZone: left, right, above, below, swap. The edge
// texts below follow the same order without the swap.
L10nLiteral paneZoneText[5] = {l10nLiteral("Dock Left of {pane}"), l10nLiteral("Dock Right of {pane}"),
                               l10nLiteral("Dock Above {pane}"), l10nLiteral("Dock Below {pane}"),
                               l10nLiteral("Swap with {pane}")};
L10nLiteral edgeZoneText[4] = {l10nLiteral("Dock Along the Left"), l10nLiteral("Dock Along the Right"),
                               l10nLiteral("Dock Along the Top"), l10nLiteral("Dock Along the Bottom")};

// The alpha is the lowest byte of a colour, so the other three stay as they are.
uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & 0xFFFFFF00u) | (alpha & 0xFFu); }

void setRect(float (&r)[4], float x0, float y0, float x1, float y1) {
  r[0] = x0;
  r[1] = y0;
  r[2] = x1;
  r[3] = y1;
}

}  // namespace

// Works out zone, target and preview afresh from the point. A zone with target 0 means an edge of
// the whole area, a zone with a target means that pane, and zone -1 means no place to dock.
void Chrome::dockZone(float x, float y) {
  dockTarget = 0;
  dockZoneId = -1;
  std::fill(dockPreview, dockPreview + 4, 0.0f);
  if (dockSlot < 0) return;
  const float band = touch ? kTouchDockBand : kDockBand;
  const float* A = panesArea;
  const bool inArea = x >= A[0] && y >= A[1] && x < A[2] && y < A[3];
  if (inArea && layout_.paneCount() >= 2) {
    // The preview covers 30 percent of the area, so 300 points of a width of 1000.
    const float pw = std::round((A[2] - A[0]) * kEdgeShare);
    const float ph = std::round((A[3] - A[1]) * kEdgeShare);
    // Left and right are tested before top and bottom, so a corner belongs to the side.
    if (x < A[0] + band) {
      dockZoneId = 0;
      setRect(dockPreview, A[0], A[1], A[0] + pw, A[3]);
      return;
    }
    if (x >= A[2] - band) {
      dockZoneId = 1;
      setRect(dockPreview, A[2] - pw, A[1], A[2], A[3]);
      return;
    }
    if (y < A[1] + band) {
      dockZoneId = 2;
      setRect(dockPreview, A[0], A[1], A[2], A[1] + ph);
      return;
    }
    if (y >= A[3] - band) {
      dockZoneId = 3;
      setRect(dockPreview, A[0], A[3] - ph, A[2], A[3]);
      return;
    }
  }
  int32_t under = -1;
  for (uint32_t i = 0; i < slots.count && under < 0; ++i) {
    const PaneSlot& s = slots[i];
    // A pane reaches from its bar's upper left corner to its content's lower right one.
    if (s.placed && x >= s.bar[0] && y >= s.bar[1] && x < s.content[2] && y < s.content[3]) {
      under = static_cast<int32_t>(i);
    }
  }
  // A pane cannot be docked onto itself, though the window edges above still count over it.
  if (under < 0 || under == dockSlot) return;
  const PaneSlot& s = slots[static_cast<uint32_t>(under)];
  const float l = s.bar[0], t = s.bar[1], r = s.content[2], b = s.content[3];
  // Position within the pane from 0 to 1. The point lies inside the half-open area, so neither
  // side can be zero here.
  const float u = (x - l) / (r - l);
  const float v = (y - t) / (b - t);
  const float hw = std::round((r - l) / 2);
  const float hh = std::round((b - t) / 2);
  // The middle swaps; outside it the nearest edge wins. At u 0.2 and v 0.9 the bottom is 0.1 away
  // and is chosen. Equal distances to a side and to the top or bottom fall to the side.
  if (u > 0.3f && u < 0.7f && v > 0.3f && v < 0.7f) {
    dockZoneId = 4;
    setRect(dockPreview, l, t, r, b);
  } else if (1 - v < u && 1 - v < 1 - u && 1 - v < v) {
    dockZoneId = 3;
    setRect(dockPreview, l, b - hh, r, b);
  } else if (v < u && v < 1 - u) {
    dockZoneId = 2;
    setRect(dockPreview, l, t, r, t + hh);
  } else if (u > 0.5f) {
    dockZoneId = 1;
    setRect(dockPreview, r - hw, t, r, b);
  } else {
    dockZoneId = 0;
    setRect(dockPreview, l, t, l + hw, b);
  }
  dockTarget = s.id;
}

// Writes an empty text when no zone is chosen, and touches nothing when there is no capacity.
void Chrome::dockChipText(char* out, uint32_t capacity) {
  if (capacity == 0) return;
  out[0] = 0;
  if (dockZoneId < 0) return;
  if (dockTarget != 0) {
    const Pane* pane = layout_.pane(dockTarget);
    const L10nArg arg{"pane", 0, paneKindName(pane ? pane->kind : 0), 0};
    l10nFormat(out, capacity, paneZoneText[std::min(dockZoneId, 4)].text(), &arg, 1);
  } else {
    l10nFormat(out, capacity, edgeZoneText[std::min(dockZoneId, 3)].text(), nullptr, 0);
  }
}

// Ends the drag in any state without moving a pane. Both this surface and top are marked for
// redrawing so the overlay goes away.
void Chrome::cancelDock() {
  dockSlot = -1;
  dockStarted = 0;
  dockZoneId = -1;
  dockTarget = 0;
  dirty = 1;
  top->dirty = 1;
}

// A dockSlot of 0 or more means a drag is armed, and dockStarted that it is under way. Events are
// claimed only from the start on, so a plain click on the bar still reaches the other handlers.
bool Chrome::dockEvent(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_DRAG: {
      if (dockSlot < 0) return false;
      if (!dockStarted) {
        const float dx = e.x - dockPress[0];
        const float dy = e.y - dockPress[1];
        // A move of 3 by 2 gives 13 and does not start the drag, while 4 by 0 gives 16 and does.
        // Touch never starts it here, only by the long press.
        if (dx * dx + dy * dy < kStartDistanceSquared || layout_.paneCount() < 2 || e.pointer == TVU_POINTER_TOUCH) {
          return false;
        }
        dockStarted = 1;
        // The control under the press is let go, as the press has become a drag.
        pressedId = 0;
      }
      dockPoint[0] = e.x;
      dockPoint[1] = e.y;
      dockZone(e.x, e.y);
      dirty = 1;
      top->dirty = 1;
      return true;
    }
    case TVU_EVENT_RELEASE: {
      if (dockSlot < 0) return false;
      // These are copied first because cancelDock clears them.
      const bool started = dockStarted != 0;
      const int32_t zone = dockZoneId;
      const uint32_t target = dockTarget;
      // The slot is turned into a pane id, with 0 if the slot no longer exists; the layout works
      // with ids.
      const uint32_t moved = static_cast<uint32_t>(dockSlot) < slots.count ? slots[static_cast<uint32_t>(dockSlot)].id : 0;
      cancelDock();
      if (started && zone >= 0 && moved && layout_.dock(moved, target, static_cast<uint32_t>(zone))) layoutChanged(true);
      // An armed drag that never started leaves the release to the other handlers.
      return started;
    }
    case kEventLongPress: {
      const int32_t s = slotAt(e.x, e.y);
      if (s < 0 || layout_.paneCount() < 2) return false;
      const PaneSlot& slot = slots[static_cast<uint32_t>(s)];
      // Only the bar picks up a pane; a long press in the content is left to others.
      if (!(e.x >= slot.bar[0] && e.x < slot.bar[2] && e.y >= slot.bar[1] && e.y < slot.bar[3])) return false;
      const int32_t hit = targets.hitAt(e.x, e.y, 0, e.pointer == TVU_POINTER_TOUCH ? kTouchSlop : 0);
      // A press on another control in the bar belongs to that control; the one showing the pane's
      // kind may still be used to drag.
      if (hit >= 0 && targets.targets[hit].data[0] != kPartKind) return false;
      dockSlot = s;
      // Started at once, without the distance a pointer drag has to cover.
      dockStarted = 1;
      dockPress[0] = dockPoint[0] = e.x;
      dockPress[1] = dockPoint[1] = e.y;
      pressedId = 0;
      dockZone(e.x, e.y);
      dirty = 1;
      top->dirty = 1;
      return true;
    }
    case TVU_EVENT_DRAG_OUT:
      if (dockSlot < 0) return false;
      cancelDock();
      return true;
    default: return false;
  }
}

// Paints the overlay from back to front: the dimmed pane, the zone buttons, the frame, the preview
// and last the chip at the pointer.
void Chrome::drawDock(CommandBuffer& cb) {
  if (dockSlot < 0 || !dockStarted || static_cast<uint32_t>(dockSlot) >= slots.count) return;
  const kit::Painter p = kit::painter(cb, *theme, platform, touch ? kit::Density::Touch : kit::Density::Regular);
  const Theme& th = *theme;
  const PaneSlot& dragged = slots[static_cast<uint32_t>(dockSlot)];
  cb.rect(dragged.bar[0], dragged.bar[1], dragged.content[2], dragged.content[3], 0, withAlpha(th.ground, 200));

  for (uint32_t i = 0; i < slots.count; ++i) {
    const PaneSlot& s = slots[i];
    if (i == static_cast<uint32_t>(dockSlot) || !s.placed) continue;
    const float l = s.bar[0], t = s.bar[1], r = s.content[2], b = s.content[3];
    // Only the pane under the pointer shows its buttons.
    if (!(dockPoint[0] >= l && dockPoint[1] >= t && dockPoint[0] < r && dockPoint[1] < b)) continue;
    const float size = std::round(touch ? kTouchDockButton : kDockButton);
    const float w = r - l, h = b - t, mx = (l + r) / 2, my = (t + b) / 2;
    // In the order of the zone ids, so the index can be compared with dockZoneId. The outer ones
    // sit 15 percent in, which is 60 points in a pane 400 wide. They only mark the zones; dockZone
    // chooses by position, not by hitting a button.
    const float centres[5][2] = {
        {l + 0.15f * w, my}, {r - 0.15f * w, my}, {mx, t + 0.15f * h}, {mx, b - 0.15f * h}, {mx, my}};
    for (int z = 0; z < 5; ++z) {
      const float x0 = std::round(centres[z][0] - size / 2);
      const float y0 = std::round(centres[z][1] - size / 2);
      const bool chosen = dockTarget == s.id && dockZoneId == z;
      cb.rect(x0, y0, x0 + size, y0 + size, 6, chosen ? th.accent : withAlpha(th.overlay, 230));
      cb.stroke(x0, y0, x0 + size, y0 + size, 6, th.accentOutline);
    }
  }

  const float* A = panesArea;
  const uint32_t frame = withAlpha(th.accent, 90);
  cb.rect(A[0], A[1], A[2], A[1] + 3, 0, frame);
  cb.rect(A[0], A[3] - 3, A[2], A[3], 0, frame);
  // The side strips stop 3 points short of the top and bottom ones, so the half-clear colour is
  // not laid twice in the corners.
  cb.rect(A[0], A[1] + 3, A[0] + 3, A[3] - 3, 0, frame);
  cb.rect(A[2] - 3, A[1] + 3, A[2], A[3] - 3, 0, frame);

  const kit::Type bold = kit::labelBold(p.density);
  if (dockZoneId >= 0) {
    const float* P = dockPreview;
    cb.rect(P[0], P[1], P[2], P[3], 6, th.accentTint);
    cb.stroke(P[0], P[1], P[2], P[3], 6, th.accent);
    char text[kControlLabelBytes];
    dockChipText(text, sizeof text);
    // The chip is as wide as its text plus 12 points on each side.
    const float cw = std::ceil(p.measure(bold, text).width) + 24;
    const float ch = touch ? kTouchDockChipHeight : kDockChipHeight;
    const float cx = (P[0] + P[2]) / 2, cy = (P[1] + P[3]) / 2;
    cb.rect(cx - cw / 2, cy - ch / 2, cx + cw / 2, cy + ch / 2, 8, th.accent);
    p.words(cx, p.baseline(bold, cy - ch / 2, cy + ch / 2), bold, TVU_TEXT_CENTER, text, th.onAccent);
  }

  const float chipW = dockZoneId >= 0 ? kDragChipZoneWidth : kDragChipWidth;
  const float chipH = touch ? kTouchDragChipHeight : kDragChipHeight;
  // The chip starts 24 points left of the pointer and is centred on its height; rounding keeps its
  // edges on whole points.
  const float x0 = std::round(dockPoint[0] - 24);
  const float y0 = std::round(dockPoint[1] - chipH / 2);
  kit::floatingShadow(p, x0, y0, x0 + chipW, y0 + chipH, 8);
  cb.rect(x0, y0, x0 + chipW, y0 + chipH, 8, th.overlay);
  cb.stroke(x0, y0, x0 + chipW, y0 + chipH, 8, th.hairline);
  const PaneKindRow& row = *paneKindInfo(dragged.kind);
  const float icon = kit::sizes(p.density).iconSize;
  drawGlyph(cb, row.glyph, x0 + 10 + icon / 2, y0 + chipH / 2, icon, th.accentInk);
  // The name has to end 8 points before the chip's right edge, which matters most in the narrow
  // form.
  p.wordsTo(x0 + 10 + icon + 6, p.baseline(bold, y0, y0 + chipH), bold, paneKindName(dragged.kind), x0 + chipW - 8,
            th.text);
}

}  // namespace tvu
