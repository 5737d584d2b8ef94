// The volume envelope's stages, one frame at a time.

#include "platform/soundfont/sampler/volume_envelope.h"

#include <algorithm>
#include <cmath>

namespace tavlo_soundfont::sampler {

namespace {

constexpr int kShortestTime = -12000;   // timecents: a millisecond
constexpr int kLongestTime = 8000;      // about 100 seconds
constexpr double kFallDecibels = 100.0;  // a decay or release time is the time to fall this far
constexpr double kSilence = 0.0001;      // -80 dB: a voice below this has ended
constexpr double kKillSeconds = 0.005;
constexpr int kMiddleKey = 60;

double framesOf(int timecents, double rate) {
  return std::exp2(std::clamp(timecents, kShortestTime, kLongestTime) / 1200.0) * rate;
}

// The shortest setting, a font's default, means no delay, attack or hold at all: a
// note starts at once, and a short sample is not over before its attack ends.
long stageFrames(int timecents, double rate) {
  return timecents <= kShortestTime ? 0 : std::lround(framesOf(timecents, rate));
}

// The per-frame factor that falls kFallDecibels over `frames`.
double fallFactor(double frames) { return std::pow(10.0, -kFallDecibels / 20.0 / std::max(frames, 1.0)); }

}  // namespace

void VolumeEnvelope::start(const VolumeEnvelopeTimes& times, int key, int keyToHold, int keyToDecay,
                           double outputRate) {
  const int keyOffset = kMiddleKey - key;
  delayFrames_ = stageFrames(times.delay, outputRate);
  attackFrames_ = stageFrames(times.attack, outputRate);
  holdFrames_ = stageFrames(times.hold + keyToHold * keyOffset, outputRate);
  decayFactor_ = fallFactor(framesOf(times.decay + keyToDecay * keyOffset, outputRate));
  releaseFactor_ = fallFactor(framesOf(times.release, outputRate));
  sustainLevel_ = std::pow(10.0, -times.sustain / 200.0);
  killFrames_ = std::max(1.0, kKillSeconds * outputRate);
  level_ = 0;
  enter(Stage::kDelay);
}

void VolumeEnvelope::enter(Stage stage) {
  stage_ = stage;
  switch (stage) {
    case Stage::kDelay:
      remaining_ = delayFrames_;
      if (remaining_ <= 0) enter(Stage::kAttack);
      break;
    case Stage::kAttack:
      remaining_ = attackFrames_;
      if (remaining_ <= 0) {
        level_ = 1;
        enter(Stage::kHold);
      }
      break;
    case Stage::kHold:
      remaining_ = holdFrames_;
      level_ = 1;
      if (remaining_ <= 0) enter(Stage::kDecay);
      break;
    case Stage::kDecay:
      if (level_ <= sustainLevel_) enter(Stage::kSustain);
      break;
    case Stage::kSustain:
      level_ = sustainLevel_;
      if (level_ < kSilence) stage_ = Stage::kDone;
      break;
    case Stage::kRelease:
      if (level_ < kSilence) stage_ = Stage::kDone;
      break;
    case Stage::kKill:
      killStep_ = level_ / killFrames_;
      break;
    case Stage::kDone:
      level_ = 0;
      break;
  }
}

float VolumeEnvelope::step() {
  const double current = level_;
  switch (stage_) {
    case Stage::kDelay:
      if (--remaining_ <= 0) enter(Stage::kAttack);
      return 0.0f;
    case Stage::kAttack:
      level_ = std::min(1.0, level_ + 1.0 / static_cast<double>(attackFrames_));
      if (--remaining_ <= 0) enter(Stage::kHold);
      break;
    case Stage::kHold:
      if (--remaining_ <= 0) enter(Stage::kDecay);
      break;
    case Stage::kDecay:
      level_ *= decayFactor_;
      if (level_ <= sustainLevel_) enter(Stage::kSustain);
      break;
    case Stage::kRelease:
      level_ *= releaseFactor_;
      if (level_ < kSilence) enter(Stage::kDone);
      break;
    case Stage::kKill:
      level_ -= killStep_;
      if (level_ <= 0) enter(Stage::kDone);
      break;
    case Stage::kSustain:
    case Stage::kDone:
      break;
  }
  return static_cast<float>(current);
}

void VolumeEnvelope::release() {
  if (stage_ == Stage::kDone || releasing()) return;
  if (stage_ == Stage::kDelay) level_ = 0;
  enter(Stage::kRelease);
}

void VolumeEnvelope::kill() {
  if (stage_ == Stage::kDone || stage_ == Stage::kKill) return;
  enter(Stage::kKill);
}

}  // namespace tavlo_soundfont::sampler
