// A pixel pane with no document open: the bar and, over the canvas area, the
// kit's empty state with the button that makes a new document.
#include "editor/base/text_hash.h"
#include "editor/pixel/key_mix.h"
#include "editor/kit/hint_cards.h"
#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {
void PixelPane::layoutEmpty(const char* paneTitle, const EmptyState& empty) {
  float right = 0;
  float left = 0;
  layoutBarBase(paneTitle, &right, &left);
  canvasArea[0] = 0;
  canvasArea[1] = barHeight;
  canvasArea[2] = width;
  canvasArea[3] = height;
  CommandBuffer scratch;
  scratch.init(allocator);
  float button[4] = {};
  kit::emptyState(painterFor(scratch), canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], empty.icon,
                  // tavlo-texts: from kEmptySprite and kEmptyTilemap, each marked
                  localised(empty.title), localised(empty.message), localised(empty.button), kit::State{}, button, 0);
  scratch.destroy();
  if (button[2] > button[0]) {
    // tavlo-texts: from kEmptySprite and kEmptyTilemap
    addTarget(-1, kRoleButton, empty.buttonName, localised(empty.button), button[0], button[1], button[2], button[3],
              kActionPress, empty.layer, empty.buttonTag, 0);
  }
}

void PixelPane::drawEmpty(const EmptyState& empty) {
  uint64_t key = interactionKey(empty.layer);
  mix(&key, laidOutKey);
  bool fresh = false;
  CommandBuffer& cb = retained(empty.layer, key, 0, nullptr, &fresh);
  if (!fresh) return;
  cb.rect(canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], 0, theme->ground);
  const Target* button = findTag(empty.buttonTag, 0);
  float rect[4] = {};
  kit::emptyState(painterFor(cb), canvasArea[0], canvasArea[1], canvasArea[2], canvasArea[3], empty.icon,
                  // tavlo-texts: from kEmptySprite and kEmptyTilemap, each marked
                  localised(empty.title), localised(empty.message), localised(empty.button),
                  button ? stateOf(*button) : kit::State{}, rect, 0);
}

}  // namespace tvu::pixel
