// Replacing a whole file so that a reader, a crash or a power cut sees either its
// old content or its complete new one: the bytes go to "PATH.saving" beside the
// target, are flushed to the disk and moved over the target, and the folder is
// flushed so the move itself lasts. The one helper every whole-file writer uses.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace tavlo_files {

// The temporary file's name is the target's followed by this; hosts and folder
// watchers look for it, so it is part of the contract.
inline constexpr std::string_view kSavingSuffix = ".saving";

// A fault forced into one write, so tests reach the failure paths. Nothing else
// passes anything but None.
enum class WriteFault : std::uint8_t {
  None = 0,
  HalfWritten = 1,   // only half of the bytes are written, then the write fails
  BeforeRename = 2,  // the write fails after the close, before the rename
};

// True when `path` now holds exactly `bytes`. On false the target is as it was
// and no temporary file is left behind. An existing target keeps its permission
// bits; a new one gets 0644 (less the umask). A link planted at the temporary
// name is never followed.
bool replaceFileAtomically(const char* path, std::span<const std::uint8_t> bytes,
                           WriteFault fault = WriteFault::None);

}  // namespace tavlo_files
