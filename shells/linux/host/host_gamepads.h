// Up to four game controllers handed to a running game once a display frame:
// a slot whose controller went away is told so exactly once.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "editor/capi/tvu_game.h"
#include "platform/devices/pad_reading.h"

namespace tavlo_host {

inline constexpr int kGamepadSlots = 4;

class HostGamepads {
 public:
  // Where the pads come from, in slot order.
  using Source = std::function<std::vector<TVUGamepad>()>;
  // How a slot's pad reaches the game; the core's call unless a test records it.
  using Report = void (*)(TVUGame* game, std::uint32_t slot, const TVUGamepad* pad);

  HostGamepads();

  // Hands the source's pads to slots 0 to 3 (none when `active` is false, and
  // then the source is not asked), and one null report to each slot that had
  // a pad last time and has none now.
  void poll(TVUGame* game, bool active);

  // A connected controller as the game's pad record.
  static TVUGamepad state(const tavlo_devices::PadReading& reading);
  // The controllers SDL knows a mapping for, in SDL's order; SDL's controller
  // support starts on the first call.
  static Source defaultSource();

  std::array<bool, kGamepadSlots> sent{};  // whether each slot's last report was a pad
  Source source;
  Report report = tvu_game_gamepad;
};

}  // namespace tavlo_host
