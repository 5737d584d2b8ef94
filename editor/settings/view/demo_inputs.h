// A mechanic demo's scripted input: the records of "test/inputs.json" (keys,
// the pointer and touches by frame), the names of the keys they press, the
// last frame that takes scripted input, and the words that tell the person
// which keys to try.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tvu::settings {

struct DemoKey {
  uint16_t code = 0;  // the engine's key code
  bool down = false;
};

struct DemoInput {
  uint32_t frame = 0;  // at least 1
  std::vector<DemoKey> keys;
  bool hasMouse = false;
  bool hasX = false;
  bool hasY = false;
  bool hasLeft = false;
  bool left = false;
  float x = 0;  // scene pixels
  float y = 0;
  bool hasTouches = false;
  std::vector<std::pair<float, float>> touches;  // touch number = position + 1
};

// Scripted input comes only this late, whatever the file says.
inline constexpr uint32_t kLastDemoFrame = 0x7FFFFFFFu;
// Frames after the last record (or without any) that still count as the script's.
inline constexpr uint32_t kDemoFramesAfter = 30;

// The records of the file in order; none for text that is not a JSON array.
// `keyNames` gets each key name the first time a record has it down, and
// "mouse" the first time a record has a pointer.
std::vector<DemoInput> readDemoInputs(std::string_view text, std::vector<std::string>* keyNames);
// The manifest's frame count when it is at least 1; else the last record's frame plus 30.
uint32_t demoFrameLimit(int32_t testFrames, const std::vector<DemoInput>& inputs);
// "← → ↑ ↓, Z and the mouse".
std::string demoKeysWords(const std::vector<std::string>& keyNames);

}  // namespace tvu::settings
