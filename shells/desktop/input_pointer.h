// The mouse and touch parts of the input record, in game pixels.
#pragma once

#include <cstdint>
#include <span>

#include "engine/input_record.h"
#include "shells/desktop/letterbox.h"

// The mouse buttons of a state mask, laid out as SDL's (left, middle, right, x1, x2
// as bits 0 to 4), so a shell without SDL fills the same record the same way.
inline constexpr std::uint32_t kMouseLeftMask = 1u << 0;
inline constexpr std::uint32_t kMouseMiddleMask = 1u << 1;
inline constexpr std::uint32_t kMouseRightMask = 1u << 2;
inline constexpr std::uint32_t kMouseX1Mask = 1u << 3;
inline constexpr std::uint32_t kMouseX2Mask = 1u << 4;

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
