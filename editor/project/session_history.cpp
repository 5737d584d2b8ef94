// The time line's recording side: every tick's World and drawn quads copied into
// the slot of their frame, the memory those copies hold counted against the
// preference's budget and trimmed oldest first, the script's globals recorded
// beside them, and the script value the inspector follows through the kept frames.
#include <algorithm>

#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "script/binding/script_program.h"

namespace tvu::game {
namespace {

// A drawn record keeps its lists' room while they are at least a quarter full, so
// a busy frame's large buffers do not ride along into the quiet frames after it.
constexpr uint64_t kDrawnShrinkFactor = 4;

void shrinkDrawn(TvDrawnFrame& drawn) {
  const uint64_t count = !drawn.compact.empty() ? drawn.compact.size() : drawn.full.size();
  if (kDrawnShrinkFactor * count < drawn.compact.capacity() + drawn.full.capacity()) {
    drawn.compact.shrink_to_fit();
    drawn.full.shrink_to_fit();
  }
}

}  // namespace

void Session::forgetSlot(Snapshot& slot) {
  if (!slot.used) return;
  drawnBytes -= drawnListBytes(slot.drawn);
  snapshotBytes -= slot.bytes;
  slot.used = 0;
  slot.bytes = 0;
}

void Session::record() {
  if (!engine) return;
  const uint32_t number = frame;
  if (hasHistory && (number < historyFirst || number > historyLast + 1)) {
    // The numbering jumped: what is kept no longer leads up to this frame.
    while (hasHistory) dropOldest(false);
  } else if (hasHistory && number <= historyLast) {
    // The same frame again: frames after it are gone, and its slot's bytes come off
    // the counters before they are counted anew.
    for (uint32_t later = historyLast; later > number; --later) forgetSlot(snapshots[later % kHistoryFrames]);
    historyLast = number;
    forgetSlot(snapshots[number % kHistoryFrames]);
  }
  while (hasHistory && number - historyFirst >= kHistoryFrames) dropOldest(false);

  Snapshot& slot = snapshots[number % kHistoryFrames];
  slot.frame = number;
  slot.used = 1;
  slot.world = engine->world;
  engine->drawnThisFrame(slot.drawn);
  shrinkDrawn(slot.drawn);
  const uint64_t drawn = drawnListBytes(slot.drawn);
  slot.bytes = worldBytes(slot.world) + drawn;
  drawnBytes += drawn;
  snapshotBytes += slot.bytes;

  if (!hasHistory) historyFirst = number;
  hasHistory = 1;
  historyLast = number;
  // The globals go with the snapshot of their frame: the inspector's Values tab,
  // the time line's change marks and the assistant read them by frame.
  if (program != nullptr && program->vm() != nullptr) valueHistory.record(*program->vm(), number);
  trimHistory();
}

void Session::dropOldest(bool release) {
  if (!hasHistory) return;
  Snapshot& slot = snapshots[historyFirst % kHistoryFrames];
  forgetSlot(slot);
  if (release) {
    slot.world = World();
    slot.drawn = TvDrawnFrame{};
  }
  if (historyFirst == historyLast) {
    hasHistory = 0;
    valueHistory.clear();
  } else {
    ++historyFirst;
    valueHistory.dropBefore(historyFirst);
  }
}

void Session::trimHistory() {
  historyBudgetInForce = historyBudget();
  if (!hasHistory) return;
  const uint32_t firstBefore = historyFirst;
  while (valueHistory.totalBytes + snapshotBytes > historyBudgetInForce && historyFirst < historyLast) {
    dropOldest(true);
  }
  if (shownFrame != -1 && static_cast<uint32_t>(shownFrame) < historyFirst) {
    shownFrame = static_cast<int32_t>(historyFirst);
  }
  // The time line shows the kept range, so it redraws whenever frames went.
  if (historyFirst != firstBefore) ++generation;
}

void Session::clearHistory() {
  hasHistory = 0;
  historyFirst = historyLast = 0;
  for (Snapshot& slot : snapshots) {
    slot.used = 0;
    slot.bytes = 0;
    slot.world = World();
    slot.drawn = TvDrawnFrame{};
  }
  drawnBytes = snapshotBytes = 0;
  valueHistory.clear();
}

uint64_t Session::historyBudget() const {
  return budgetReader != nullptr ? budgetReader() : prefs::historyBudgetBytes();
}

void Session::pickValue(std::string_view name) {
  if (name == pickedValue) return;
  pickedValue = name;
  ++generation;
}

int64_t Session::valueChangeFrom(int32_t direction) const {
  if (pickedValue.empty() || !hasHistory) return -1;
  const uint32_t from = shownFrame != -1 ? static_cast<uint32_t>(shownFrame) : frame;
  return valueHistory.valueChange(pickedValue, from, direction);
}

bool Session::showValueChange(int32_t direction) {
  const int64_t found = valueChangeFrom(direction);
  if (found < 0) return false;
  showFrame(found == frame ? -1 : found);
  return true;
}

}  // namespace tvu::game
