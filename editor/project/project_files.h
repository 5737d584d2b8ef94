// The project's file list with ids, undo history and trash, owned by the game
// session and made on its first use. Here: its construction state (the undo
// limit and the seed of its random ids); its operations join it with the file
// operations.
#pragma once

#include <cstdint>

namespace tvu {

// Undoable steps the file list keeps.
inline constexpr uint32_t kFileUndoLimit = 100;

struct ProjectFiles {
  uint32_t undoLimit = kFileUndoLimit;
  uint64_t idState = 0;  // the random-id generator's state
};

}  // namespace tvu
