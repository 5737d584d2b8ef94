// Typed text and input-method composition as the core's text calls: SDL counts a
// composition's cursor in characters, the core in UTF-16 units. Also the key that
// tells when the input method's candidate window has to move.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/capi/tvu_view.h"

namespace tavlo_app {

// UTF-16 units of the first `scalars` Unicode scalars of UTF-8 text (fewer when
// the text ends first; a malformed byte counts as one unit).
std::uint32_t utf16Units(std::string_view text, std::size_t scalars);

// A composition as the core takes it: the marked bytes and the selection within
// them in UTF-16 units. Empty bytes end the composition.
struct MarkedText {
  std::string bytes;
  std::uint32_t start = 0;
  std::uint32_t length = 0;
};
MarkedText markedText(const SDL_TextEditingEvent& editing);

// Whether a view takes typed text now; a view that gives no record is taken to.
bool takesText(TVUViewHandle* view);
// Where the candidate window goes: the caret in the view's coordinates, at least
// one point wide.
SDL_Rect caretRect(const TVUTextInput& input, float originX, float originY);

// The focused pane's text-input coordinates: pane id, generation and position.
std::string inputKey(std::uint32_t pane, std::uint32_t generation, float x, float y);

}  // namespace tavlo_app
