// The export sheet's drawing: the whole sheet is one retained layer, drawn
// again only when something it shows changes.
#include "editor/base/text_hash.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/export/view/export_view.h"
#include "editor/kit/kit_buttons.h"

namespace tvu {
namespace {

using sheet_drawing::kLayer;

using sheet_drawing::mix;
using sheet_drawing::mixText;

using kit::TypeRole;

// Paints the export sheet from the items and targets that the layout prepared. build() brings the
// layout up to date, hashes what the sheet shows into a key and asks for the retained layer under
// it; with an unchanged key the earlier drawing stays and nothing is painted. Otherwise the
// backdrop goes down first and the items follow in list order, with buttons and segments taking
// their pointer and focus state from their targets.
constexpr float kBoxRadius = 10;
// Sizes the label array below; a segment item with more than this is not drawn.
constexpr uint32_t kMostSegments = 4;

}  // namespace

void ExportView::build(double) {
  ensureLayout();
  const Theme& t = *theme;
  background = t.overlay;
  // Whatever changes the picture has to be mixed in here. A value that is painted but left out
  // would keep showing its old drawing.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, sheetWindow);
  mix(&key, dark);
  mix(&key, kind);
  mix(&key, shareOffered);
  mix(&key, copied);
  mix(&key, state);
  mixText(&key, message);
  mix(&key, download);
  mixText(&key, downloadName);
  mix(&key, interactionKey(kLayer));
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayer, key, 0, nullptr, &fresh);
  if (!fresh) return;
  const kit::Painter p = kit::painter(buffer, t, platform, density());
  sheet_drawing::backdrop(p, buffer, t, width, height, sheet, sheetWindow, dark);
  for (const Item& item : items) {
    // The meaning of role depends on the kind: a TypeRole for text, an Icon for an icon, a
    // ButtonKind for a button.
    switch (item.kind) {
      case kItemText: {
        const uint32_t ink = item.ink == kInkError ? t.danger : item.ink == kInkSecondary ? t.textSecondary : t.text;
        p.words(item.x, item.y, kit::type(static_cast<TypeRole>(item.role), density()), 0, item.text.c_str(), ink);
        break;
      }
      case kItemBox:
        // For a box, chosen is a flag where 1 means selected; for segments it is passed on as the
        // selection of the whole row.
        buffer.rect(item.x, item.y, item.x1, item.y1, kBoxRadius, item.chosen == 1 ? t.accentTint : t.fill);
        buffer.stroke(item.x, item.y, item.x1, item.y1, kBoxRadius, item.chosen == 1 ? t.accent : t.hairline);
        break;
      case kItemIcon:
        kit::drawIcon(buffer, static_cast<kit::Icon>(item.role), item.x, item.y, item.x1, t.success);
        break;
      case kItemButton: {
        // A button's bounds and state come from its target, so one without a valid index is left
        // out.
        if (item.target < 0 || static_cast<uint32_t>(item.target) >= targets.count) break;
        const Target& target = targets.targets[item.target];
        kit::button(p, target.x0, target.y0, target.x1, target.y1, static_cast<kit::ButtonKind>(item.role),
                    item.text.c_str(), kit::Icon::None, stateOf(target), false);
        break;
      }
      case kItemSegments: {
        if (item.target < 0 || item.count == 0 || item.count > kMostSegments) break;
        // Each segment's target carries its label.
        const char* labels[kMostSegments] = {};
        // -1 stands for no segment.
        int hovered = -1;
        int pressed = -1;
        int focusedAt = -1;
        // The segments use consecutive targets, so the last one must exist too: three segments
        // from target 5 need a count of at least 8.
        if (static_cast<uint32_t>(item.target) + item.count > targets.count) break;
        for (uint32_t i = 0; i < item.count; ++i) {
          const Target& segment = targets.targets[item.target + static_cast<int32_t>(i)];
          labels[i] = targets.text(segment.label);
          const kit::State s = stateOf(segment);
          if (s.hovered) hovered = static_cast<int>(i);
          if (s.pressed) pressed = static_cast<int>(i);
          if (s.focused) focusedAt = static_cast<int>(i);
        }
        kit::segmented(p, item.x, item.y, labels, item.count, item.chosen, hovered, pressed, false, focusedAt,
                       item.x1);
        break;
      }
      default: break;
    }
  }
}

}  // namespace tvu
