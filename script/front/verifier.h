#pragma once
// Proves what the interpreter relies on without checking again while it runs: every
// instruction decodes, every operand that names a table entry (constant, name, local,
// function, component, field, stack depth) stays inside its table, every jump lands on
// an instruction, and the operand stack has one depth at every instruction, never pops
// below empty and never exceeds the function's declared maximum.
//
// Left to the interpreter: capture indexes (load_upvalue, rebind_upvalue) depend on
// the function object at run time, and operand values (types) are not tracked.

#include <cstdint>
#include <string_view>

#include "script/front/module.h"

namespace tavlo_script {

enum class VerifyError : std::uint8_t {
  ok = 0,
  no_code = 1,
  unknown_opcode = 2,
  truncated_instruction = 3,
  operand_out_of_range = 4,
  bad_jump_target = 5,
  stack_underflow = 6,
  stack_overflow = 7,
  inconsistent_depth = 8,
  falls_off_end = 9,
  bad_function_index = 10,
  too_many_parameters = 11,
};

struct VerifyResult {
  VerifyError error = VerifyError::ok;
  std::uint32_t function = 0;  // the function that failed
  std::uint32_t offset = 0;    // the instruction concerned (0 for errors 1, 10, 11)

  bool ok() const { return error == VerifyError::ok; }
  bool operator==(const VerifyResult&) const = default;
};

// "ok", "unknown opcode", ...; "unknown verification error" past the end.
std::string_view verify_error_message(VerifyError error);

// {bad_function_index, index, 0} when there is no such function.
VerifyResult verify_function(const Module& module, std::uint32_t index);

// bad_function_index when the module has no functions, its entry function or one of
// its module bodies is out of range; otherwise the first function that fails.
VerifyResult verify_module(const Module& module);

// The same walk for a prototype that need not be in the module yet, raising the maximum
// instead of checking it against max_stack. When `max` is not null the deepest stack
// reached is stored through it, also when the walk stops at an error. The result's
// function is 0.
VerifyResult measure_stack(const Module& module, const FunctionProto& function, std::uint32_t* max);

}  // namespace tavlo_script
