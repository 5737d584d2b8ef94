// Easing curves. Every step is a float32 operation in the written order (the build
// forbids fused multiply-adds here), and the transcendental parts are the C
// library's exp2f and sinf, so results are reproducible bit for bit.
#include "engine/easing.h"

#include <math.h>

namespace {

constexpr float kPiFloat = 3.1415927f;
// Overshoot of the back curves, and of each half of the in-out back curve.
constexpr float kBackScale = 2.70158f;
constexpr float kBackOvershoot = 1.70158f;
constexpr float kInOutBackScale = 3.5949094f;
constexpr float kInOutBackOvershoot = 2.5949094f;
// Half-periods of the elastic curves per unit of t, and where their wave is anchored.
constexpr float kElasticHalfPeriods = 5.0f;
constexpr float kElasticShift = 1.1f;
constexpr float kOutElasticShift = 0.1f;
constexpr float kExpoBits = 10.0f;

// The bounce-out curve: four parabolas of falling height, their breakpoints and
// centres at fractions of 2.75.
constexpr float kBounce = 7.5625f;
constexpr float kBounceDivisor = 2.75f;
constexpr float kBounceEnd1 = 1.0f / kBounceDivisor;
constexpr float kBounceEnd2 = 2.0f / kBounceDivisor;
constexpr float kBounceEnd3 = 2.5f / kBounceDivisor;
constexpr float kBounceCentre2 = 1.5f / kBounceDivisor;
constexpr float kBounceCentre3 = 2.25f / kBounceDivisor;
constexpr float kBounceCentre4 = 2.625f / kBounceDivisor;
constexpr float kBounceFloor2 = 0.75f;
constexpr float kBounceFloor3 = 0.9375f;
constexpr float kBounceFloor4 = 0.984375f;

float bounceOut(float x) {
  if (x < kBounceEnd1) return kBounce * x * x;
  if (x < kBounceEnd2) {
    const float d = x - kBounceCentre2;
    return kBounce * d * d + kBounceFloor2;
  }
  if (x < kBounceEnd3) {
    const float d = x - kBounceCentre3;
    return kBounce * d * d + kBounceFloor3;
  }
  const float d = x - kBounceCentre4;
  return kBounce * d * d + kBounceFloor4;
}

}  // namespace

float tvEase(std::uint8_t type, float t) {
  switch (static_cast<TvEaseType>(type)) {
    case TvEaseType::InQuad: return t * t;
    case TvEaseType::OutQuad: return (2.0f - t) * t;
    case TvEaseType::InOutQuad: return t < 0.5f ? 2.0f * t * t : (4.0f - 2.0f * t) * t - 1.0f;
    case TvEaseType::InCubic: return t * t * t;
    case TvEaseType::OutCubic: {
      const float d = t - 1.0f;
      return d * d * d + 1.0f;
    }
    case TvEaseType::InOutCubic: {
      if (t < 0.5f) return 4.0f * t * t * t;
      const float d = 2.0f * t - 2.0f;
      return (t - 1.0f) * d * d + 1.0f;
    }
    case TvEaseType::InExpo: return t == 0.0f ? 0.0f : exp2f(kExpoBits * (t - 1.0f));
    case TvEaseType::OutExpo: return t == 1.0f ? 1.0f : 1.0f - exp2f(-kExpoBits * t);
    case TvEaseType::InOutExpo:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      if (t < 0.5f) return exp2f(20.0f * t - kExpoBits) * 0.5f;
      return 1.0f - exp2f(kExpoBits - 20.0f * t) * 0.5f;
    case TvEaseType::InBack: return (kBackScale * t - kBackOvershoot) * t * t;
    case TvEaseType::OutBack: {
      const float d = t - 1.0f;
      return (kBackScale * d + kBackOvershoot) * d * d + 1.0f;
    }
    case TvEaseType::InOutBack: {
      const float d = 2.0f * t;
      if (d < 1.0f) return (kInOutBackScale * d - kInOutBackOvershoot) * d * d * 0.5f;
      const float g = d - 2.0f;
      return ((kInOutBackScale * g + kInOutBackOvershoot) * g * g + 2.0f) * 0.5f;
    }
    case TvEaseType::InElastic:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      return sinf(-kElasticHalfPeriods * kPiFloat * (t - kElasticShift)) * exp2f(kExpoBits * (t - 1.0f));
    case TvEaseType::OutElastic:
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      return sinf(kElasticHalfPeriods * kPiFloat * (t - kOutElasticShift)) * exp2f(-kExpoBits * t) + 1.0f;
    case TvEaseType::InOutElastic: {
      if (t == 0.0f) return 0.0f;
      if (t == 1.0f) return 1.0f;
      const float d = 2.0f * t;
      const float s = sinf(kElasticHalfPeriods * kPiFloat * (d - kElasticShift));
      if (d < 1.0f) return -0.5f * exp2f(kExpoBits * (d - 1.0f)) * s;
      return 0.5f * exp2f(-kExpoBits * (d - 1.0f)) * s + 1.0f;
    }
    case TvEaseType::InBounce: return 1.0f - bounceOut(1.0f - t);
    case TvEaseType::OutBounce: return t >= 1.0f ? 1.0f : bounceOut(t);
    case TvEaseType::InOutBounce:
      if (t < 0.5f) return (1.0f - bounceOut(1.0f - 2.0f * t)) * 0.5f;
      return (bounceOut(2.0f * t - 1.0f) + 1.0f) * 0.5f;
    case TvEaseType::Linear: break;
  }
  return t;
}
