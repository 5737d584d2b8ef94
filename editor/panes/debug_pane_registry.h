// Hands the console, time line and outliner panes to the view factory, in front
// of the makers already registered. Calling it again changes nothing. Main thread only.
#pragma once

#include <cstdint>

namespace tvu {

class View;

// A new console, time line or outliner view for its view kind; null for any other kind.
View* makeDebugPane(uint32_t kind);
void registerDebugPanes();

}  // namespace tvu
