// The publish sheet's drawing: one retained layer, laid out again when the
// account, the publish state or the age gate moves, and drawn again after
// every layout or a change of hover and press.
#include "editor/base/text_hash.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/export/view/publish_view.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"

namespace tvu {
namespace {

using sheet_drawing::kLayer;

using sheet_drawing::mix;
using sheet_drawing::mixText;

using kit::ButtonKind;
using kit::TypeRole;

constexpr float kFieldBoxRadius = 8;
// The inset at both ends of an address box: the words start this far in and are limited to the
// same distance from the right edge.
constexpr float kBoxPad = 10;
constexpr float kBadgeRadius = 6;

}  // namespace

// Layout runs first so that the key sees the current geometry. The key then gathers what the
// drawing depends on, and when the retained drawing still matches it, nothing below the early
// return runs. A new value read while drawing must therefore enter the key or come in through a
// layout, or the sheet keeps showing the old picture.
void PublishView::build(double) {
  if (wantsFrame()) markLayout();
  ensureLayout();
  const Theme& t = *theme;
  background = t.overlay;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, sheetWindow);
  mix(&key, dark);
  mix(&key, touch);
  mix(&key, younger);
  // Stands for the whole of items and targets: layout() raises it on each run, so their texts and
  // places need no hashing of their own.
  mix(&key, layoutCount);
  // A field is drawn differently once it is open, even if no layout follows, so the open field has
  // its place in the key.
  mix(&key, openField);
  mixText(&key, title);
  mixText(&key, note);
  mix(&key, interactionKey(kLayer));
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayer, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, t, platform, density());
  sheet_drawing::backdrop(p, buffer, t, width, height, sheet, sheetWindow, dark);
  const uint32_t inks[] = {t.text, t.textSecondary, t.danger, t.warning};
  for (const Item& item : items) {
    // Items refer to targets by index; a negative or out-of-range index makes the button, field,
    // switch and segment cases draw nothing instead of reading outside the table.
    const bool hasTarget = item.target >= 0 && static_cast<uint32_t>(item.target) < targets.count;
    switch (item.kind) {
      case kItemText:
        p.words(item.x, item.y, kit::type(static_cast<TypeRole>(item.role), density()), 0, item.text.c_str(),
                inks[item.ink < 4 ? item.ink : 0]);
        break;
      case kItemLine: buffer.rect(item.x, item.y, item.x1, item.y + 1, 0, t.hairline); break;
      case kItemBox: {
        buffer.rect(item.x, item.y, item.x1, item.y1, kFieldBoxRadius, t.fill);
        buffer.stroke(item.x, item.y, item.x1, item.y1, kFieldBoxRadius, t.hairline);
        const kit::Type mono = kit::type(TypeRole::Body, density());
        p.wordsTo(item.x + kBoxPad, p.baseline(mono, item.y, item.y1), mono, item.text.c_str(), item.x1 - kBoxPad,
                  t.text);
        break;
      }
      case kItemBadge: {
        const kit::Type small = kit::type(static_cast<TypeRole>(item.role), density());
        buffer.stroke(item.x, item.y, item.x1, item.y1, kBadgeRadius, t.hairline);
        const float w = p.measure(small, item.text.c_str()).width;
        // Centres the words in the outline: a badge from 100 to 160 with words 40 wide starts them
        // at (260 - 40) / 2 = 110.
        p.words((item.x + item.x1 - w) / 2, p.baseline(small, item.y, item.y1), small, 0, item.text.c_str(),
                t.textSecondary);
        break;
      }
      case kItemButton:
        if (hasTarget) {
          // The rectangle comes from the target because PublishView::button() leaves the item's
          // own coordinates unset; what is drawn and what can be pressed are thus one rectangle.
          const Target& target = targets.targets[item.target];
          kit::button(p, target.x0, target.y0, target.x1, target.y1, static_cast<ButtonKind>(item.role),
                      item.text.c_str(), kit::Icon::None, stateOf(target), false);
        }
        break;
      case kItemField:
        if (hasTarget) {
          const Target& target = targets.targets[item.target];
          kit::State s = stateOf(target);
          // The host's field shows the text while it is open over the box.
          const bool open = openField != 0 && openField == target.data[0];
          // The match above is on data[0], the action that addTarget() stored. Zero means no field
          // is open, and testing for it keeps a target without an action from matching.
          s.selected = open ? 1 : 0;
          kit::textField(p, target.x0, target.y0, target.x1, open ? "" : item.text.c_str(),
                         open ? "" : item.placeholder.c_str(), nullptr, s);
        }
        break;
      case kItemSwitch:
        if (hasTarget) form::drawSwitch(p, item.x, item.y, item.on != 0, stateOf(targets.targets[item.target]));
        break;
      case kItemSegments: {
        // The segments' targets must stand next to each other from item.target on, and labels has
        // room for two, so a larger count or a run past the table draws nothing.
        if (!hasTarget || item.count == 0 || item.count > 2 ||
            static_cast<uint32_t>(item.target) + item.count > targets.count) {
          break;
        }
        const char* labels[2] = {};
        int hovered = -1;
        int pressed = -1;
        int focusedAt = -1;
        bool disabled = false;
        for (uint32_t i = 0; i < item.count; ++i) {
          const Target& segment = targets.targets[item.target + static_cast<int32_t>(i)];
          labels[i] = targets.text(segment.label);
          const kit::State s = stateOf(segment);
          if (s.hovered) hovered = static_cast<int>(i);
          if (s.pressed) pressed = static_cast<int>(i);
          if (s.focused) focusedAt = static_cast<int>(i);
          disabled = disabled || s.disabled;
        }
        kit::segmented(p, item.x, item.y, labels, item.count, item.chosen, hovered, pressed, disabled, focusedAt,
                       item.x1);
        break;
      }
      default: break;
    }
  }
}

}  // namespace tvu
