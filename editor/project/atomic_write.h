// The editor's whole-file write: the platform's atomic replace, with the one-shot
// fault switch through which tests reach its failure paths.
#pragma once

#include <cstdint>

namespace tvu::files {

enum class WriteFault : uint8_t {
  None = 0,
  HalfWritten = 1,   // half of the bytes are written, then the write fails
  BeforeRename = 2,  // the write fails after the close, before the rename
  FlushFails = 3,    // every byte is written, then flushing them to the disk fails
};

// Taken and reset by the next write that gets past its argument checks. Only
// tests set it.
void setWriteFault(WriteFault fault);

// True when `path` now holds the bytes; on false the target is as it was and no
// temporary file is left. Null data with a length other than 0 fails at once.
bool writeFileAtomic(const char* path, const uint8_t* data, uint32_t length);

}  // namespace tvu::files
