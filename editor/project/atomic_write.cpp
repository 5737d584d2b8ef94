// writeFileAtomic over the platform's replace-file helper.
#include "editor/project/atomic_write.h"

#include <atomic>
#include <span>

#include "platform/files/atomic_file.h"

namespace tvu::files {
namespace {

// Passes whole-file writes to the platform's atomic replace, together with a fault armed for one
// write.
std::atomic<WriteFault> pendingFault{WriteFault::None};

}  // namespace

void setWriteFault(WriteFault fault) { pendingFault.store(fault); }

bool writeFileAtomic(const char* path, const uint8_t* data, uint32_t length) {
  if (path == nullptr || path[0] == '\0' || (data == nullptr && length != 0)) return false;
  // Reading and clearing in one atomic step keeps two concurrent writes from both taking the
  // fault.
  const WriteFault fault = pendingFault.exchange(WriteFault::None);
  // The cast keeps the number, so both enums must agree on their values.
  return tavlo_files::replaceFileAtomically(path, std::span<const uint8_t>(data, length),
                                            static_cast<tavlo_files::WriteFault>(fault));
}

}  // namespace tvu::files
