// The take's resampler and level meter. Each block's last frame is kept back
// and interpolated with the next block, so consecutive blocks join without a
// gap or a repeated sample.
#include "editor/sound/take.h"

#include <algorithm>
#include <cmath>

#include "editor/sound/sfx_params.h"

namespace tvu::sound {
namespace {

// A phase this close to the remembered frame counts as standing on it.
constexpr double kOnFrame = 1e-9;

// Set by the host at launch; false until then.
bool gMicrophone = false;

float monoAt(const float* frames, unsigned channels, size_t frame) {
  const float* at = frames + frame * channels;
  if (channels == 1) return at[0];
  float sum = 0.0f;
  for (unsigned c = 0; c < channels; ++c) sum += at[c];
  return sum / static_cast<float>(channels);
}

}  // namespace

void Take::clearInput() {
  haveLast = false;
  lastSample = 0.0f;
  phase = 0.0;
  inputRate = 0;
  windowPeak = 0.0f;
  windowCount = 0;
}

void Take::closeWindow() {
  levels.push_back(windowPeak);
  if (levels.size() > kMaxLevels) levels.erase(levels.begin());
  windowPeak = 0.0f;
  windowCount = 0;
}

void Take::begin() {
  samples.clear();
  levels.clear();
  clearInput();
  state = kRecording;
  ++changes;
}

void Take::stop() {
  if (state != kRecording) return;
  if (haveLast && phase < kOnFrame && samples.size() < kMaxTakeSamples) push(lastSample);
  // push stops the take itself at the limit; the window and state are then settled.
  if (state != kRecording) return;
  if (windowCount > 0) closeWindow();
  state = kStopped;
  ++changes;
}

void Take::push(float value) {
  samples.push_back(value);
  windowPeak = std::max(windowPeak, std::fabs(value));
  if (++windowCount >= kLevelWindow) closeWindow();
  if (samples.size() >= kMaxTakeSamples) stop();
}

void Take::reset() {
  samples.clear();
  levels.clear();
  clearInput();
  state = kIdle;
  ++changes;
}

void Take::failed(bool denied) {
  samples.clear();
  levels.clear();
  state = denied ? kDenied : kNoMicrophone;
  ++changes;
}

bool Take::feed(const float* frames, unsigned frameCount, unsigned channels, unsigned rate) {
  if (state != kRecording) return false;
  if (rate == 0 || channels == 0 || frameCount == 0 || frames == nullptr) return true;
  if (inputRate != 0 && inputRate != rate) {
    haveLast = false;
    phase = 0.0;
  }
  inputRate = rate;
  ++changes;

  const size_t extra = haveLast ? 1 : 0;
  const auto valueAt = [&](size_t position) {
    return extra == 1 && position == 0 ? lastSample : monoAt(frames, channels, position - extra);
  };
  const double last = static_cast<double>(frameCount) + static_cast<double>(extra) - 1.0;
  const double advance = rate / static_cast<double>(kTakeRate);
  while (phase < last) {
    const size_t m = static_cast<size_t>(phase);
    const float a = valueAt(m);
    const float b = valueAt(m + 1);
    push(a + (b - a) * static_cast<float>(phase - static_cast<double>(m)));
    if (state != kRecording) return false;
    phase += advance;
  }
  phase -= last;
  lastSample = monoAt(frames, channels, frameCount - 1);
  haveLast = true;
  return true;
}

std::vector<uint8_t> Take::wav() const {
  if (samples.empty()) return {};
  return buildWav16(samples.data(), static_cast<unsigned>(samples.size()), kTakeRate, 1);
}

std::vector<float> toTakeRate(const float* frames, unsigned frameCount, unsigned channels, unsigned rate) {
  Take take;
  take.begin();
  take.feed(frames, frameCount, channels, rate);
  take.stop();
  return std::move(take.samples);
}

void setMicrophone(bool present) { gMicrophone = present; }
bool microphone() { return gMicrophone; }

}  // namespace tvu::sound
