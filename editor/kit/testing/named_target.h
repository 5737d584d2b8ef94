// Finding a view's hit target by its dotted name ("sprite.canvas"), as tests
// press, measure and look for the controls a view lays out. Header only.
#pragma once

#include <string>

#include "editor/kit/hit_targets.h"
#include "editor/kit/view.h"

namespace tvu::testing {

// The first target of the name as the targets stand, or null.
inline const Target* namedTarget(const Targets& targets, const std::string& name) {
  const int32_t index = targets.find(targetId(name.c_str()));
  return index < 0 ? nullptr : &targets.targets[index];
}

// The same after the view has laid out any change it was waiting to.
inline const Target* laidOutTarget(View& view, const std::string& name) {
  view.ensureLayout();
  return namedTarget(view.targets, name);
}

}  // namespace tvu::testing
