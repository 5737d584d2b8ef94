// Polling the controllers into the game's pad slots.
#include "shells/linux/host/host_gamepads.h"

#include <memory>

#include "platform/devices/controller_set.h"

namespace tavlo_host {

// state() copies kPadButtons values into TVUGamepad::buttons, so a different array length would
// write past its end or leave buttons at zero.
static_assert(sizeof(TVUGamepad::buttons) / sizeof(float) == tavlo_devices::kPadButtons);

HostGamepads::HostGamepads() : source(defaultSource()) {}

void HostGamepads::poll(TVUGame* game, bool active) {
  // An inactive poll counts as no pads at all, so the loop below releases each slot still marked
  // in `sent`. With two pads before, slots 0 and 1 get a null report now and nothing on the next
  // inactive poll.
  const std::vector<TVUGamepad> pads = active ? source() : std::vector<TVUGamepad>();
  for (int slot = 0; slot < kGamepadSlots; ++slot) {
    const auto index = static_cast<std::uint32_t>(slot);
    // Pads beyond the last slot are ignored.
    if (static_cast<std::size_t>(slot) < pads.size()) {
      report(game, index, &pads[index]);
      sent[index] = true;
    } else if (sent[index]) {
      report(game, index, nullptr);
      sent[index] = false;
    }
  }
}

TVUGamepad HostGamepads::state(const tavlo_devices::PadReading& reading) {
  TVUGamepad pad{};
  pad.connected = 1;
  pad.left_x = reading.leftX;
  pad.left_y = reading.leftY;
  pad.right_x = reading.rightX;
  pad.right_y = reading.rightY;
  for (int button = 0; button < tavlo_devices::kPadButtons; ++button) pad.buttons[button] = reading.buttons[button];
  return pad;
}

HostGamepads::Source HostGamepads::defaultSource() {
  // Shared by the copies of the source; SDL's controllers close with the last of them.
  std::shared_ptr<tavlo_devices::ControllerSet> controllers;
  // The controller set is made at the first call, not when the source is built; `mutable` lets the
  // lambda store it for the calls that follow.
  return [controllers]() mutable {
    if (controllers == nullptr) controllers = std::make_shared<tavlo_devices::ControllerSet>();
    std::vector<TVUGamepad> pads;
    for (const tavlo_devices::PadReading& reading : controllers->read()) pads.push_back(state(reading));
    return pads;
  };
}

}  // namespace tavlo_host
