// The bytecode interpreter loop. Until it is built, running code reports that it
// cannot, as a runtime error at the first instruction.

#include "script/vm/vm.h"

namespace tavlo_script {

RunResult VM::dispatch(std::uint32_t base_depth) {
  (void)base_depth;
  RunResult result;
  build_error(result.error, RuntimeErrorKind::not_implemented_error, "the interpreter loop is not available");
  return result;
}

}  // namespace tavlo_script
