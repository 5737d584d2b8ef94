// The hit targets of a picker's floating card, shared by the colour and tile
// pickers: a dialog over the card whose value reads out the literal, and
// inside it the card's controls, each on the picker's own layer with the
// action it runs (data[0]) and its value (data[1]). They do not scroll with
// the code.
#pragma once

#include <cstdint>
#include <string>

#include "editor/code/code_view.h"
#include "editor/kit/hit_targets.h"

namespace tvu::code {

struct PickerCardTargets {
  Targets* into = nullptr;
  uint32_t layer = 0;
  int32_t dialog = -1;

  // A control inside the card; answers its index.
  int32_t add(uint32_t role, const char* name, const char* label, const Box& b, uint32_t actions, uint32_t action,
              uint32_t value) const;
  // A pressable control that the card shows only where it has a rectangle (width 0: none).
  void button(uint32_t role, const char* name, const char* label, const Box& b, uint32_t action) const;
};

// The dialog over `card`, read out as `value` and run by `action`.
PickerCardTargets pickerCardTargets(Targets& into, uint32_t layer, const char* name, const char* title,
                                    const Box& card, const std::string& value, uint32_t action);

}  // namespace tvu::code
