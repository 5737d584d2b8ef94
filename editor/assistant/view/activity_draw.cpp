// Drawing the Assistant pane's draw list into its one retained layer, which
// is drawn again only when the list, the size, the look or a button's state changes.
#include "editor/assistant/view/activity_view.h"
#include "editor/assistant/view/text_block.h"
#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"

namespace tvu::mcp {
namespace {

// Records the laid-out items as fills, strokes, words and kit buttons. build hashes the state that
// drawing depends on into a key, and retained reports through fresh whether the buffer has to be
// filled again. If so, the items are recorded in list order, with colours taken from the current
// theme.
constexpr uint32_t kLayer = 1;
constexpr float kCardRadius = 8;

uint32_t inkColour(const Theme& t, uint8_t ink) {
  switch (ink) {
    case ActivityView::kInkSecondary: return t.textSecondary;
    case ActivityView::kInkTertiary: return t.textTertiary;
    case ActivityView::kInkMark: return t.accent;
    default: return t.text;
  }
}

}  // namespace

void ActivityView::build(double) {
  // Runs before the key is mixed, so a change it makes to the items counts at once.
  ensureLayout();
  background = theme->surface;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, dark);
  mix(&key, touch);
  mix(&key, generation);
  // Only the number of items is hashed, not their contents, so an edit that keeps the count has to
  // show in generation.
  mix(&key, items.size());
  mix(&key, interactionKey(kLayer));
  bool fresh = false;
  CommandBuffer& buffer = retained(kLayer, key, TVU_LAYER_SCROLL_Y, nullptr, &fresh);
  if (!fresh) return;
  const Theme& t = *theme;
  const kit::Painter p = kit::painter(buffer, t, platform, density());
  for (const Item& item : items) {
    switch (item.kind) {
      case kItemText: {
        // kRoleBold is picked out before the cast; other roles must be valid kit::TypeRole values.
        const kit::Type type =
            item.role == kRoleBold ? kit::labelBold(density()) : kit::type(static_cast<kit::TypeRole>(item.role), density());
        // A positive x1 is passed on as the text's right limit; otherwise the words get none.
        if (item.x1 > 0) {
          p.wordsTo(item.x0, item.y0, type, item.text.c_str(), static_cast<uint32_t>(item.text.size()), item.x1,
                    inkColour(t, item.ink));
        } else {
          p.words(item.x0, item.y0, type, 0, item.text.c_str(), inkColour(t, item.ink));
        }
        break;
      }
      case kItemDot:
        // Half the width as radius makes a square box a circle: 8 wide gives radius 4.
        buffer.rect(item.x0, item.y0, item.x1, item.y1, (item.x1 - item.x0) / 2, inkColour(t, item.ink));
        break;
      case kItemCard:
        buffer.rect(item.x0, item.y0, item.x1, item.y1, kCardRadius, t.raised);
        buffer.stroke(item.x0, item.y0, item.x1, item.y1, kCardRadius, item.ink == kInkMark ? t.accent : t.hairline);
        break;
      case kItemButton: {
        // The sign is tested first, since a negative index would turn into a huge unsigned one.
        if (item.target < 0 || static_cast<uint32_t>(item.target) >= targets.count) break;
        const Target& target = targets.targets[item.target];
        kit::button(p, target.x0, target.y0, target.x1, target.y1, static_cast<kit::ButtonKind>(item.buttonKind),
                    item.text.c_str(), kit::Icon::None, stateOf(target), false);
        break;
      }
      case kItemStrike:
        buffer.rect(item.x0, item.y0, item.x1, item.y0 + 1, 0, t.textSecondary);
        break;
      case kItemDivider:
        buffer.rect(item.x0, item.y0, item.x1, item.y0 + 1, 0, t.separator);
        break;
      default:
        break;
    }
  }
}

}  // namespace tvu::mcp
