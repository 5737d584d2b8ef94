// The window's hand-off to the pixel editors: their views for the view
// factory, and the sprite view's file binding and export command for the
// window root.
#pragma once

#include <cstdint>

namespace tvu {

class View;

// The sprite, tilemap or font view of a kind, or null for other kinds.
View* makePixelEditorView(uint32_t kind);
// Puts the sprite view's setFile and perform in the pane services. Calling it again changes nothing.
void registerPixelPaneServices();
// Puts the font view's answers to the document helpers in the project services.
void registerPixelProjectServices();

}  // namespace tvu
