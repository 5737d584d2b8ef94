// The window's hand-off to the pixel editors: their views for the view
// factory and the sprite view's file binding for the window root.
#pragma once

#include <cstdint>

namespace tvu {

class View;

// The sprite, tilemap or font view of a kind, or null for other kinds.
View* makePixelEditorView(uint32_t kind);
// Puts the sprite view's setFile in the pane services and the font view's answers
// in the project services. Calling it again changes nothing.
void registerPixelPaneServices();

}  // namespace tvu
