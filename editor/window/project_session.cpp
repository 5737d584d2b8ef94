// The project session state's changes and the counters they raise.
#include "editor/window/project_session.h"

#include <cstring>

#include "editor/window/pane_kinds.h"

namespace tvu {
namespace {

// Copies at most capacity - 1 bytes of `text` and a NUL.
void storeCut(char* field, uint32_t capacity, const char* text) {
  const size_t length = std::strlen(text);
  const size_t kept = length < capacity - 1 ? length : capacity - 1;
  std::memcpy(field, text, kept);
  field[kept] = '\0';
}

}  // namespace

void ProjectSession::init(Allocator* from) {
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  runGeneration = 1;
  pickGeneration = 1;
  assetGeneration = 1;
  allocator = from ? from : defaultAllocator();
}

void ProjectSession::destroy() {}

void ProjectSession::setRunState(uint32_t state) {
  if (state > kRunPaused || state == runState) return;
  if (state == kRunStopped) {
    codeChanged = 0;
  } else if (state == kRunRunning) {
    if (runState == kRunStopped) {
      runs += 1;
      codeChanged = 0;
    }
  } else {
    pauses += 1;
    if (runState == kRunStopped) codeChanged = 0;
    if (runState == kRunRunning) pausesWhileRunning += 1;
  }
  runState = state;
  runGeneration += 1;
}

void ProjectSession::setFrame(uint32_t shown) {
  if (shown == frame) return;
  frame = shown;
  runGeneration += 1;
}

void ProjectSession::pick(uint32_t id, const char* name) {
  if (!name) name = "";
  // The whole passed name is compared, so a name longer than the field differs on every call.
  if (id == pickedId && std::strcmp(name, pickedName) == 0) return;
  pickedId = id;
  storeCut(pickedName, kPickedNameBytes, id != 0 ? name : "");
  pickGeneration += 1;
}

void ProjectSession::selectAsset(const char* name) {
  if (!name) name = "";
  if (std::strcmp(name, selectedAsset) == 0) return;
  storeCut(selectedAsset, kSelectedAssetBytes, name);
  assetGeneration += 1;
}

uint32_t ProjectSession::generationFor(uint32_t follows) const {
  const uint32_t g = (follows & kFollowsRun) ? runGeneration : 0;
  return (follows & kFollowsPick) ? g * 31u + pickGeneration : g;
}

}  // namespace tvu
