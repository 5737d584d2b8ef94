// The help view's layout: the content of the current mode in a column of at
// most 760 points, the toolbar's targets (buttons and search field, or the
// open compact search bar) and the scroll position a navigation asked for.
#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/home/help/help_view.h"
#include "editor/kit/kit_buttons.h"

namespace tvu::help {
namespace {

L10nLiteral backLabel = l10nLiteral("Back");
L10nLiteral forwardLabel = l10nLiteral("Forward");
L10nLiteral clearSearch = l10nLiteral("Clear Search");

constexpr float kMaxColumn = 760;
constexpr float kLabelledContentsFrom = 420;
constexpr uint32_t kFieldActions = kActionPress | kActionFocus;

// Each product is widened to 64 bits before multiplying: 70000 x 70000 is 4.9 billion, more than
// 32 bits hold.
uint64_t picturePixels(const std::vector<HelpView::Picture>& pictures) {
  uint64_t total = 0;
  for (const HelpView::Picture& p : pictures) total += uint64_t{p.pixels.width} * p.pixels.height;
  return total;
}

}  // namespace

// The field fits when its placeholder, measured in body type, plus 24 points (touch) or 16 goes
// into the room. layoutToolbar turns a false answer into the compact bar.
bool HelpView::searchFits(const kit::Painter& p, float room) const {
  const kit::Type body = kit::type(kit::TypeRole::Body, p.density);
  return room >= p.measure(body, searchHelp.text()).width + (touch ? 24 : 16);
}

// Both arrays are x0, y0, x1, y1. Cancel is placed first, against the right edge at its measured
// width, because the field then takes what is left of it less a 4 point gap.
void HelpView::openBarRects(const kit::Painter& p, float field[4], float cancel[4]) const {
  const kit::Sizes& s = kit::sizes(p.density);
  const float pad = touch ? 12 : 8;
  const float mid = barHeight / 2;
  const float cancelWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, cancelLabel.text(), kit::Icon::None, false);
  cancel[0] = width - pad - cancelWidth;
  cancel[1] = mid - s.buttonHeight / 2;
  cancel[2] = width - pad;
  cancel[3] = mid + s.buttonHeight / 2;
  field[0] = pad;
  field[1] = mid - s.fieldHeight / 2;
  field[2] = cancel[0] - 4;
  field[3] = mid + s.fieldHeight / 2;
}

// Lays out one of three bars: the open compact bar (field and Cancel), the wide bar (buttons and
// field), or the compact bar with a search button. It also settles compact and barOpen for the
// current width.
void HelpView::layoutToolbar() {
  const kit::Painter p = measurer();
  const kit::Sizes& s = kit::sizes(p.density);
  const float h = s.buttonHeight;
  const float f = s.fieldHeight;
  const float pad = touch ? 12 : 8;
  const float mid = barHeight / 2;
  // Gives a bar target what the toolbar relies on: scrolls = 0 lets HelpView::event tell it from
  // content lying under the bar, whose hovers and presses are swallowed, and data[0] carries the
  // action.
  const auto add = [&](uint32_t role, const char* name, const char* label, float x0, float y0, float x1, float y1,
                       uint32_t actions, uint32_t action) {
    const int32_t at = targets.add(-1, role, name, label, x0, y0, x1, y1, actions);
    Target& t = targets.targets[at];
    t.layer = kToolbarLayer;
    t.scrolls = 0;
    t.leading = 1;
    t.data[0] = action;
    return at;
  };
  const float contentsWidth =
      width >= kLabelledContentsFrom
          ? kit::buttonWidth(p, kit::ButtonKind::Secondary, contentsLabel.text(), kit::Icon::Help, true)
          : h;
  // Back, 2 points, Forward, 6 points, Contents, 8 points, then the field. The positions used
  // further down repeat these gaps, so a change here must be made there too.
  const float fieldX = pad + h + 2 + h + 6 + contentsWidth + 8;
  const float fieldRight = width - pad;
  compact = !searchFits(p, fieldRight - fieldX);
  // A bar that has become wide forgets it was open, so narrowing it again starts from the search
  // button.
  if (!compact) barOpen = false;
  const std::string searchValue = mode == Mode::Search ? query : std::string();

  // The open bar replaces the whole toolbar: returning here leaves Back, Forward and Contents
  // without targets.
  if (compact && barOpen) {
    float field[4];
    float cancel[4];
    openBarRects(p, field, cancel);
    const int32_t at = add(kRoleTextField, "help.search", searchHelp.text(), field[0], field[1], field[2], field[3],
                           kFieldActions, Search);
    targets.setValue(at, searchValue.c_str());
    add(kRoleButton, "help.search.cancel", cancelLabel.text(), cancel[0], cancel[1], cancel[2], cancel[3],
        kActionPress, Cancel);
    return;
  }
  int32_t at = add(kRoleButton, "help.back", backLabel.text(), pad, mid - h / 2, pad + h, mid + h / 2, kActionPress,
                   Back);
  if (back.empty()) targets.targets[at].flags |= kTargetDisabled;
  at = add(kRoleButton, "help.forward", forwardLabel.text(), pad + h + 2, mid - h / 2, pad + 2 * h + 2, mid + h / 2,
           kActionPress, Forward);
  if (forward.empty()) targets.targets[at].flags |= kTargetDisabled;
  const float cx = pad + 2 * h + 8;
  at = add(kRoleButton, "help.contents", contentsLabel.text(), cx, mid - h / 2, cx + contentsWidth, mid + h / 2,
           kActionPress, Contents);
  if (mode == Mode::Contents) targets.targets[at].flags |= kTargetSelected;
  if (!compact) {
    at = add(kRoleTextField, "help.search", searchHelp.text(), fieldX, mid - f / 2, fieldRight, mid + f / 2,
             kFieldActions, Search);
    targets.setValue(at, searchValue.c_str());
    // The clear button lies inside the field's right end and is left out while the field is being
    // edited.
    if (mode == Mode::Search && !editing) {
      const float side = touch ? 36 : 22;
      const float right = fieldRight - 3;
      add(kRoleButton, "help.search.clear", clearSearch.text(), right - side, mid - side / 2, right, mid + side / 2,
          kActionPress, ClearSearch);
    }
    return;
  }
  // The button shares the field's name and action, so the find chord reaches search by one id in
  // every arrangement.
  at = add(kRoleButton, "help.search", searchHelp.text(), width - pad - h, mid - h / 2, width - pad, mid + h / 2,
           kActionPress, Search);
  if (mode == Mode::Search) targets.targets[at].flags |= kTargetSelected;
}

// The order matters: old content is dropped, the mode's content flows and fills the anchors, y
// then gives the content height, and only after that can the scroll position be settled.
void HelpView::layout() {
  layoutGeneration = library().generation();
  // Passing either limit empties the whole cache rather than dropping single pictures.
  if (pictures.size() > kMaxPictures || picturePixels(pictures) > kMaxCachedPixels) pictures.clear();
  measureCache.clear();
  ops.clear();
  textPool.clear();
  links.clear();
  anchors.clear();
  barHeight = touch ? 52 : 40;
  const float margin = touch ? 20 : 16;
  float y = touch ? 68 : 52;
  // The column stays at the left margin and stops growing at 760: a width of 900 with margins of
  // 16 gives right = 776, a width of 332 gives 316.
  const float right = width - 2 * margin > kMaxColumn ? margin + kMaxColumn : width - margin;
  switch (mode) {
    case Mode::Contents: flowContents(margin, right, &y); break;
    case Mode::Page:
      if (const Page* shown = library().page(page)) flowPage(*shown, margin, right, &y);
      break;
    case Mode::Search: flowSearch(margin, right, &y); break;
    case Mode::ReadMe: flowPage(readMe, margin, right, &y); break;
  }
  contentHeight = y + (touch ? 32 : 24);
  layoutToolbar();
  // A remembered offset wins over an anchor. The flag is cleared so that later layouts leave the
  // reader's scrolling alone.
  if (restoreScroll) {
    restoreScroll = false;
    scrollY = restoreOffset;
  } else if (!scrollTarget.empty()) {
    const auto found = anchors.find(scrollTarget);
    // The anchor lands 8 points below the bar: at 500 under a 40 point bar the scroll is 452. An
    // anchor near the top is held at 0, and an unknown one also goes to the top.
    scrollY = found == anchors.end() ? 0 : std::max(0.f, found->second - barHeight - 8);
    scrollTarget.clear();
  }
}

}  // namespace tvu::help
