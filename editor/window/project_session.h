// tvu::ProjectSession: the editor state that every pane of one project window
// shares (run state, shown frame, picked entity, selected asset, counters the
// guide watches), each watched field with a generation that panes compare
// instead of receiving events. Main thread only.
#pragma once

#include <cstdint>

#include "editor/base/allocator.h"

namespace tvu {

class View;

inline constexpr uint32_t kPickedNameBytes = 64;     // 63 bytes of text and the NUL
inline constexpr uint32_t kSelectedAssetBytes = 128;  // 127 bytes of text and the NUL

// Run states.
inline constexpr uint32_t kRunStopped = 0;
inline constexpr uint32_t kRunRunning = 1;
inline constexpr uint32_t kRunPaused = 2;

struct ProjectSession {
  uint32_t runState;       // kRun*
  uint32_t frame;          // the frame number that the panes show
  uint32_t runGeneration;  // from 1; rises on every change of runState or frame
  uint32_t pickedId;       // 0 when nothing is picked
  char pickedName[kPickedNameBytes];
  uint32_t pickGeneration;  // from 1; rises on every change of the pick
  char selectedAsset[kSelectedAssetBytes];
  uint32_t assetGeneration;  // from 1; rises on every change of the selection
  uint8_t codeChanged;       // the scripts changed since the running game started
  uint32_t pauses;           // times the game was paused
  void* owner;               // the window root: context of the two hooks
  View* (*scriptView)(void* owner, const char* scriptName);  // the open code view of a script, or null
  void (*filesChanged)(void* owner);                          // the project's files changed
  uint32_t runs;                // rises when a run starts
  uint32_t pausesWhileRunning;  // rises when a running game is paused
  Allocator* allocator;         // kept for the window root's later records

  void init(Allocator* allocator);
  void destroy();
  // A state above 2 or the current one changes nothing.
  void setRunState(uint32_t state);
  void setFrame(uint32_t frame);
  // A null name is the empty text; the stored name is empty when id is 0.
  void pick(uint32_t id, const char* name);
  void selectAsset(const char* name);
  // runGeneration when `follows` has kFollowsRun, else 0; with kFollowsPick, that × 31 + pickGeneration.
  uint32_t generationFor(uint32_t follows) const;
};

}  // namespace tvu
