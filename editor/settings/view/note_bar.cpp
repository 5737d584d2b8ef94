// The note bar at the bottom of the Project Settings view: what the last
// change across files did ("Art changed to Pixel · 4 pictures made again"),
// with an Undo button until another step of the view follows it.
#include <algorithm>
#include <cmath>

#include "editor/kit/kit_buttons.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Fits the note bar into the card's bottom right corner, lays out its Undo button as a target, and
// draws the bar with its message. Layout and drawing take the rectangle from the same function, so
// bar and button agree as long as the note and the card stay the same between them. Layout has to
// run first, because drawing finds the button by searching the targets.
constexpr float kNoteMargin[2] = {20, 24};  // regular, touch
constexpr float kNoteBottom = 14;
constexpr float kNoteExtra = 12;  // over the kit's row height
constexpr float kNoteButtonGap = 6;
constexpr float kNoteTextRoom = 26;
constexpr float kNoteRadius = 10;

L10nLiteral undoWord = l10nLiteral("Undo");

}  // namespace

// Returns false and leaves the four outputs untouched when there is no text; both callers then do
// nothing. The bar is fitted to its message: with card[2] at 1000, the regular margin, a message
// 200 wide and a button 60 wide, right is 980 and left is 980 - 66 - 200 - 26 = 688. A longer
// message stops growing the bar at the card's left margin.
bool ProjectSettingsView::noteRect(float* left, float* top, float* right, float* bottom) {
  if (noteText.empty()) return false;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const kit::Type body = kit::type(TypeRole::Body, density());
  const float margin = kNoteMargin[density() == kit::Density::Touch ? 1 : 0];
  const float room =
      noteUndoable ? kit::buttonWidth(p, kit::ButtonKind::Plain, undoWord.text(), kit::Icon::None, false) + kNoteButtonGap
                   : 0;
  const float messageWidth = std::ceil(p.measure(body, noteText.c_str()).width);
  scratch.destroy();
  *right = card[2] - margin;
  *bottom = card[3] - kNoteBottom;
  *top = *bottom - (kit::sizes(density()).rowHeight + kNoteExtra);
  *left = std::max(card[0] + margin, *right - room - messageWidth - kNoteTextRoom);
  return true;
}

void ProjectSettingsView::layoutNote() {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  // With no target added here, drawNote finds no button and lets the message run on to the right
  // padding.
  if (!noteRect(&left, &top, &right, &bottom) || !noteUndoable) return;
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  const float width = kit::buttonWidth(p, kit::ButtonKind::Plain, undoWord.text(), kit::Icon::None, false);
  scratch.destroy();
  const float height = kit::sizes(density()).buttonHeight;
  const float buttonTop = std::floor((top + bottom - height) / 2);
  // The target's label can say what would be undone, while the face keeps the plain word that the
  // width was measured with.
  const std::string label = noteUndo.empty() ? std::string(undoWord.text()) : noteUndo;
  add(kRoleButton, kTypeNoteUndo, 0, "mechanics.note.undo", label.c_str(), right - kNoteButtonGap - width, buttonTop,
      right - kNoteButtonGap, buttonTop + height, 0, kLayerHeader);
}

void ProjectSettingsView::drawNote(const kit::Painter& p) {
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;
  if (!noteRect(&left, &top, &right, &bottom)) return;
  const Theme& th = *theme;
  kit::floatingShadow(p, left, top, right, bottom, kNoteRadius);
  p.buffer->rect(left, top, right, bottom, kNoteRadius, th.raised);
  p.buffer->stroke(left, top, right, bottom, kNoteRadius, th.hairline);
  const kit::Type body = kit::type(TypeRole::Body, density());
  float textRight = right - kNoteButtonGap;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != kTypeNoteUndo || t.layer != kLayerHeader) continue;
    kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, undoWord.text(), kit::Icon::None, stateOf(t),
                false);
    // The message ends at the button's left edge, so a long note can't run under it.
    textRight = t.x0;
  }
  p.wordsTo(left + kNoteTextRoom / 2, p.baseline(body, top, bottom), body, noteText.c_str(), textRight, th.text);
}

}  // namespace tvu::settings
