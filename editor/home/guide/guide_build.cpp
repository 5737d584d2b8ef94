// The guide pane's frame: one observation first, a new layout only when the
// guide, the help or a done flag changed, the content layer (row highlights,
// the laid-out text, the badge, the step markers and the buttons) redrawn only
// when its key changes, and the scroll indicator.
#include <algorithm>
#include <string>

#include "editor/base/text_hash.h"
#include "editor/home/guide/guide_view.h"
#include "editor/home/library/help_library.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

constexpr uint32_t kNumberFont = 3;
// Gap between a row's left edge and its marker. With the regular 18 wide marker the centre lies 6
// + 9 = 15 from the edge.
constexpr float kMarkerInset = 6;

// Hashes the raw bytes of the value, so it suits plain numbers and flags. A pointer contributes
// its address, not what it points to.
template <typename T>
void mix(uint64_t* key, const T& value) {
  hashBytes(key, &value, sizeof value);
}

const char* labelOf(const Targets& targets, const Target& t) { return targets.text(t.label); }

}  // namespace

void GuideView::build(double) {
  // Must come before the layout test: a step found done here sets `needsLayout`, and its tick then
  // shows in this same frame.
  watch();
  if (help::library().generation() != layoutGeneration || looksDue() || needsLayout) {
    markLayout();
    ensureLayout();
    // The new layout may have another content height, so the old offset is applied again.
    setScroll(scrollY);
  }
  background = theme->surface;
  int32_t link = -1;
  bool row = false;
  hovered(&link, &row);

  // Whatever changes the look of the content has to go into this key, or the retained layer goes
  // on showing the old drawing. The scroll offset is left out because the layer is marked as
  // scrolling, so moving it needs no redraw.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, touch);
  mix(&key, link);
  mix(&key, row);
  mix(&key, current);
  const size_t opCount = ops.size();
  mix(&key, opCount);
  for (const bool done : doneSteps) mix(&key, done);
  const uint64_t interaction = interactionKey(kContentLayer);
  mix(&key, interaction);
  mix(&key, theme);
  bool fresh = false;
  CommandBuffer& content = retained(kContentLayer, key, TVU_LAYER_SCROLL_Y, nullptr, &fresh);
  if (fresh) drawContent(content, link, row);

  CommandBuffer& indicator = volatileLayer(kIndicatorLayer, 0, nullptr);
  const float h = height;
  if (h > 0 && contentHeight > h) {
    // For a view 300 high over content 900 high the thumb is 100. At offset 300 its top is 200 *
    // 300 / 600 = 100, and at the largest offset, 600, it ends at the bottom edge. The test above
    // also keeps the divisor from being zero.
    const float thumb = h * h / contentHeight;
    const float top = (h - thumb) * scrollY / (contentHeight - h);
    indicator.rect(width - 6, top + 2, width - 2, top + thumb - 2, 2, theme->textTertiary);
  }
}

void GuideView::drawContent(CommandBuffer& commands, int32_t hoveredLink, bool row) {
  const kit::Density density = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(commands, *theme, platform, density);
  const float marker = touch ? 22 : 18;
  const float numberSize = touch ? 12 : 10;
  // Row fills go down before the text, which would otherwise be covered. The current step's row
  // gets none.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != StepRow || t.data[1] == current) continue;
    const kit::State s = stateOf(t);
    if (s.hovered || s.pressed) commands.rect(t.x0, t.y0, t.x1, t.y1, 8, s.pressed ? theme->fillHover : theme->fill);
  }
  drawOps(commands, hoveredLink, row);
  // A radius of zero means there is no badge to draw.
  if (badgeRadius > 0) {
    commands.rect(badgeX - badgeRadius, badgeY - badgeRadius, badgeX + badgeRadius, badgeY + badgeRadius, badgeRadius,
                  theme->accent);
    drawGlyph(commands, Glyph::Check, badgeX, badgeY, badgeRadius * 1.2f, theme->onAccent);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.role != kRoleListItem || t.data[0] != StepRow) continue;
    const uint32_t step = t.data[1];
    // A row whose step lies beyond the flags counts as not done instead of reading past the end.
    const bool done = step < doneSteps.size() && doneSteps[step];
    const float cx = t.x0 + kMarkerInset + marker / 2;
    const float cy = (t.y0 + t.y1) / 2;
    if (done) {
      commands.rect(cx - marker / 2, cy - marker / 2, cx + marker / 2, cy + marker / 2, marker / 2, theme->accent);
      drawGlyph(commands, Glyph::Check, cx, cy, marker * 0.6f, theme->onAccent);
    } else {
      commands.stroke(cx - marker / 2, cy - marker / 2, cx + marker / 2, cy + marker / 2, marker / 2,
                      step == current ? theme->accent : theme->textTertiary);
      // Steps count from 0 inside and from 1 on screen.
      const std::string number = std::to_string(step + 1);
      commands.textAt(cx, p.baseline(kit::Type{kNumberFont, numberSize}, cy - marker / 2, cy + marker / 2),
                      kNumberFont, numberSize, TVU_TEXT_CENTER, number.data(), static_cast<uint32_t>(number.size()),
                      theme->textSecondary);
    }
    if (t.id == focusId) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, 8);
  }
  // The current step still waits for the person when it is open and has a condition. One without a
  // condition can simply be left, so it does not hold Next back.
  const bool currentOpen = current < doneSteps.size() && !doneSteps[current];
  const bool hasCondition = current < steps.size() && !steps[current].done.empty();
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.role != kRoleButton) continue;
    kit::ButtonKind kind = kit::ButtonKind::Secondary;
    // Next is emphasised unless the current step still waits for its condition, and Close once the
    // current step is done. For an open step with a condition both stay secondary.
    if (t.data[0] == Next && !(currentOpen && hasCondition)) kind = kit::ButtonKind::Primary;
    if (t.data[0] == Close && !currentOpen) kind = kit::ButtonKind::Primary;
    if (t.data[0] != Previous && t.data[0] != Next && t.data[0] != Close) continue;
    kit::State state = stateOf(t);
    state.disabled = (t.flags & kTargetDisabled) != 0 ? 1 : 0;
    kit::button(p, t.x0, t.y0, t.x1, t.y1, kind, labelOf(targets, t), kit::Icon::None, state, false);
  }
}

}  // namespace tvu
