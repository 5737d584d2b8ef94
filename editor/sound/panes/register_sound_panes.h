// Hands the sound panes to the view factory (in front of the maker already there)
// and the sound panes' slider to the application settings view. Main thread.
#pragma once

#include "editor/capi/tvu.h"

namespace tvu::sound {

void registerSoundPanes();

}  // namespace tvu::sound
