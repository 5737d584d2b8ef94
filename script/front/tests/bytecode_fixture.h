/*
 * Appends entries to a module's tables and returns the index of each new one, so that a test can
 * refer to it. A test usually starts from module_with_code and then adds names and constants to
 * the result.
 */
#pragma once
// Small helpers for tests that build modules and bytecode by hand.

#include <cstdint>
#include <string_view>
#include <vector>

#include "script/front/module.h"
#include "script/front/opcodes.h"

namespace tavlo_script::bytecode_test {

constexpr std::uint8_t op(Opcode o) { return static_cast<std::uint8_t>(o); }

// Equal texts are not merged: adding one twice gives two entries with different indexes.
inline std::uint32_t add_name(Module& module, std::string_view text) {
  module.names.emplace_back(text);
  return static_cast<std::uint32_t>(module.names.size() - 1);
}

inline std::uint32_t add_constant(Module& module, Constant constant) {
  module.constants.push_back(std::move(constant));
  return static_cast<std::uint32_t>(module.constants.size() - 1);
}

// The text goes into the names table and the constant holds its index there; the value returned is
// the constant's index, not the name's.
inline std::uint32_t add_string(Module& module, std::string_view text) {
  return add_constant(module, Constant::string(add_name(module, text)));
}

// The local count and stack limit are taken as given, not worked out from the code.
inline FunctionProto function_with_code(std::vector<std::uint8_t> code, std::uint8_t locals = 0,
                                        std::uint16_t max_stack = 8) {
  FunctionProto f;
  f.local_count = locals;
  f.max_stack = max_stack;
  f.code = std::move(code);
  return f;
}

// A module whose one function (the entry) holds `code`; its name is names entry 0.
inline Module module_with_code(std::vector<std::uint8_t> code, std::uint8_t locals = 0,
                               std::uint16_t max_stack = 8) {
  Module module;
  add_name(module, "main");
  module.functions.push_back(function_with_code(std::move(code), locals, max_stack));
  module.module_bodies.push_back(0);
  return module;
}

}  // namespace tavlo_script::bytecode_test
