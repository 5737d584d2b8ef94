// The game pane's own bar, shown only when the pane stands alone: the kind
// button (icon, title and chevron) at the left, "More" at the right, and the
// controls the subclass adds between them.
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/panes/game_pane.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

L10nLiteral moreLabel = l10nLiteral("More");

// The kind button: inset, icon, gap, title, gap, chevron, inset.
constexpr float kBarEdge = 6;
constexpr float kKindInset = 8;
constexpr float kKindGap = 6;
constexpr float kPaneBarChevronSize = 9;
constexpr float kKindRadius = 8;
// The "More" button keeps this far from the bar's right end, and other controls this far from it.
constexpr float kMoreEdge = 4;

}  // namespace

int32_t GamePane::barControl(uint32_t tag, const char* name, const char* label, float x0, float x1, uint32_t state,
                             uint32_t actions) {
  if (hosted()) return -1;
  const float h = kit::sizes(density()).buttonHeight;
  const float y0 = (barSize - h) / 2;
  const int32_t index = targets.add(-1, kRoleButton, name, label, x0, y0, x1, y0 + h, actions);
  Target& t = targets.targets[index];
  t.flags = state;
  setTag(t, kGroupBar, tag, 0);
  return index;
}

void GamePane::layoutBar(float* right) {
  const kit::Sizes& s = kit::sizes(density());
  const float h = s.buttonHeight;
  const float i = s.iconSize;
  if (!hosted()) {
    const kit::Painter p{nullptr, theme, platform, density()};
    const float w = p.measure(kit::labelBold(density()), title()).width;
    const float kindRight = kBarEdge + kKindInset + i + kKindGap + w + kKindGap + kPaneBarChevronSize + kBarEdge;
    barControl(kTagKind, "pane.kind", title(), kBarEdge, kindRight, kOpensMenu, kActionPress);
    const float moreRight = width - kMoreEdge;
    barControl(kTagMore, "pane.more", moreLabel.text(), moreRight - h, moreRight, kOpensMenu, kActionPress);
  }
  if (right) *right = width - kMoreEdge - h - kMoreEdge;
}

void GamePane::drawBar(CommandBuffer& commands) {
  if (hosted()) return;
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  const Theme& th = *theme;
  commands.rect(0, 0, width, barSize, 0, th.surface);
  commands.rect(0, barSize - 1, width, barSize, 0, th.separator);

  if (const Target* kind = findTag(kTagKind, 0)) {
    const kit::State state = stateOf(*kind);
    if (state.pressed) {
      commands.rect(kind->x0, kind->y0, kind->x1, kind->y1, kKindRadius, th.fillPressed);
    } else if (state.hovered) {
      commands.rect(kind->x0, kind->y0, kind->x1, kind->y1, kKindRadius, th.fill);
    }
    if (state.focused) kit::focusRing(p, kind->x0, kind->y0, kind->x1, kind->y1, kKindRadius);
    const float i = kit::sizes(density()).iconSize;
    const float middle = (kind->y0 + kind->y1) / 2;
    kit::drawIcon(commands, icon(), kind->x0 + kKindInset + i / 2, middle, i, th.text);
    const kit::Type bold = kit::labelBold(density());
    p.words(kind->x0 + kKindInset + i + kKindGap, p.baseline(bold, kind->y0, kind->y1), bold, 0, title(), th.text);
    kit::drawIcon(commands, kit::Icon::ShowMenu, kind->x1 - kBarEdge - kPaneBarChevronSize / 2, middle, kPaneBarChevronSize,
                  th.textSecondary);
  }
  if (const Target* more = findTag(kTagMore, 0)) {
    drawBarButton(p, *more, kit::ButtonKind::IconOnly, nullptr, kit::Icon::More);
  }
}

void GamePane::drawBarButton(const kit::Painter& painter, const Target& target, kit::ButtonKind kind,
                             const char* label, kit::Icon icon) {
  kit::button(painter, target.x0, target.y0, target.x1, target.y1, kind, label, icon, stateOf(target), false);
}

}  // namespace tvu
