#pragma once
// Tracker module fixtures: ProTracker .mod (four channels, "M.K.", a 1084-byte
// header) and FastTracker .xm, each with one instrument that loops a square wave.

#include <cstdint>
#include <vector>

namespace tavlo_test {

struct ModCell {
  std::uint16_t period = 0;  // 0: no note; 428 is C-2
  std::uint8_t sample = 0;   // 1 is the square wave
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};
constexpr int kModRows = 64;
constexpr int kModChannels = 4;
constexpr std::uint16_t kModMiddleC = 428;

struct ModPattern {
  ModCell cells[kModRows][kModChannels] = {};
};

struct ModFixture {
  std::vector<std::uint8_t> orders{0};
  std::vector<ModPattern> patterns{ModPattern{}};
};

std::vector<std::uint8_t> writeMod(const ModFixture& fixture);

struct XmCell {
  std::uint8_t note = 0;  // 1 to 96; 49 is C-4
  std::uint8_t instrument = 0;
  std::uint8_t volume = 0;
  std::uint8_t effect = 0;
  std::uint8_t param = 0;
};

struct XmPattern {
  int rows = 64;
  std::vector<XmCell> cells;  // rows times channels, row by row; empty means all blank
};

struct XmFixture {
  int channels = 2;
  int speed = 3;
  int bpm = 150;
  std::vector<std::uint8_t> orders{0};
  std::vector<XmPattern> patterns{XmPattern{}};
};

std::vector<std::uint8_t> writeXm(const XmFixture& fixture);

}  // namespace tavlo_test
