// What the preference files share inside the library: the change counter's
// step and the mirrors' refresh. Not for readers outside the library.
#pragma once

namespace tvu::prefs {

// Adds 1 to the change counter.
void noteChange();
// Copies the values the other threads read into their atomic mirrors.
void refreshMirrors();

}  // namespace tvu::prefs
