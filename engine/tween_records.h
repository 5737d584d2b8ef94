// Timed changes the World runs before the scripts of each tick: tweens along an
// easing curve, endless oscillations and spins, and sprite animations.
#pragma once

#include <cstdint>

#include "engine/entity_id.h"

// The float property a tween or animation drives.
enum class TvTweenProp : std::uint8_t {
  X = 0,
  Y = 1,
  Rotation = 2,
  SX = 3,
  SY = 4,
  R = 5,
  G = 6,
  B = 7,
  A = 8,  // scripts also call it "alpha"
  Zoom = 9,
};

enum class TvEaseType : std::uint8_t {
  Linear = 0,
  InQuad = 1,
  OutQuad = 2,
  InOutQuad = 3,
  InCubic = 4,
  OutCubic = 5,
  InOutCubic = 6,
  InExpo = 7,
  OutExpo = 8,
  InOutExpo = 9,
  InBack = 10,
  OutBack = 11,
  InOutBack = 12,
  InElastic = 13,
  OutElastic = 14,
  InOutElastic = 15,
  InBounce = 16,
  OutBounce = 17,
  InOutBounce = 18,
};

// Bits of TvTween::startFlags.
enum TvTweenStartFlag : std::uint8_t {
  kTvTweenFromCurrent = 1,  // take the start value from the property when the tween starts
  kTvTweenRelative = 2,     // the end value is relative: end = start + end
};

struct TvTween {
  TvEntityId entity;
  TvTweenProp property = TvTweenProp::X;
  TvEaseType ease = TvEaseType::Linear;
  std::uint8_t startFlags = 0;  // TvTweenStartFlag bits; cleared when applied
  std::uint8_t cancelled = 0;   // 1: removed at the end of the current update
  float from = 0, to = 0;
  float elapsed = 0, duration = 0, delay = 0;  // seconds
  friend bool operator==(const TvTween&, const TvTween&) = default;
};

struct TvAnimation {
  TvEntityId entity;
  TvTweenProp property = TvTweenProp::X;
  std::uint8_t spin = 0;  // 0 oscillate, otherwise spin
  float base = 0, amplitude = 0, rate = 0;
  float time = 0;  // seconds since the start
  friend bool operator==(const TvAnimation&, const TvAnimation&) = default;
};

struct TvSpriteAnim {
  TvEntityId entity;
  std::uint32_t image = 0;     // the sprite's picture
  std::uint8_t animation = 0;  // index into the picture's animations
  std::uint8_t loop = 0;       // 1 loops
  std::uint8_t finished = 0;   // 1 when a non-looping animation reached its end
  float time = 0;              // seconds
  std::uint16_t frame = 0;     // the frame shown
  friend bool operator==(const TvSpriteAnim&, const TvSpriteAnim&) = default;
};
