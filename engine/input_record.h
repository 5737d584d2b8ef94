// One tick's input record. The host fills the raw state into a zeroed record; the
// Engine completes the edges (pressed, released, held frames, press and touch
// start positions). The layout is fixed to the byte: it crosses between hosts and engine.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int kTvMouseButtons = 5;
inline constexpr int kTvKeySlots = 256;
inline constexpr int kTvMaxTouches = 10;
inline constexpr int kTvGamepads = 4;
inline constexpr int kTvGamepadButtons = 17;
inline constexpr int kTvTextBytes = 32;
inline constexpr int kTvMaxTextLength = kTvTextBytes - 1;

struct TvButtonState {
  std::uint8_t down;      // host: 1 while held
  std::uint8_t pressed;   // engine: 1 on the tick it went down
  std::uint8_t released;  // engine: 1 on the tick it went up
  std::uint8_t padding;
  float value;            // host: analog amount 0 to 1; 1.0 for a digital button that is down
  std::int32_t frames;    // engine: ticks held before this one; 0 while up
};
static_assert(sizeof(TvButtonState) == 12);

struct TvTouch {
  std::int32_t id;        // host: identity for the touch's whole life
  float x, y;             // host: position in game pixels
  float dx, dy;           // host: movement since the previous tick
  float pressure;         // host
  std::uint8_t started;   // host: 1 on the tick the touch began
  std::uint8_t ended;     // host: 1 on the tick it ended (still listed then)
  std::uint8_t padding[2];
  float startX, startY;   // engine: where the touch began
  std::int32_t frames;    // engine: ticks since the touch began
};
static_assert(sizeof(TvTouch) == 40);
static_assert(offsetof(TvTouch, started) == 24);
static_assert(offsetof(TvTouch, startX) == 28);
static_assert(offsetof(TvTouch, frames) == 36);

struct TvGamepadState {
  std::uint8_t connected;
  std::uint8_t padding[3];
  float leftX, leftY, rightX, rightY;  // -1 to 1
  TvButtonState buttons[kTvGamepadButtons];
};
static_assert(sizeof(TvGamepadState) == 224);
static_assert(offsetof(TvGamepadState, leftX) == 4);
static_assert(offsetof(TvGamepadState, buttons) == 20);

struct TvInputData {
  float mouseX, mouseY;    // pointer in game pixels
  float mouseDX, mouseDY;  // pointer movement since the previous tick
  float wheel;
  TvButtonState mouseButtons[kTvMouseButtons];
  float pressX[kTvMouseButtons];  // engine: where each button went down
  float pressY[kTvMouseButtons];
  std::uint8_t mouseInside;
  std::uint8_t padding0[3];
  TvButtonState keys[kTvKeySlots];
  char text[kTvTextBytes];  // UTF-8 typed this tick, not terminated
  std::uint8_t textLength;  // 0 to 31
  std::uint8_t padding1[3];
  TvTouch touches[kTvMaxTouches];
  std::uint8_t touchCount;  // 0 to 10
  std::uint8_t padding2[3];
  TvGamepadState gamepads[kTvGamepads];
};
static_assert(sizeof(TvInputData) == 4532);
static_assert(offsetof(TvInputData, mouseY) == 4);
static_assert(offsetof(TvInputData, mouseDX) == 8);
static_assert(offsetof(TvInputData, mouseDY) == 12);
static_assert(offsetof(TvInputData, wheel) == 16);
static_assert(offsetof(TvInputData, mouseButtons) == 20);
static_assert(offsetof(TvInputData, pressX) == 80);
static_assert(offsetof(TvInputData, pressY) == 100);
static_assert(offsetof(TvInputData, mouseInside) == 120);
static_assert(offsetof(TvInputData, keys) == 124);
static_assert(offsetof(TvInputData, text) == 3196);
static_assert(offsetof(TvInputData, textLength) == 3228);
static_assert(offsetof(TvInputData, touches) == 3232);
static_assert(offsetof(TvInputData, touchCount) == 3632);
static_assert(offsetof(TvInputData, gamepads) == 3636);
