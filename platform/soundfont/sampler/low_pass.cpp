// The low-pass filter's coefficients: the usual two-pole low-pass of the audio
// equalizer cookbook, unity gain at DC, its peak at the cutoff set by the resonance.

#include "platform/soundfont/sampler/low_pass.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tavlo_soundfont::sampler {

namespace {
constexpr double kCentsReference = 8.176;  // hertz at 0 absolute cents (MIDI key 0)
constexpr double kHighestShare = 0.45;      // of the output rate: above it the filter is left out
constexpr double kFlatQ = 0.70710678118654752;
}  // namespace

void LowPass::set(int cutoffCents, int resonanceCentibels, double outputRate) {
  x1_ = x2_ = y1_ = y2_ = 0;
  const double hertz = kCentsReference * std::exp2(cutoffCents / 1200.0);
  active_ = cutoffCents < kOpenCutoff && hertz < kHighestShare * outputRate;
  if (!active_) return;
  const double q = std::max(kFlatQ, std::pow(10.0, resonanceCentibels / 200.0));
  const double w = 2 * std::numbers::pi * hertz / outputRate;
  const double alpha = std::sin(w) / (2 * q);
  const double cosine = std::cos(w);
  const double a0 = 1 + alpha;
  b0_ = (1 - cosine) / 2 / a0;
  b1_ = (1 - cosine) / a0;
  b2_ = b0_;
  a1_ = -2 * cosine / a0;
  a2_ = (1 - alpha) / a0;
}

}  // namespace tavlo_soundfont::sampler
