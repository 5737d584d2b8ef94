// Hands the pixel editors (the sprite, tilemap and font views) to the window:
// their views to the view factory, the sprite view's file binding and export
// command to the pane services, the font editor's answers to the project
// services and its samples to the code view.
#pragma once

namespace tvu::pixel {

// Calling it again changes nothing.
void registerPixelEditors();

}  // namespace tvu::pixel
