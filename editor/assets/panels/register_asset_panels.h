// Hands the files panel (view kind 40) and the find pane (view kind 71) to the
// view factory, and the files panel's edit entry to the window's C calls.
#pragma once

namespace tvu {

// Safe to call more than once. Main thread only.
void registerAssetPanels();

}  // namespace tvu
