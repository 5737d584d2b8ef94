/*
 * Looks up a keyword argument by walking the name and value arrays in step.
 */
#include "script/bridge/native_call.h"

namespace tavlo_script {

const Value* NativeArgs::keyword(std::string_view name) const {
  for (std::uint32_t i = 0; i < keyword_count; ++i) {
    if (keyword_names[i] == name) return &keyword_values[i];
  }
  return nullptr;
}

}  // namespace tavlo_script
