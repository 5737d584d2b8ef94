// The editor's side of a running game's input: what the preview pane, the host
// and the separate game window report between two ticks, kept with latches so a
// press and release between ticks is not lost, and the translation of editor key
// events into the game's key numbers.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "engine/input_record.h"

namespace tvu::game {

class Session;

inline constexpr uint32_t kGamepadCount = kTvGamepads;
inline constexpr uint32_t kGamepadButtonCount = kTvGamepadButtons;
// A pad button counts as held from this value on.
inline constexpr float kGamepadHeld = 0.5f;

// Game key numbers the editor's modifiers and the window's keys map to.
inline constexpr uint32_t kGameKeyLeftShift = 37;
inline constexpr uint32_t kGameKeyLeftCtrl = 39;
inline constexpr uint32_t kGameKeyLeftAlt = 41;
inline constexpr uint32_t kGameKeyLeftMeta = 43;

enum TouchPhase : uint32_t { kTouchBegan = 0, kTouchMoved = 1, kTouchEnded = 2 };

struct GameTouch {
  int32_t id = 0;
  float x = 0, y = 0;  // scene pixels
  uint8_t began = 0;
  uint8_t ended = 0;
};

struct GamePad {
  uint8_t connected = 0;
  float axes[4] = {};                          // left x, left y, right x, right y
  float values[kGamepadButtonCount] = {};      // 0 to 1
  uint8_t padLatch[kGamepadButtonCount] = {};  // went down since the last tick
};

// The game key number of an editor key event; 0 when it has none.
uint32_t engineKeyOf(const TVUEvent& event);

// The game sees the left-hand modifier keys follow the event's modifier bits.
void modifiersToGame(Session& session, uint32_t modifiers);

}  // namespace tvu::game
