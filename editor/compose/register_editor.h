// The one place the editor is put together: every view family hands its views
// to the view factory and its members to the window's hook tables, and every
// service the project model calls upward is registered. Every program that runs
// the editor core (tavlo-view, tavlo-project, the application) calls it once at
// start, before its first C call; no C call registers anything itself.
#pragma once

namespace tvu {

// Main thread only; calling it again changes nothing.
void registerEditor();

}  // namespace tvu
