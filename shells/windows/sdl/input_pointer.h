// The mouse and touch parts of the input record, in game pixels.
#pragma once

#include <cstdint>
#include <span>

#include "engine/input_record.h"
#include "shells/windows/sdl/letterbox.h"

// Touch ids keep their low 30 bits.
inline constexpr std::int64_t kTouchIdMask = 0x3FFFFFFF;

// One finger as SDL reports it: position as fractions of the window.
struct FingerSample {
  std::int64_t id = 0;
  float x = 0;
  float y = 0;
  float pressure = 0;
};

// Pointer at `position` (game pixels), its movement from the previous record, and
// the buttons of SDL's mask (left, right, middle, x1, x2 as buttons 0 to 4).
void fillMouse(TvInputData& record, const TvInputData& previous, TvVector2 position, std::uint32_t buttonMask);

// The current fingers (at most 10 kept), then the previous tick's touches that
// lifted, listed once more with `ended` set.
void fillTouches(TvInputData& record, const TvInputData& previous, std::span<const FingerSample> fingers,
                 TvVector2i drawable, const LetterboxViewport& viewport);
