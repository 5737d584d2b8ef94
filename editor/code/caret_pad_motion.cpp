// The caret pad's motion filter: speed smoothing, the axis decision and its
// switch when a drag turns, and the step counts with their carried fractions.
#include "editor/code/caret_pad_motion.h"

#include <algorithm>
#include <cmath>

namespace tvu::code {
namespace {

// Each move updates a smoothed speed and a decaying total per axis, settles or switches the axis,
// then turns distance into whole steps. The fraction left over waits in carry, which characters,
// words and lines share, so it is zeroed whenever the axis or the unit changes.
constexpr float kAxisTravel = 4;        // points moved before the axis is chosen
constexpr double kShortestStep = 1.0 / 240;
constexpr double kFreshSpeedAfter = 0.1;  // a pause this long starts the speed anew
constexpr float kSpeedShare = 0.35f;
constexpr double kRecentDecay = 0.12;    // seconds
constexpr float kTurnRatio = 1.5f;
constexpr float kTurnSlack = 4;
// Words start above 450 and last until the speed falls to 315; the gap stops flicker between
// units.
constexpr float kWordsFrom = 450;        // points a second
constexpr float kWordsUntil = 315;
constexpr float kPointsPerWord = 36;
constexpr float kPointsPerCharacter = 10;
constexpr float kPointsPerLine = 18;
constexpr float kMostCharacterGain = 2;
constexpr float kMostLineGain = 3;
constexpr float kGainFrom = 150;
constexpr float kGainSpan = 450;

// Truncates toward zero, so the carry keeps its sign: -1.3 gives -1 and carries -0.3.
int32_t whole(float steps, float* carry) {
  const float kept = std::trunc(steps);
  *carry = steps - kept;
  return static_cast<int32_t>(kept);
}

}  // namespace

void CaretPadMotion::begin(double time) {
  *this = CaretPadMotion{};
  active = true;
  last_time = time;
}

void CaretPadMotion::end() { *this = CaretPadMotion{}; }

float CaretPadMotion::gain(float speed, float most) {
  // With most at 3, a speed of 375 is halfway and gives 2.
  return 1 + (most - 1) * std::clamp((speed - kGainFrom) / kGainSpan, 0.0f, 1.0f);
}

CaretPadSteps CaretPadMotion::move(float dx, float dy, double time) {
  if (!active) begin(time);
  const double dt = time - last_time;
  last_time = time;
  // The floor on dt avoids dividing by zero when two moves share a time.
  const float v = static_cast<float>(std::sqrt(dx * dx + dy * dy) / std::max(dt, kShortestStep));
  speed = dt > kFreshSpeedAfter || speed == 0 ? v : kSpeedShare * v + (1 - kSpeedShare) * speed;
  // A clock that steps back counts as no time, so the totals cannot grow by decay.
  const float decay = static_cast<float>(std::exp(-std::max(dt, 0.0) / kRecentDecay));
  recent[0] = recent[0] * decay + std::fabs(dx);
  recent[1] = recent[1] * decay + std::fabs(dy);

  CaretPadSteps steps;
  if (axis == kPadAxisNone) {
    travel[0] += std::fabs(dx);
    travel[1] += std::fabs(dy);
    if (std::hypot(travel[0], travel[1]) >= kAxisTravel) {
      axis = travel[0] >= travel[1] ? kPadAxisHorizontal : kPadAxisVertical;
      carry = 0;
    }
    // The movement that settles the axis yields no steps.
    return steps;
  }
  // With 10 points of recent horizontal movement, vertical must exceed 19 to take over.
  if (axis == kPadAxisHorizontal && recent[1] > kTurnRatio * recent[0] + kTurnSlack) {
    axis = kPadAxisVertical;
    carry = 0;
  } else if (axis == kPadAxisVertical && recent[0] > kTurnRatio * recent[1] + kTurnSlack) {
    axis = kPadAxisHorizontal;
    carry = 0;
  }
  if (axis == kPadAxisVertical) {
    steps.lines = whole(gain(speed, kMostLineGain) * dy / kPointsPerLine + carry, &carry);
    return steps;
  }
  const bool now_fast = fast ? speed > kWordsUntil : speed > kWordsFrom;
  if (now_fast != fast) {
    fast = now_fast;
    carry = 0;
  }
  if (fast) {
    steps.words = whole(dx / kPointsPerWord + carry, &carry);
  } else {
    steps.characters = whole(gain(speed, kMostCharacterGain) * dx / kPointsPerCharacter + carry, &carry);
  }
  return steps;
}

}  // namespace tvu::code
