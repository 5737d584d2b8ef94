// Stand-in runtime files for export tests, fuzzing and benchmarks.
#include "test-support/export_runtime.h"

namespace tavlo_test {

std::vector<std::uint8_t> standInRuntime(std::string_view name) {
  const std::string text = "stand-in for " + std::string(name) + "\n";
  return {text.begin(), text.end()};
}

}  // namespace tavlo_test
