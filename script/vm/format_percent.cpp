// The string % operator: printf-style conversions of the right operand.

#include "script/vm/argument_checks.h"
#include "script/vm/vm.h"

namespace tavlo_script {

bool VM::format_percent(const Value& /*format*/, const Value& /*arguments*/, Value* /*out*/, Failure* failure) {
  return detail::fail_not_implemented(failure, "the % operator on strings");
}

}  // namespace tavlo_script
