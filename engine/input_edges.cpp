// Completing the host's input record with the edges scripts ask for: went down this
// tick, went up this tick, ticks held, where a press or a touch began.
#include <algorithm>

#include "engine/engine.h"

namespace {

// Compares a button with its state in the previous completed record.
void applyButtonRule(TvButtonState& now, const TvButtonState& before) {
  const bool down = now.down != 0;
  const bool wasDown = before.down != 0;
  now.pressed = down && !wasDown;
  now.released = !down && wasDown;
  now.frames = down && wasDown ? before.frames + 1 : 0;
}

}  // namespace

void Engine::setInputs(const TvInputData& next) {
  const TvInputData& prev = input;
  TvInputData done = next;
  // The record never claims more than it holds, so no reader indexes past its arrays.
  done.touchCount = std::min<std::uint8_t>(done.touchCount, kTvMaxTouches);
  done.textLength = std::min<std::uint8_t>(done.textLength, kTvMaxTextLength);

  const int previousTouches = std::min<int>(prev.touchCount, kTvMaxTouches);
  for (int i = 0; i < done.touchCount; ++i) {
    TvTouch& touch = done.touches[i];
    const TvTouch* old = nullptr;
    for (int j = 0; j < previousTouches && !old; ++j) {
      if (prev.touches[j].id == touch.id) old = &prev.touches[j];
    }
    // A touch continues unless it is new or its id was taken by a new contact.
    if (old && !touch.started) {
      touch.startX = old->startX;
      touch.startY = old->startY;
      touch.frames = old->frames + 1;
    } else {
      touch.startX = touch.x;
      touch.startY = touch.y;
      touch.frames = 0;
    }
  }

  for (int b = 0; b < kTvMouseButtons; ++b) {
    applyButtonRule(done.mouseButtons[b], prev.mouseButtons[b]);
    // While held, the press position stays where the button went down; otherwise it
    // follows the pointer.
    const bool held = done.mouseButtons[b].down && prev.mouseButtons[b].down;
    done.pressX[b] = held ? prev.pressX[b] : done.mouseX;
    done.pressY[b] = held ? prev.pressY[b] : done.mouseY;
  }
  for (int k = 0; k < kTvKeySlots; ++k) applyButtonRule(done.keys[k], prev.keys[k]);
  for (int p = 0; p < kTvGamepads; ++p) {
    for (int b = 0; b < kTvGamepadButtons; ++b) {
      applyButtonRule(done.gamepads[p].buttons[b], prev.gamepads[p].buttons[b]);
    }
  }
  input = done;
}
