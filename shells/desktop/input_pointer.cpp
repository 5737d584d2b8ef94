// Mouse and touch records.

#include "shells/desktop/input_pointer.h"

namespace {

// The order here fixes each button's index in the record: left 0, right 1, middle 2, then X1 and
// X2.
constexpr std::uint32_t kButtonMasks[kTvMouseButtons] = {kMouseLeftMask, kMouseRightMask, kMouseMiddleMask,
                                                         kMouseX1Mask, kMouseX2Mask};

// The previous tick's touch with this id that is still down, or null. A touch that
// ended last tick is gone: its id may come back as a new contact.
const TvTouch* activeTouch(const TvInputData& previous, std::int32_t id) {
  const int count = previous.touchCount < kTvMaxTouches ? previous.touchCount : kTvMaxTouches;
  for (int i = 0; i < count; ++i) {
    if (previous.touches[i].id == id && previous.touches[i].ended == 0) return &previous.touches[i];
  }
  return nullptr;
}

bool listed(const TvInputData& record, int count, std::int32_t id) {
  for (int i = 0; i < count; ++i) {
    if (record.touches[i].id == id) return true;
  }
  return false;
}

}  // namespace

// Movement is the difference from the previous record: from x 100 to 104 gives 4. Buttons are only
// set, so they must come in as up.
void fillMouse(TvInputData& record, const TvInputData& previous, TvVector2 position, std::uint32_t buttonMask) {
  record.mouseX = position.x;
  record.mouseY = position.y;
  record.mouseDX = position.x - previous.mouseX;
  record.mouseDY = position.y - previous.mouseY;
  for (int button = 0; button < kTvMouseButtons; ++button) {
    if ((buttonMask & kButtonMasks[button]) == 0) continue;
    record.mouseButtons[button].down = 1;
    record.mouseButtons[button].value = 1.0f;
  }
}

// Lists the fingers now down first, then the touches that were down last tick and are missing now.
// Those are reported as ended for one tick: on the next, their ended flag keeps them out.
void fillTouches(TvInputData& record, const TvInputData& previous, std::span<const FingerSample> fingers,
                 TvVector2i drawable, const LetterboxViewport& viewport) {
  int count = 0;
  for (const FingerSample& finger : fingers) {
    if (count == kTvMaxTouches) break;
    TvTouch& touch = record.touches[count++];
    touch = {};
    // The masked id is what gets stored, so matching against the previous tick compares like with
    // like.
    touch.id = static_cast<std::int32_t>(finger.id & kTouchIdMask);
    // Finger positions are fractions of the drawable: 0.5 across 800 pixels becomes pixel 400,
    // which is then mapped through the letterbox.
    const TvVector2 position = windowToGame(viewport, static_cast<int>(finger.x * static_cast<float>(drawable.x)),
                                            static_cast<int>(finger.y * static_cast<float>(drawable.y)));
    touch.x = position.x;
    touch.y = position.y;
    touch.pressure = finger.pressure;
    if (const TvTouch* before = activeTouch(previous, touch.id)) {
      touch.dx = touch.x - before->x;
      touch.dy = touch.y - before->y;
    } else {
      touch.started = 1;
    }
  }
  // Fixed before endings are appended, so the search below covers only this tick's fingers.
  const int current = count;
  const int previousCount = previous.touchCount < kTvMaxTouches ? previous.touchCount : kTvMaxTouches;
  // Endings get only the room the current fingers leave; with a full list they are dropped.
  for (int i = 0; i < previousCount && count < kTvMaxTouches; ++i) {
    const TvTouch& before = previous.touches[i];
    if (before.ended != 0 || listed(record, current, before.id)) continue;
    TvTouch& touch = record.touches[count++];
    // An ended touch keeps its last position and pressure but reports no movement.
    touch = before;
    touch.dx = touch.dy = 0;
    touch.started = 0;
    touch.ended = 1;
  }
  record.touchCount = static_cast<std::uint8_t>(count);
}
