// The eight presets: each draws a parameter record from the dice in a fixed
// order. Every draw a condition consumes is consumed whether it holds or not,
// so the order of calls below is what a stored preset seed replays.
#include <cmath>

#include "editor/sound/sfx_params.h"

namespace tvu::sound {
namespace {

// "U > p": one draw of U(0, 1) tested strictly above p.
bool over(Dice& d, float p) { return d.uniform(0.0f, 1.0f) > p; }
// (U(0, 2) - 1) raised to a power with powf; squares are products.
float signedDraw(Dice& d) { return d.uniform(0.0f, 2.0f) - 1.0f; }
// Squaring drops the sign, while the odd powers below keep it. All three pull draws towards zero:
// -0.5 becomes 0.25, -0.125 and -0.03125.
float squared(float x) { return x * x; }
float cubed(float x) { return std::pow(x, 3.0f); }
float fifth(float x) { return std::pow(x, 5.0f); }

// The waveform is left at the record's default, square. The two arpeggio draws happen only when
// the test before them passes, about half the time.
void pickup(SfxParams& p, Dice& d) {
  p.baseFrequency = 0.4f + d.uniform(0.0f, 0.5f);
  p.attackTime = 0.0f;
  p.sustainTime = d.uniform(0.0f, 0.1f);
  p.decayTime = 0.1f + d.uniform(0.0f, 0.4f);
  p.sustainPunch = 0.3f + d.uniform(0.0f, 0.3f);
  if (over(d, 0.5f)) {
    p.arpeggioSpeed = 0.5f + d.uniform(0.0f, 0.2f);
    p.arpeggioMod = 0.2f + d.uniform(0.0f, 0.4f);
  }
}

// The draw serves directly as the waveform number, 0 to 2, so noise never comes up. Only a square
// wave draws a duty cycle at this point, which shifts the draws after it.
void laser(SfxParams& p, Dice& d) {
  const int k = d.integer(0, 2);
  p.waveform = static_cast<uint8_t>(k);
  if (k == 0) p.dutyCycle = d.uniform(0.0f, 0.6f);
  p.baseFrequency = 0.5f + d.uniform(0.0f, 0.5f);
  p.minFrequency = p.baseFrequency - 0.2f - d.uniform(0.0f, 0.6f);
  // Keeps the lower limit at 0.2 or more: a base of 0.6 less 0.2 and a draw of 0.5 gives -0.1,
  // which becomes 0.2.
  if (!(p.minFrequency > 0.2f)) p.minFrequency = 0.2f;
  p.frequencySlide = -0.15f - d.uniform(0.0f, 0.2f);
  // About one time in three, all three values are drawn again. The 0.2 floor does not apply to
  // this second minimum, which stays around 0.1 or lower.
  if (over(d, 0.66f)) {
    p.baseFrequency = 0.3f + d.uniform(0.0f, 0.6f);
    p.minFrequency = d.uniform(0.0f, 0.1f);
    p.frequencySlide = -0.35f - d.uniform(0.0f, 0.3f);
  }
  if (over(d, 0.5f)) {
    p.dutyCycle = d.uniform(0.0f, 0.5f);
    p.dutySweep = d.uniform(0.0f, 0.2f);
  }
  p.attackTime = 0.0f;
  p.sustainTime = 0.1f + d.uniform(0.0f, 0.2f);
  p.decayTime = d.uniform(0.0f, 0.4f);
  if (over(d, 0.5f)) p.sustainPunch = d.uniform(0.0f, 0.3f);
  if (over(d, 0.33f)) {
    p.flangerOffset = d.uniform(0.0f, 0.2f);
    p.flangerSweep = -d.uniform(0.0f, 0.2f);
  }
}

void explosion(SfxParams& p, Dice& d) {
  p.waveform = 3;
  // The first branch can slide either way, from about -0.1 to 0.3; the second only falls.
  if (over(d, 0.5f)) {
    p.baseFrequency = 0.1f + d.uniform(0.0f, 0.4f);
    p.frequencySlide = -0.1f + d.uniform(0.0f, 0.4f);
  } else {
    p.baseFrequency = 0.2f + d.uniform(0.0f, 0.7f);
    p.frequencySlide = -0.2f - d.uniform(0.0f, 0.2f);
  }
  // Clears the slide after it was drawn, about one time in five, so the draws above are used up
  // either way.
  if (over(d, 0.8f)) p.frequencySlide = 0.0f;
  if (over(d, 0.67f)) p.repeatSpeed = 0.3f + d.uniform(0.0f, 0.5f);
  p.attackTime = 0.0f;
  p.sustainTime = 0.1f + d.uniform(0.0f, 0.3f);
  p.decayTime = d.uniform(0.0f, 0.5f);
  p.sustainPunch = 0.2f + d.uniform(0.0f, 0.6f);
  if (over(d, 0.5f)) {
    p.flangerOffset = -0.3f + d.uniform(0.0f, 0.9f);
    p.flangerSweep = -d.uniform(0.0f, 0.3f);
  }
  if (over(d, 0.33f)) p.lpFilterCutoff = d.uniform(0.0f, 0.6f);
}

void powerup(SfxParams& p, Dice& d) {
  if (over(d, 0.5f)) {
    p.waveform = 1;
  } else {
    p.dutyCycle = d.uniform(0.0f, 0.6f);
  }
  // Drawn before the base frequency though tested after it. Moving this draw down to the test
  // would swap two draws and change the sound of stored seeds.
  const float c = d.uniform(0.0f, 1.0f);
  p.baseFrequency = 0.2f + d.uniform(0.0f, 0.3f);
  if (c > 0.5f) {
    p.frequencySlide = 0.1f + d.uniform(0.0f, 0.4f);
    p.repeatSpeed = 0.4f + d.uniform(0.0f, 0.4f);
  } else {
    p.frequencySlide = 0.05f + d.uniform(0.0f, 0.2f);
    if (over(d, 0.5f)) {
      p.vibratoDepth = d.uniform(0.0f, 0.7f);
      p.vibratoSpeed = d.uniform(0.0f, 0.6f);
    }
  }
  p.attackTime = 0.0f;
  p.sustainTime = d.uniform(0.0f, 0.4f);
  p.decayTime = 0.1f + d.uniform(0.0f, 0.4f);
}

void hit(SfxParams& p, Dice& d) {
  // Skips triangle, so k = 2 gives noise (3). The test on k below still means square, as entry 0
  // is waveform 0.
  constexpr uint8_t kWaveforms[3] = {0, 1, 3};
  const int k = d.integer(0, 2);
  p.waveform = kWaveforms[k];
  if (k == 0) p.dutyCycle = d.uniform(0.0f, 0.6f);
  p.baseFrequency = 0.2f + d.uniform(0.0f, 0.6f);
  p.frequencySlide = -0.3f - d.uniform(0.0f, 0.4f);
  p.attackTime = 0.0f;
  p.sustainTime = d.uniform(0.0f, 0.1f);
  p.decayTime = 0.1f + d.uniform(0.0f, 0.2f);
  if (over(d, 0.5f)) p.hpFilterCutoff = d.uniform(0.0f, 0.3f);
}

void jump(SfxParams& p, Dice& d) {
  p.dutyCycle = d.uniform(0.0f, 0.6f);
  p.baseFrequency = 0.3f + d.uniform(0.0f, 0.3f);
  p.frequencySlide = 0.1f + d.uniform(0.0f, 0.2f);
  p.attackTime = 0.0f;
  p.sustainTime = 0.1f + d.uniform(0.0f, 0.3f);
  p.decayTime = 0.1f + d.uniform(0.0f, 0.2f);
  if (over(d, 0.5f)) p.hpFilterCutoff = d.uniform(0.0f, 0.3f);
  // Lowers the cutoff to no less than about 0.4; otherwise it keeps the record's default of 1.
  if (over(d, 0.5f)) p.lpFilterCutoff = 1.0f - d.uniform(0.0f, 0.6f);
}

// The high-pass cutoff is a constant here and takes no draw.
void blip(SfxParams& p, Dice& d) {
  p.waveform = static_cast<uint8_t>(d.integer(0, 1));
  if (p.waveform == 0) p.dutyCycle = d.uniform(0.0f, 0.6f);
  p.baseFrequency = 0.2f + d.uniform(0.0f, 0.4f);
  p.attackTime = 0.0f;
  p.sustainTime = 0.1f + d.uniform(0.0f, 0.1f);
  p.decayTime = d.uniform(0.0f, 0.2f);
  p.hpFilterCutoff = 0.1f;
}

void random(SfxParams& p, Dice& d) {
  p.waveform = static_cast<uint8_t>(d.integer(0, 3));
  p.baseFrequency = squared(signedDraw(d));
  if (over(d, 0.5f)) p.baseFrequency = cubed(signedDraw(d)) + 0.5f;
  p.minFrequency = 0.0f;
  float slide = fifth(signedDraw(d));
  // Turns round a strong slide that would push an already extreme pitch further out: 0.3 at a base
  // of 0.8 becomes -0.3, and -0.1 at a base of 0.1 becomes 0.1. The two base ranges do not
  // overlap, so at most one of these lines flips it.
  if (slide > 0.2f && p.baseFrequency > 0.7f) slide = -slide;
  if (slide < -0.05f && p.baseFrequency < 0.2f) slide = -slide;
  p.frequencySlide = slide;
  p.frequencySlideAccel = fifth(signedDraw(d));
  p.dutyCycle = d.uniform(0.0f, 1.0f) - 0.5f;
  p.dutySweep = cubed(signedDraw(d));
  p.vibratoDepth = cubed(signedDraw(d));
  p.vibratoSpeed = d.uniform(0.0f, 1.0f) - 0.5f;
  p.attackTime = cubed(signedDraw(d));
  p.sustainTime = squared(signedDraw(d));
  p.decayTime = d.uniform(0.0f, 1.0f) - 0.5f;
  p.sustainPunch = squared(d.uniform(0.0f, 0.8f));
  // A short envelope gains at least 0.2 in both sustain and decay, so a sum of 0.1 becomes 0.5 or
  // more. The two extra draws shift those that follow.
  if (p.attackTime + p.sustainTime + p.decayTime < 0.2f) {
    p.sustainTime += 0.2f + d.uniform(0.0f, 0.3f);
    p.decayTime += 0.2f + d.uniform(0.0f, 0.3f);
  }
  p.lpFilterResonance = d.uniform(0.0f, 1.0f) - 0.5f;
  // Cubing keeps most cutoffs high: a draw of 0.5 gives 0.875.
  p.lpFilterCutoff = 1.0f - cubed(d.uniform(0.0f, 1.0f));
  p.lpFilterSweep = cubed(signedDraw(d));
  // With the cutoff already near the bottom, a falling sweep is made to rise: -0.3 becomes 0.3.
  if (p.lpFilterCutoff < 0.1f && p.lpFilterSweep < -0.05f) p.lpFilterSweep = -p.lpFilterSweep;
  p.hpFilterCutoff = fifth(d.uniform(0.0f, 1.0f));
  p.hpFilterSweep = fifth(signedDraw(d));
  p.flangerOffset = cubed(signedDraw(d));
  p.flangerSweep = cubed(signedDraw(d));
  p.arpeggioSpeed = d.uniform(0.0f, 1.0f) - 0.5f;
  p.arpeggioMod = d.uniform(0.0f, 1.0f) - 0.5f;
  p.repeatSpeed = d.uniform(0.0f, 1.0f) - 0.5f;
}

using PresetDraw = void (*)(SfxParams&, Dice&);
// The position is the preset number that recipes store, so the order must stay. The random preset
// is last because makePreset sends larger numbers to the last entry.
const PresetDraw kPresets[kSfxPresetCount] = {pickup, laser, explosion, powerup, hit, jump, blip, random};

}  // namespace

// Starts from the record's defaults, so a field the preset leaves alone keeps its own; none of
// them sets masterVolume, which stays 0.5. The caller's dice move on, so repeating a sound needs
// dice made anew from the same seed.
SfxParams makePreset(unsigned int preset, Dice& dice) {
  SfxParams params;
  kPresets[preset < kSfxPresetCount ? preset : kSfxPresetCount - 1](params, dice);
  return params;
}

}  // namespace tvu::sound
