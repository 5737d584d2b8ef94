// Any bytes as a package (see fuzz_package.h), compiled and, when it compiles
// cleanly, run as a game for a few bounded ticks (see bounded_run.h).

#include <cstdint>

#include "fuzz/bounded_run.h"
#include "fuzz/fuzz_package.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlo_fuzz::FuzzPackage package(data, size);
  if (package.syntax_errors()) return 0;
  const tavlo_script::Module module = package.compile();
  if (module.diagnostics.empty()) tavlo_fuzz::run_bounded(module);
  return 0;
}
