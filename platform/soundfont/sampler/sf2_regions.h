#pragma once
// What a note plays: for a preset, a key and a velocity, every instrument zone that
// both a matching preset zone and the instrument hold, with the preset's generators
// added to the instrument's and the sample's points resolved to safe bounds.

#include <cstdint>
#include <vector>

#include "platform/soundfont/sampler/sf2_font.h"

namespace tavlo_soundfont::sampler {

enum class LoopMode { kNone, kContinuous, kUntilRelease };

struct VolumeEnvelopeTimes {
  // Timecents, except sustain in centibels below the peak.
  int delay, attack, hold, decay, sustain, release;
};

struct Region {
  // Indices into Font::points: start < end; when the mode loops,
  // start <= loopStart < loopEnd <= end.
  std::uint32_t start = 0, end = 0, loopStart = 0, loopEnd = 0;
  LoopMode loop = LoopMode::kNone;
  std::uint32_t sampleRate = 0;
  int rootKey = 60;
  int scaleTuning = 100;  // cents per key
  int tuneCents = 0;      // coarse and fine tune and the sample's own correction
  int fixedKey = -1;      // a key the zone always plays at, or -1
  int fixedVelocity = -1;
  double attenuation = 0;  // centibels
  double pan = 0;          // -500 (left) to 500 (right)
  int filterCutoff = 13500;  // low-pass cutoff in absolute cents (13500 and above: open)
  int filterQ = 0;           // resonance in centibels above the level at DC
  VolumeEnvelopeTimes envelope{};
  int keyToHold = 0, keyToDecay = 0;  // timecents per key below 60
  int exclusiveClass = 0;
};

// Appends the regions to `out`; a zone whose sample is empty or in ROM is left out.
void findRegions(const Font& font, const Preset& preset, int key, int velocity, std::vector<Region>& out);

}  // namespace tavlo_soundfont::sampler
