// Any bytes as a package (see fuzz_package.h): what compiles without diagnostics
// must pass the verifier, disassemble, and survive a trip through the module file.

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_package.h"
#include "script/front/disassembler.h"
#include "script/front/module_file.h"
#include "script/front/verifier.h"

using namespace tavlo_script;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlo_fuzz::FuzzPackage package(data, size);
  const Module module = package.compile();
  if (!module.diagnostics.empty()) return 0;
  // A module the compiler accepts is one the interpreter may run unchecked.
  if (!verify_module(module).ok()) std::abort();
  if (disassemble(module).empty()) std::abort();
  const std::vector<std::uint8_t> bytes = write_module(module);
  const ModuleReadResult read = read_module(bytes.data(), bytes.size());
  if (read.error != ModuleError::ok) std::abort();
  if (write_module(read.module) != bytes) std::abort();
  return 0;
}
