// An arena freed whole on every path out of a reader.
#pragma once

#include "editor/base/arena.h"

namespace tvu::exporter {

inline constexpr uint64_t kReaderArenaBlock = 64 * 1024;

struct ScopedArena {
  Arena arena;
  ScopedArena() { arena.init(kReaderArenaBlock); }
  ~ScopedArena() { arena.destroy(); }
  ScopedArena(const ScopedArena&) = delete;
  ScopedArena& operator=(const ScopedArena&) = delete;
};

}  // namespace tvu::exporter
