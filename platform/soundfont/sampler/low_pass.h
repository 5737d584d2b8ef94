#pragma once
// A voice's resonant low-pass filter: a two-pole section set once when the note
// starts from the region's cutoff (absolute cents) and resonance (centibels).
// A cutoff near the top of hearing leaves the sound as it is.

namespace tavlo_soundfont::sampler {

// A cutoff (absolute cents) at or above this leaves the sound unfiltered.
inline constexpr int kOpenCutoff = 13500;

class LowPass {
 public:
  void set(int cutoffCents, int resonanceCentibels, double outputRate);
  bool active() const { return active_; }
  float process(float in) {
    const double out = b0_ * in + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
    x2_ = x1_;
    x1_ = in;
    y2_ = y1_;
    y1_ = out;
    return static_cast<float>(out);
  }

 private:
  bool active_ = false;
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace tavlo_soundfont::sampler
