// Any bytes as a compiled-module file (sealed, see sealed_module.h): what the
// reader accepts has passed the verifier, and the game runtime runs it without
// further checks, so it must run for a few bounded ticks (see bounded_run.h)
// without a fault.

#include <cstdint>
#include <vector>

#include "fuzz/bounded_run.h"
#include "fuzz/sealed_module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> sealed = tavlo_fuzz::sealed_module(data, size);
  if (sealed.empty()) return 0;
  const tavlo_script::ModuleReadResult read = tavlo_script::read_module(sealed.data(), sealed.size());
  if (read.error == tavlo_script::ModuleError::ok) tavlo_fuzz::run_bounded(read.module);
  return 0;
}
