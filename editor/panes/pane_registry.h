// Hands the run and debug panes to the view factory, in front of the makers
// already registered, and the preview's commands to the window's pane services.
// Calling it again changes nothing: a program registers its makers once, in the
// order it wants them asked. Main thread only.
#pragma once

namespace tvu {

void registerPanes();

}  // namespace tvu
