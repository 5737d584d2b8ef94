// Reading SDL's mouse, keyboard, touch and controller state into the record.

#include "shells/desktop/input_read.h"

#include <vector>

#include "engine/host_input.h"
#include "shells/desktop/input_keyboard.h"
#include "shells/desktop/input_pointer.h"
#include "shells/desktop/letterbox.h"

// Builds one tick's input from SDL's polled device state and from what events left in the
// EventInput. takeInputEvent must see the events first, since readPlayerInput then hands their
// typing and wheel on to the record. Mouse and fingers are both placed through one letterbox
// viewport. These asserts let SDL's button mask go to fillMouse unconverted.
static_assert(kMouseLeftMask == SDL_BUTTON_LMASK && kMouseMiddleMask == SDL_BUTTON_MMASK &&
              kMouseRightMask == SDL_BUTTON_RMASK && kMouseX1Mask == SDL_BUTTON_X1MASK &&
              kMouseX2Mask == SDL_BUTTON_X2MASK);

namespace {

std::vector<FingerSample> currentFingers() {
  std::vector<FingerSample> fingers;
  const int devices = SDL_GetNumTouchDevices();
  // The limit counts the fingers of all devices together, so a first device that fills it leaves
  // none for the next.
  for (int d = 0; d < devices && fingers.size() < kTvMaxTouches; ++d) {
    const SDL_TouchID device = SDL_GetTouchDevice(d);
    const int count = SDL_GetNumTouchFingers(device);
    for (int f = 0; f < count && fingers.size() < kTvMaxTouches; ++f) {
      const SDL_Finger* finger = SDL_GetTouchFinger(device, f);
      // SDL gives null for an index that no longer holds a finger.
      if (finger == nullptr) continue;
      fingers.push_back({finger->id, finger->x, finger->y, finger->pressure});
    }
  }
  return fingers;
}

}  // namespace

void takeInputEvent(EventInput& events, const SDL_Event& event) {
  if (event.type == SDL_TEXTINPUT) events.addText(event.text.text);
  // Wheel events that SDL marks as coming from touch are skipped. A flipped preciseY of 1.5 is
  // added as -1.5.
  if (event.type == SDL_MOUSEWHEEL && event.wheel.which != SDL_TOUCH_MOUSEID) {
    // Read as the editor's window reads it, so the game's wheel turns alike in both.
    events.addWheel(event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY);
  }
}

void readPlayerInput(TvInputData& record, const TvInputData& previous, SDL_Window* window, TvVector2i scene,
                     GamepadSlots& pads, EventInput& events) {
  // `record` and `previous` must be different objects, or this would wipe the earlier tick before
  // fillMouse and fillTouches read it.
  record = {};
  TvVector2i drawable;
  SDL_GL_GetDrawableSize(window, &drawable.x, &drawable.y);
  const LetterboxViewport viewport = letterbox(drawable, scene);

  int windowX = 0;
  int windowY = 0;
  const std::uint32_t buttons = SDL_GetMouseState(&windowX, &windowY);
  const TvVector2 pointer = windowToGame(viewport, windowX, windowY);
  fillMouse(record, previous, pointer, buttons);
  // Focus alone is not enough: a pointer on the bars beside the scene is in the window but outside
  // the picture.
  record.mouseInside = SDL_GetMouseFocus() == window && tvPointerOverScene(pointer, scene) ? 1 : 0;
  events.handOn(record);

  int keyCount = 0;
  const std::uint8_t* keys = SDL_GetKeyboardState(&keyCount);
  fillKeys(record, keys, keyCount);

  const std::vector<FingerSample> fingers = currentFingers();
  fillTouches(record, previous, fingers, drawable, viewport);

  pads.read(record.gamepads);
}
