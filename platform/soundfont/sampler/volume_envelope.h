#pragma once
// A voice's volume envelope: delay, a straight-line attack, hold, a decay that falls
// by a steady number of decibels a second to the sustain level, and a release that
// falls at the same kind of rate to silence. A kill fades out in a few milliseconds.

#include "platform/soundfont/sampler/sf2_regions.h"

namespace tavlo_soundfont::sampler {

class VolumeEnvelope {
 public:
  void start(const VolumeEnvelopeTimes& times, int key, int keyToHold, int keyToDecay, double outputRate);
  void release();
  void kill();
  // The amplitude (0 to 1) for the next frame.
  float next() {
    if (stage_ == Stage::kSustain) return static_cast<float>(level_);
    return step();
  }
  bool finished() const { return stage_ == Stage::kDone; }
  bool releasing() const { return stage_ == Stage::kRelease || stage_ == Stage::kKill; }

 private:
  enum class Stage { kDelay, kAttack, kHold, kDecay, kSustain, kRelease, kKill, kDone };
  float step();
  void enter(Stage stage);

  Stage stage_ = Stage::kDone;
  double level_ = 0;
  long remaining_ = 0;       // frames left in delay, attack or hold
  long attackFrames_ = 0, holdFrames_ = 0, delayFrames_ = 0;
  double decayFactor_ = 1;   // per-frame factors of the falling stages
  double releaseFactor_ = 1;
  double sustainLevel_ = 1;
  double killStep_ = 0;
  double killFrames_ = 1;
};

}  // namespace tavlo_soundfont::sampler
