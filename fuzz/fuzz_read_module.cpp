// Any bytes as a compiled-module file, read twice: as it is, which tries the
// header checks, and sealed (see sealed_module.h), which reaches the body.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/sealed_module.h"
#include "script/front/verifier.h"

using namespace tavlo_script;

namespace {

// What the reader accepts must be sound and must write back to a file that reads the same.
void check_read(const std::uint8_t* bytes, std::size_t length) {
  const ModuleReadResult read = read_module(bytes, length);
  if (read.error != ModuleError::ok) return;
  if (!verify_module(read.module).ok()) std::abort();
  const std::vector<std::uint8_t> written = write_module(read.module);
  const ModuleReadResult again = read_module(written.data(), written.size());
  if (again.error != ModuleError::ok) std::abort();
  if (write_module(again.module) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_read(data, size);
  const std::vector<std::uint8_t> sealed = tavlo_fuzz::sealed_module(data, size);
  if (!sealed.empty()) check_read(sealed.data(), sealed.size());
  return 0;
}
