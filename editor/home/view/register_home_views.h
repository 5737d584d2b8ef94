// The home views' registration with the view factory.
#pragma once

namespace tvu::home {

// Puts the makers of the home screen (view kind 50) and the save-only pane (51)
// in front of the view factory. Calling it again changes nothing.
void registerHomeViews();

}  // namespace tvu::home
