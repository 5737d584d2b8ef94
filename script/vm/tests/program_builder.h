#pragma once
// Builds small packages of bytecode by hand for interpreter tests: named module
// bodies and functions, interned names and constants, and code with forward and
// backward jumps and a line table. Every function it finishes is verified, so a
// test fails at once on code the compiler could never have written.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "script/front/module.h"
#include "script/front/opcodes.h"
#include "script/front/verifier.h"
#include "script/vm/vm.h"

namespace tavlo_script::vm_test {

class ProgramBuilder;

// The code of one function being written.
class Code {
 public:
  Code(ProgramBuilder& program, std::uint32_t function) : program_(program), function_(function) {}

  Code& op(Opcode o, std::initializer_list<std::uint8_t> operand = {});
  Code& op16(Opcode o, std::uint16_t operand) {
    return op(o, {static_cast<std::uint8_t>(operand & 0xFF), static_cast<std::uint8_t>(operand >> 8)});
  }
  Code& small_int(std::int8_t v) { return op(Opcode::load_small_int, {static_cast<std::uint8_t>(v)}); }
  Code& local(std::uint8_t slot) { return op(Opcode::load_local, {slot}); }
  Code& store(std::uint8_t slot) { return op(Opcode::store_local, {slot}); }
  std::uint16_t name(std::string_view text);
  Code& global(std::string_view name);
  Code& store_global(std::string_view name);
  Code& constant_string(std::string_view text);
  Code& constant_float(double value);
  Code& constant_int(std::int64_t value);
  Code& call(std::uint8_t count) { return op(Opcode::call, {count}); }
  Code& call_method(std::string_view name, std::uint8_t count);
  // call_keyword with the names joined as the compiler joins them.
  Code& call_keyword(std::uint8_t positional, std::vector<std::string_view> names);
  Code& make_function(std::uint32_t function, std::uint8_t defaults, std::uint8_t captures) {
    return op(Opcode::make_function, {static_cast<std::uint8_t>(function & 0xFF),
                                      static_cast<std::uint8_t>(function >> 8), defaults, captures});
  }
  // print(...) as a statement: the callee first, then the arguments, then the call.
  Code& print_begin() { return global("print"); }
  Code& print_end(std::uint8_t count = 1) { return call(count).op(Opcode::pop); }

  // A forward branch; `land` points it at the current end of the code.
  std::size_t jump(Opcode o) {
    op(o, {0, 0});
    return here() - 2;
  }
  void land(std::size_t operand_at);
  // A branch to an earlier offset.
  Code& jump_back(Opcode o, std::size_t target);
  std::size_t here() const;
  // Code from here on is reported at this line.
  Code& line(std::uint32_t line);

 private:
  std::vector<std::uint8_t>& bytes();
  ProgramBuilder& program_;
  std::uint32_t function_;
};

class ProgramBuilder {
 public:
  Module module;

  std::uint16_t name(std::string_view text) {
    for (std::size_t i = 0; i < module.names.size(); ++i) {
      if (module.names[i] == text) return static_cast<std::uint16_t>(i);
    }
    module.names.emplace_back(text);
    return static_cast<std::uint16_t>(module.names.size() - 1);
  }
  std::uint16_t constant(const Constant& c) {
    for (std::size_t i = 0; i < module.constants.size(); ++i) {
      if (module.constants[i] == c) return static_cast<std::uint16_t>(i);
    }
    module.constants.push_back(c);
    return static_cast<std::uint16_t>(module.constants.size() - 1);
  }

  // The body of a module of the package, run by VM::run in the order added.
  Code body(std::string_view module_name, std::vector<std::string_view> locals = {}) {
    std::uint32_t index = function(module_name, module_name, 0, std::move(locals));
    module.module_bodies.push_back(index);
    return Code(*this, index);
  }
  // A function of `module_name`: its first `params` locals are its parameters.
  std::uint32_t function(std::string_view function_name, std::string_view module_name, std::uint8_t params,
                         std::vector<std::string_view> locals) {
    FunctionProto f;
    f.name = name(function_name);
    f.module = name(module_name);
    f.param_count = params;
    f.local_count = static_cast<std::uint8_t>(locals.size());
    for (std::string_view local : locals) f.local_names.push_back(name(local));
    f.max_stack = 64;
    module.functions.push_back(std::move(f));
    return static_cast<std::uint32_t>(module.functions.size() - 1);
  }
  Code code(std::uint32_t function) { return Code(*this, function); }

  // Verifies every function; the module is ready to run when this passes.
  ::testing::AssertionResult verified() const {
    VerifyResult result = verify_module(module);
    if (result.ok()) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "function " << result.function << " offset " << result.offset << ": "
                                         << verify_error_message(result.error);
  }
};

inline std::vector<std::uint8_t>& Code::bytes() { return program_.module.functions[function_].code; }
inline std::size_t Code::here() const { return program_.module.functions[function_].code.size(); }

inline Code& Code::op(Opcode o, std::initializer_list<std::uint8_t> operand) {
  bytes().push_back(static_cast<std::uint8_t>(o));
  bytes().insert(bytes().end(), operand.begin(), operand.end());
  return *this;
}

inline std::uint16_t Code::name(std::string_view text) { return program_.name(text); }
inline Code& Code::global(std::string_view name) { return op16(Opcode::load_global, program_.name(name)); }
inline Code& Code::store_global(std::string_view name) { return op16(Opcode::store_global, program_.name(name)); }
inline Code& Code::constant_string(std::string_view text) {
  return op16(Opcode::load_const, program_.constant(Constant::string(program_.name(text))));
}
inline Code& Code::constant_float(double value) {
  return op16(Opcode::load_const, program_.constant(Constant::number(value)));
}
inline Code& Code::constant_int(std::int64_t value) {
  return op16(Opcode::load_const, program_.constant(Constant::integer(value)));
}

inline Code& Code::call_method(std::string_view name, std::uint8_t count) {
  std::uint16_t index = program_.name(name);
  return op(Opcode::call_method, {static_cast<std::uint8_t>(index & 0xFF), static_cast<std::uint8_t>(index >> 8), count});
}

inline Code& Code::call_keyword(std::uint8_t positional, std::vector<std::string_view> names) {
  std::string joined;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (i > 0) joined += '\x1F';
    joined += names[i];
  }
  std::uint16_t constant = program_.constant(Constant::string(program_.name(joined)));
  return op(Opcode::call_keyword, {positional, static_cast<std::uint8_t>(names.size()),
                                   static_cast<std::uint8_t>(constant & 0xFF), static_cast<std::uint8_t>(constant >> 8)});
}

inline void Code::land(std::size_t operand_at) {
  auto distance = static_cast<std::int16_t>(static_cast<std::int64_t>(here()) - static_cast<std::int64_t>(operand_at) - 2);
  bytes()[operand_at] = static_cast<std::uint8_t>(distance & 0xFF);
  bytes()[operand_at + 1] = static_cast<std::uint8_t>((distance >> 8) & 0xFF);
}

inline Code& Code::jump_back(Opcode o, std::size_t target) {
  std::size_t operand_at = here() + 1;
  auto distance = static_cast<std::int16_t>(static_cast<std::int64_t>(target) - static_cast<std::int64_t>(operand_at) - 2);
  return op(o, {static_cast<std::uint8_t>(distance & 0xFF), static_cast<std::uint8_t>((distance >> 8) & 0xFF)});
}

inline Code& Code::line(std::uint32_t line) {
  auto& lines = program_.module.functions[function_].lines;
  auto offset = static_cast<std::uint32_t>(here());
  if (!lines.empty() && lines.back().offset == offset) {
    lines.back().line = line;
  } else {
    lines.push_back(LineEntry{offset, line, 1});
  }
  return *this;
}

// Everything printed so far, each line ended by a line feed, and forgets it.
inline std::string take_output(VM& vm) {
  std::string text;
  for (const std::string& line : vm.output_lines()) text += line + "\n";
  vm.output_lines().clear();
  vm.line_sources().clear();
  return text;
}

// The heap chunk size of the VMs tests run their programs in.
inline constexpr std::uint64_t kChunk = 1 << 16;

// What a run came to: the repr of its result, or "Kind: message" for a runtime error.
inline std::string outcome(const VM& vm, const RunResult& result) {
  if (!result.ok()) return std::string(runtime_error_name(result.error.kind)) + ": " + result.error.message;
  return vm.to_repr(result.value);
}

}  // namespace tavlo_script::vm_test
