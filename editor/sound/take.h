// A microphone take: whatever the capture device delivers (any rate, any channel
// count) converted on arrival to mono at 44100 Hz by linear interpolation, at
// most 10 seconds, with a short history of input levels for the level meter.
// Also the process-wide flag that says whether the machine has a microphone.
// Main thread only: the host hands captured blocks over once a display frame.
#pragma once

#include <cstdint>
#include <vector>

namespace tvu::sound {

inline constexpr uint32_t kTakeRate = 44100;
inline constexpr uint32_t kMaxTakeSamples = 441000;  // 10 seconds
inline constexpr uint32_t kLevelWindow = 1024;       // take samples a level entry covers
inline constexpr uint32_t kMaxLevels = 150;

struct Take {
  enum State : uint8_t { kIdle = 0, kRecording = 1, kStopped = 2, kDenied = 3, kNoMicrophone = 4 };

  uint8_t state = kIdle;
  std::vector<float> samples;  // mono, 44100 Hz
  std::vector<float> levels;   // the peak of each completed window, oldest first
  uint32_t changes = 1;        // moves on every state change and every fed block
  bool haveLast = false;       // the previous block's last frame is remembered
  float lastSample = 0.0f;     // that frame, mixed to mono
  double phase = 0.0;          // read position in input frames from the remembered frame
  uint32_t inputRate = 0;      // rate of the last fed block
  float windowPeak = 0.0f;     // peak of the current level window
  uint32_t windowCount = 0;    // take samples in the current level window

  void begin();
  // Ends a recording; does nothing in any other state.
  void stop();
  void push(float value);
  void reset();
  void failed(bool denied);
  // False when the take is not (or no longer) recording: the host then stops capturing.
  bool feed(const float* frames, unsigned frameCount, unsigned channels, unsigned rate);
  // A mono 16-bit WAV of the take; empty without samples.
  std::vector<uint8_t> wav() const;

 private:
  void clearInput();
  void closeWindow();
};

// A whole buffer converted as a take converts it (cut at 10 seconds).
std::vector<float> toTakeRate(const float* frames, unsigned frameCount, unsigned channels, unsigned rate);

void setMicrophone(bool present);
bool microphone();

}  // namespace tvu::sound
