// Host-clock state and its 64-bit linear congruential generator (Knuth's MMIX constants).
#include "editor/base/host_clock.h"

#include <chrono>

namespace tvu {
namespace {

// Serves time and seeds from state shared by the whole process. In fixed mode the time stays
// constant and each hostSeed call advances the generator, so the order of calls decides who gets
// which seed.
constexpr uint64_t kSeedStart = 0x54564C4F43415054ull;  // "TVLOCAPT"
constexpr uint64_t kMultiplier = 0x5851f42d4c957f2dull;
constexpr uint64_t kIncrement = 0x14057b7ef767814full;

bool fixed = false;
double fixedTime = 0;
uint64_t seedState = 0;

}  // namespace

double hostWallClock() {
  if (fixed) return fixedTime;
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  return static_cast<double>(std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

uint64_t hostSeed(uint64_t seed) {
  if (!fixed) return seed;
  seedState = seedState * kMultiplier + kIncrement;
  return seedState;
}

bool hostClockFixed() { return fixed; }

void setFixedHostClock(bool on, double time) {
  fixed = on;
  fixedTime = time;
  // Restarting here makes repeated runs draw the same sequence.
  seedState = kSeedStart;
}

}  // namespace tvu
