// The picker cards' hit targets: where the colour and tile pickers lay out
// their dialog and controls alike.
#include "editor/code/picker_card_targets.h"

namespace tvu::code {
namespace {

// Builds a card's hit targets in two steps: the Targets list records role, texts and rectangle,
// then place stamps layer and action data on the new index. The dialog has to come first, because
// its index is handed over with each control added later. The returned struct only points to the
// list, which must outlive it.
void place(Targets& into, int32_t index, uint32_t layer, uint32_t action, uint32_t value) {
  Target& target = into.targets[index];
  target.scrolls = 0;
  target.layer = layer;
  target.data[0] = action;
  target.data[1] = value;
}

}  // namespace

int32_t PickerCardTargets::add(uint32_t role, const char* name, const char* label, const Box& b, uint32_t actions,
                               uint32_t action, uint32_t value) const {
  // Box holds a size but the list takes edges: x 10 with w 30 gives a right edge of 40.
  const int32_t index = into->add(dialog, role, name, label, b.x, b.y, b.x + b.w, b.y + b.h, actions);
  place(*into, index, layer, action, value);
  return index;
}

void PickerCardTargets::button(uint32_t role, const char* name, const char* label, const Box& b,
                               uint32_t action) const {
  if (b.w <= 0) return;
  add(role, name, label, b, kActionPress, action, 0);
}

PickerCardTargets pickerCardTargets(Targets& into, uint32_t layer, const char* name, const char* title,
                                    const Box& card, const std::string& value, uint32_t action) {
  PickerCardTargets card_targets{&into, layer, -1};
  card_targets.dialog = into.add(-1, kRoleDialog, name, title, card.x, card.y, card.x + card.w, card.y + card.h, 0);
  into.setValue(card_targets.dialog, value.c_str());
  place(into, card_targets.dialog, layer, action, 0);
  return card_targets;
}

}  // namespace tvu::code
