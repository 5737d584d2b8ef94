// The device the host reports and the game history's memory budget derived from it.
#include "editor/prefs/prefs.h"
#include "editor/prefs/prefs_state.h"

namespace tvu::prefs {
namespace {

constexpr uint32_t kBytesPerMegabyteShift = 20;
constexpr uint64_t kBytesPerMegabyte = uint64_t{1} << kBytesPerMegabyteShift;
// The stepper's sizes are powers of two from this one up.
constexpr uint32_t kSmallestStepMB = 16;

struct HistoryMemory {
  uint32_t divisor;     // the share of the device's memory the history may take
  uint32_t startMB;     // the recommendation doubles from here...
  uint32_t capMB;       // ...up to here
  uint32_t fallbackMB;  // when the memory size is not known
  uint32_t ceilingMB;   // the largest size the person may choose
};

constexpr HistoryMemory kHistoryMemory[kPlatformCount] = {
    {128, 32, 128, 64, 1024},  // Mac
    {128, 32, 128, 64, 1024},  // Windows
    {256, 16, 64, 16, 512},    // iPad
    {256, 16, 32, 32, 256},    // web
};

uint32_t platform = kPlatformMac;
uint64_t memory = 0;  // bytes; 0 until the host reports it

const HistoryMemory& historyOf(uint32_t p) { return kHistoryMemory[p < kPlatformCount ? p : kPlatformMac]; }

}  // namespace

void setDevice(uint32_t p, uint64_t memoryBytes) {
  platform = p < kPlatformCount ? p : kPlatformMac;
  memory = memoryBytes;
  noteChange();  // even when nothing changed: the host's report is a change of the record
}

uint32_t devicePlatform() { return platform; }
uint64_t deviceMemory() { return memory; }

uint32_t recommendedHistoryMB(uint32_t p, uint64_t memoryBytes) {
  const HistoryMemory& h = historyOf(p);
  if (memoryBytes == 0) return h.fallbackMB;
  const uint64_t limit = (memoryBytes / h.divisor) >> kBytesPerMegabyteShift;
  uint32_t r = h.startMB;
  while (r < h.capMB && uint64_t{r} * 2 <= limit) r *= 2;
  return r;
}

uint32_t recommendedHistoryMB() { return recommendedHistoryMB(platform, memory); }

uint32_t historyCeilingMB() { return historyOf(platform).ceilingMB; }

uint32_t historyMB() {
  const int32_t chosen = value(kRowHistoryMemory);
  if (chosen <= 0) return recommendedHistoryMB();
  const uint32_t ceiling = historyCeilingMB();
  return static_cast<uint32_t>(chosen) < ceiling ? static_cast<uint32_t>(chosen) : ceiling;
}

uint64_t historyBudgetBytes() { return uint64_t{historyMB()} * kBytesPerMegabyte; }

uint32_t historyStep(uint32_t current, int32_t direction) {
  const uint32_t ceiling = historyCeilingMB();
  if (direction > 0) {
    uint32_t r = kSmallestStepMB;
    while (r <= current && r < ceiling) r *= 2;
    return r;
  }
  uint32_t best = kSmallestStepMB;
  for (uint32_t d = kSmallestStepMB; d < current && d <= ceiling; d *= 2) best = d;
  return best;
}

}  // namespace tvu::prefs
