// Drawing and activating the origin targets: "What I Changed", the file rows
// with their counts, the diff mode control and "{count} more".
#include <cmath>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/settings/view/origin_page.h"
#include "editor/settings/view/origin_words.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Draws the origin targets and carries out a press on them, both by switching on the target's type
// in data[0]. For file rows data[1] is an index into the list from changes(), and for the mode
// control it is the segment. A press changes the view's state, such as shownFile or inlineChosen,
// and asks for a new layout; the layout code then reads that state to build the next targets.
constexpr float kCountGap = 6;  // between the "+" count and the "−" count
constexpr float kReadable = 4.5f;

}  // namespace

void ProjectSettingsView::drawOriginTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  const Theme& th = *theme;
  switch (t.data[0]) {
    case kTypeOrigin:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, whatIChangedButtonWords(), kit::Icon::None,
                  state, false);
      break;
    case kTypeOriginMore:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, targets.text(t.label), kit::Icon::None, state,
                  false);
      break;
    case kTypeOriginMode: {
      // Both segments draw once, from the first.
      if (t.data[1] != 0) break;
      const char* labels[2] = {sideBySideWords(), inlineWords()};
      // -1 stands for no segment. The loop below gathers the state of both segments from their own
      // targets, because one call draws the whole control.
      int selected = -1;
      int hovered = -1;
      int pressed = -1;
      for (uint32_t i = 0; i < targets.count; ++i) {
        const Target& s = targets.targets[i];
        if (s.data[0] != kTypeOriginMode) continue;
        const kit::State segment = stateOf(s);
        const int index = static_cast<int>(s.data[1]);
        if ((s.flags & kTargetSelected) != 0) selected = index;
        if (segment.hovered != 0) hovered = index;
        if (segment.pressed != 0) pressed = index;
      }
      kit::segmented(p, t.x0, t.y0, labels, 2, selected, hovered, pressed, false, -1, 0);
      break;
    }
    case kTypeOriginFile: {
      const origin::Changes& c = changes();
      // The index was stored at layout, and changes() may have rebuilt a shorter list since, so it
      // is checked before use.
      if (t.data[1] >= c.list.size()) break;
      const origin::Change& change = c.list[t.data[1]];
      state.selected = (t.flags & kTargetSelected) != 0 ? 1 : 0;
      kit::listRow(p, t.x0, t.y0, t.x1, t.y1, change.name.c_str(), kit::Icon::File, false, state);
      const kit::Type caption = kit::type(TypeRole::Caption, density());
      const float baseline = p.baseline(caption, t.y0, t.y1);
      const float right = t.x1 - kCardPad;
      const uint32_t ground = th.raised;
      if (change.script && change.added != -1 && change.state != origin::kUnchanged) {
        float x = right;
        if (change.state != origin::kNew) {
          const std::string minus = "\u2212" + std::to_string(change.removed);
          p.words(x, baseline, caption, TVU_TEXT_END, minus.c_str(), inkOn(th.danger, ground, kReadable));
          // Counts are set from the right edge leftwards, so the "+" count moves over by the width
          // of the other: 17.3 wide rounds up to 18, plus the gap of 6, makes 24. For a new script
          // x stays at the right edge.
          x -= std::ceil(p.measure(caption, minus.c_str()).width) + kCountGap;
        }
        if (change.state != origin::kRemoved) {
          const std::string plus = "+" + std::to_string(change.added);
          p.words(x, baseline, caption, TVU_TEXT_END, plus.c_str(), inkOn(th.success, ground, kReadable));
        }
      } else if (change.state == origin::kChanged) {
        p.words(right, baseline, caption, TVU_TEXT_END, changedWord(change.name), th.textSecondary);
      }
      break;
    }
    default:
      break;
  }
}

// Returns true when the target is one of the origin types, even if the press changes nothing, as
// on an unchanged file or an index past the list.
bool ProjectSettingsView::activateOrigin(const Target& target) {
  switch (target.data[0]) {
    case kTypeOrigin:
      goTo(kPageOrigin, "");
      return true;
    case kTypeOriginFile: {
      const origin::Changes& c = changes();
      if (target.data[1] < c.list.size()) {
        const origin::Change& change = c.list[target.data[1]];
        // The same condition as in shownScript; a name that failed it would be passed over there.
        if (change.script && change.state != origin::kUnchanged) {
          shownFile = change.name;
          markLayout();
        }
      }
      return true;
    }
    case kTypeOriginMode:
      // From now on the choice decides the mode, not the width of the diff area.
      modeChosen = true;
      inlineChosen = target.data[1] == 1;
      markLayout();
      return true;
    case kTypeOriginMore:
      showAllUnchanged = true;
      markLayout();
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::settings
