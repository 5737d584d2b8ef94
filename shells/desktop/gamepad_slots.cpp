// Opening, reading and closing the controllers of the pad slots.

#include "shells/desktop/gamepad_slots.h"

// Keeps the slot table and the controller handles in step: a slot with an open controller has that
// controller's instance id at the same index. Start-up and added events both open devices through
// here, and a device that already has a slot is passed over. Removal and closing free the table
// entry along with the handle, and each tick's read goes by the handles alone.
void GamepadSlots::openDevice(int deviceIndex) {
  if (!SDL_IsGameController(deviceIndex)) return;
  const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
  // SDL announces the controllers present at start-up as added too.
  if (id < 0 || table_.slotOf(id) >= 0) return;
  const int slot = table_.assign(id);
  if (slot < 0) return;
  controllers_[slot] = SDL_GameControllerOpen(deviceIndex);
  // A failed open gives the slot back, so another controller can take it.
  if (controllers_[slot] == nullptr) table_.release(id);
}

int GamepadSlots::openCount() const {
  int count = 0;
  for (SDL_GameController* controller : controllers_) count += controller != nullptr ? 1 : 0;
  return count;
}

void GamepadSlots::openPresent() {
  for (int index = 0; index < SDL_NumJoysticks() && openCount() < kTvGamepads; ++index) openDevice(index);
}

void GamepadSlots::handleEvent(const SDL_Event& event) {
  if (event.type == SDL_CONTROLLERDEVICEADDED) {
    openDevice(event.cdevice.which);
  } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
    // Here SDL's `which` is an instance id, while in an added event it is a device index.
    const int slot = table_.release(event.cdevice.which);
    if (slot < 0) return;
    SDL_GameControllerClose(controllers_[slot]);
    controllers_[slot] = nullptr;
  }
}

void GamepadSlots::read(TvGamepadState (&pads)[kTvGamepads]) {
  SDL_GameControllerUpdate();
  for (int slot = 0; slot < kTvGamepads; ++slot) {
    pads[slot] = {};
    SDL_GameController* controller = controllers_[slot];
    if (controller == nullptr || !SDL_GameControllerGetAttached(controller)) continue;
    fillGamepad(pads[slot], tavlo_devices::samplePad(controller));
  }
}

void GamepadSlots::closeAll() {
  for (int slot = 0; slot < kTvGamepads; ++slot) {
    if (controllers_[slot] == nullptr) continue;
    // The id is looked up by slot before the release clears it.
    table_.release(table_.idIn(slot));
    SDL_GameControllerClose(controllers_[slot]);
    controllers_[slot] = nullptr;
  }
}
