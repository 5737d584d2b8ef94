#pragma once
// Measures of rendered stereo sound shared by the sampler's tests: levels, and the
// strongest frequency in a band.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>
#include <vector>

#include "platform/soundfont/soundfont.h"

namespace sampler_test {

constexpr int kRate = 44100;

inline std::vector<float> render(tavlo_soundfont::SoundFontSynth& synth, int frames) {
  std::vector<float> out(static_cast<std::size_t>(frames) * 2, 0.0f);
  synth.renderFloat(out.data(), frames, false);
  return out;
}

// Root mean square of one channel (0 left, 1 right) of interleaved stereo.
inline double rms(const std::vector<float>& stereo, int channel) {
  double sum = 0;
  for (std::size_t i = static_cast<std::size_t>(channel); i < stereo.size(); i += 2) sum += stereo[i] * stereo[i];
  return std::sqrt(sum / static_cast<double>(stereo.size() / 2));
}

inline float peak(const std::vector<float>& stereo) {
  float level = 0;
  for (float value : stereo) level = std::max(level, std::fabs(value));
  return level;
}

// The left channel with a Hann window over it.
inline std::vector<double> windowedLeft(const std::vector<float>& stereo) {
  const std::size_t frames = stereo.size() / 2;
  std::vector<double> windowed(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    windowed[i] = stereo[2 * i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(frames - 1)));
  }
  return windowed;
}

// The power of windowed samples at one frequency (Hz).
inline double powerAt(const std::vector<double>& windowed, double hz) {
  double re = 0, im = 0;
  const double w = 2 * std::numbers::pi * hz / kRate;
  for (std::size_t i = 0; i < windowed.size(); ++i) {
    re += windowed[i] * std::cos(w * double(i));
    im -= windowed[i] * std::sin(w * double(i));
  }
  return re * re + im * im;
}

// The frequency between low and high (Hz) where the left channel's windowed
// spectrum peaks, scanned in steps of a hundredth of a hertz around the coarse peak.
inline double strongestFrequency(const std::vector<float>& stereo, double low, double high) {
  const std::vector<double> windowed = windowedLeft(stereo);
  const auto scan = [&](double from, double to, double step) {
    double best = from, bestPower = -1;
    for (double hz = from; hz <= to; hz += step) {
      const double p = powerAt(windowed, hz);
      if (p > bestPower) bestPower = p, best = hz;
    }
    return best;
  };
  const double coarse = scan(low, high, 1.0);
  return scan(coarse - 1.0, coarse + 1.0, 0.01);
}

inline double centsBetween(double hz, double reference) { return 1200.0 * std::log2(hz / reference); }

}  // namespace sampler_test
