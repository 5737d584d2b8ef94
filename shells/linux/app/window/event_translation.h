// SDL's mouse, wheel and keyboard events as the editor core's input records for
// the desktop platform: Ctrl is the command key (modifier 8), Alt the option key
// (4), and the desktop's word-wise text keys carry the word modifier. Every
// record starts from zero; fields a kind does not use stay 0.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "editor/capi/tvu_view.h"

namespace tavlo_app {

// A record's key for an SDL keycode: 0 for a modifier key that sends no record.
std::uint32_t tvuKey(SDL_Keycode code);
// The character of a digit-row key, whatever the keyboard layout; else 0.
std::uint32_t physicalKey(SDL_Scancode code);
// SDL's modifier state as the record's bits: Shift 1, Alt 4, Ctrl 8.
std::uint32_t tvuModifiers(std::uint16_t mod);
// The first Unicode scalar of UTF-8 text; 0 when it is empty or malformed.
std::uint32_t firstScalar(std::string_view text);

// A key-down (kind 6) or key-up (kind 10) record; none for modifier keys other
// than Ctrl, and for key repeats of Ctrl.
std::optional<TVUEvent> keyRecord(const SDL_KeyboardEvent& key, double time, float x, float y);
// Whether a key record is one whose text SDL delivers as typed text: a printable
// character or Space, with neither Ctrl nor Alt held.
bool typesText(const TVUEvent& record);

// A mouse or wheel record from SDL's event at `time` with SDL's modifier state
// `mod`: left press (0), drag (1) and release (2), right press (7), move (3) only
// while `focused`, wheel (4). None for every other button and event.
std::optional<TVUEvent> pointerRecord(const SDL_Event& event, double time, bool focused, std::uint16_t mod);
// A record of the pointer leaving the window (kind 9).
TVUEvent leaveRecord(double time, float x, float y);

// SDL's millisecond stamps moved onto the host's one clock.
class EventClock {
 public:
  // `ticks` (SDL_GetTicks) and `now` are read at the same moment.
  EventClock(std::uint32_t ticks, double now) : offset_(now - static_cast<double>(ticks) / 1000.0) {}
  double at(std::uint32_t timestamp) const { return offset_ + static_cast<double>(timestamp) / 1000.0; }

 private:
  double offset_;
};

}  // namespace tavlo_app
