// The makers of the console, time line and outliner panes, which the panes'
// registration with the view factory (`registerPanes`) calls first.
#pragma once

#include <cstdint>

namespace tvu {

class View;

// A new console, time line or outliner view for its view kind; null for any other kind.
View* makeDebugPane(uint32_t kind);

}  // namespace tvu
