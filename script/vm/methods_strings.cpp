// Methods of strings.

#include "script/vm/argument_checks.h"
#include "script/vm/name_tables.h"
#include "script/vm/vm.h"

namespace tavlo_script {

bool VM::string_method(std::uint16_t id, const Value& /*receiver*/, const CallArgs& /*args*/, Value* /*out*/,
                       Failure* failure) {
  return detail::fail_not_implemented(failure, std::string("str.") + detail::kMethodNames[id]);
}

}  // namespace tavlo_script
