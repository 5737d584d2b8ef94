/*
 * Runs the bytecode verifier over small hand-assembled programs and compares the complete result
 * (error, function index and byte offset), so a right error at a wrong place still fails. The
 * per-function cases are rows of a table; the code of a row becomes function 0 of a module whose
 * tables are just large enough to have a last valid and a first invalid index. Further tests cover
 * module-level indices, stack measurement without the declared limit, and the error texts.
 */
#include <gtest/gtest.h>

#include "script/front/tests/bytecode_fixture.h"
#include "script/front/verifier.h"

namespace tavlo_script {
namespace {

using bytecode_test::op;

// The module every case runs in: names {main, method, k, a<US>b}, constants {1, "k", "a<US>b"},
// one component with two fields, and a second function that only returns.
Module fixture(std::vector<std::uint8_t> code, std::uint8_t locals, std::uint16_t max_stack) {
  Module module = bytecode_test::module_with_code(std::move(code), locals, max_stack);
  bytecode_test::add_name(module, "method");
  // Constant 0 is not a string, so the cases that use it as keyword names or as a format
  // specification are refused for its type and not for its range.
  bytecode_test::add_constant(module, Constant::integer(1));
  bytecode_test::add_string(module, "k");
  // The literal is in two pieces because a hex escape takes as many hex digits as follow, so the b
  // would become part of it. The 0x1F byte separates two keyword names: a keyword call with two
  // values passes with this constant and fails with "k", which holds one name.
  bytecode_test::add_string(module, "a\x1F" "b");
  ComponentDef component;
  // Two fields make 1 the last valid field index and 2 the first refused one.
  component.fields = {{0, FieldType::integer}, {1, FieldType::number}};
  module.components.push_back(component);
  // This is function 1, so make_function with operand 1 passes and 2 is out of range.
  module.functions.push_back(bytecode_test::function_with_code({op(Opcode::return_nil)}));
  return module;
}

// One row of the table. The defaults allow local slots 0 and 1 and eight stack values; a row
// overrides them only when the limit itself is being tested.
struct FunctionCase {
  const char* what;
  std::vector<std::uint8_t> code;
  VerifyError error;
  // Byte offset of the opcode at fault, not of its operand; 0 when the code passes or the error
  // concerns the function as a whole.
  std::uint32_t offset;
  std::uint8_t locals = 2;
  std::uint16_t max_stack = 8;
};

// Decoding covers unreachable bytes too, so an unknown opcode after a return is refused, while a
// bad constant index after a return passes. Operands naming a stack slot count down from what
// remains once the added values are popped: after build_list and load_nil, list_append 0 finds the
// list and 1 lies below the stack.
TEST(Verifier, Functions) {
  using enum Opcode;
  using E = VerifyError;
  // Two-byte operands are little-endian, and jump distances are signed and counted from the next
  // instruction. In "jump into an operand" the jump ends at 3, and 3 + 1 is inside load_const;
  // 0xFC, 0xFF is -4 and leads to -1. In the loop with two depths, load_true at 1 is first reached
  // with one value; load_nil at 5 adds another, and the jump at 6 goes to 9 - 8 = 1 with two.
  const FunctionCase cases[] = {
      {"return_nil alone", {op(return_nil)}, E::ok, 0},
      {"empty code", {}, E::no_code, 0},
      {"more parameters than locals", {op(return_nil)}, E::too_many_parameters, 0, 0},
      {"falls off the end", {op(load_nil)}, E::falls_off_end, 0},
      {"falls off after a pop", {op(load_nil), op(pop)}, E::falls_off_end, 1},
      {"unknown opcode", {op(load_nil), 90, op(return_)}, E::unknown_opcode, 1},
      {"unknown opcode in unreachable code", {op(return_nil), 255}, E::unknown_opcode, 1},
      {"truncated operand", {op(load_nil), op(pop), op(load_global), 0}, E::truncated_instruction, 2},
      {"jump into an operand", {op(jump), 1, 0, op(load_const), 0, 0, op(return_nil)}, E::bad_jump_target, 0},
      {"jump one past the end", {op(jump), 1, 0, op(return_nil)}, E::bad_jump_target, 0},
      {"jump before the start", {op(jump), 0xFC, 0xFF, op(return_nil)}, E::bad_jump_target, 0},
      {"branch into its own operand",
       {op(load_true), op(jump_if_false), 0xFF, 0xFF, op(return_nil)}, E::bad_jump_target, 1},
      {"loop head reached at two depths",
       {op(load_nil), op(load_true), op(jump_if_false), 4, 0, op(load_nil), op(jump), 0xF8, 0xFF, op(return_)},
       E::inconsistent_depth, 1},
      {"for loop",
       {op(build_list), 0, 0, op(get_iter), op(for_iter_next), 5, 0, op(store_local), 0, op(jump), 0xF8, 0xFF,
        op(return_nil)},
       E::ok, 0},
      {"or-pop jump keeps its value",
       {op(load_true), op(jump_if_true_or_pop), 1, 0, op(load_nil), op(return_)}, E::ok, 0},
      {"unreachable operands are not checked", {op(return_nil), op(load_const), 99, 0}, E::ok, 0},
      {"pop of an empty stack", {op(pop), op(return_nil)}, E::stack_underflow, 0},
      {"return of an empty stack", {op(return_)}, E::stack_underflow, 0},
      {"dup of an empty stack", {op(dup), op(return_)}, E::stack_underflow, 0},
      {"binary operator with one value", {op(load_nil), op(load_index), op(return_)}, E::stack_underflow, 1},
      {"call without its callee", {op(load_nil), op(call), 1, op(return_)}, E::stack_underflow, 1},
      {"branch pops below empty", {op(jump_if_false), 0, 0, op(return_nil)}, E::stack_underflow, 0},
      {"stack above the declared maximum", {op(load_nil), op(load_nil), op(return_)}, E::stack_overflow, 1, 2, 1},
      {"constant index equal to the count", {op(load_const), 3, 0, op(return_)}, E::operand_out_of_range, 0},
      {"function index equal to the count", {op(make_function), 2, 0, 0, 0, op(return_)}, E::bad_function_index,
       0},
      {"make_function in range", {op(make_function), 1, 0, 0, 0, op(return_)}, E::ok, 0},
      {"make_closure out of range", {op(make_closure), 7, 0, 0, op(return_)}, E::bad_function_index, 0},
      {"local equal to the count", {op(load_local), 2, op(return_)}, E::operand_out_of_range, 0},
      {"delete_local out of range", {op(delete_local), 5, op(return_nil)}, E::operand_out_of_range, 0},
      {"global name out of range", {op(load_global), 4, 0, op(return_)}, E::operand_out_of_range, 0},
      {"attribute name out of range", {op(load_nil), op(load_attr), 9, 0, op(return_)}, E::operand_out_of_range, 1},
      {"method name in range", {op(load_nil), op(call_method), 1, 0, 0, op(return_)}, E::ok, 0},
      {"method name out of range", {op(load_nil), op(call_method), 4, 0, 0, op(return_)}, E::operand_out_of_range,
       1},
      {"component out of range", {op(load_nil), op(load_component), 1, 0, op(return_)}, E::operand_out_of_range, 1},
      {"has_component out of range", {op(load_nil), op(has_component), 1, 0, op(return_)}, E::operand_out_of_range,
       1},
      {"field in range", {op(load_nil), op(load_field), 0, 0, 1, op(return_)}, E::ok, 0},
      {"field past the component's fields", {op(load_nil), op(load_field), 0, 0, 2, op(return_)},
       E::operand_out_of_range, 1},
      {"store_field of a missing component",
       {op(load_nil), op(load_nil), op(store_field), 1, 0, 0, op(return_nil)}, E::operand_out_of_range, 2},
      {"rebind_upvalue closure slot", {op(rebind_upvalue), 2, 9, 0, op(return_nil)}, E::operand_out_of_range, 0},
      {"rebind_upvalue value slot", {op(rebind_upvalue), 0, 9, 2, op(return_nil)}, E::operand_out_of_range, 0},
      {"rebind_upvalue capture is not checked", {op(rebind_upvalue), 1, 200, 0, op(return_nil)}, E::ok, 0},
      {"list_append to its target", {op(build_list), 0, 0, op(load_nil), op(list_append), 0, op(return_)}, E::ok, 0},
      {"list_append below the stack",
       {op(build_list), 0, 0, op(load_nil), op(list_append), 1, op(return_)}, E::operand_out_of_range, 4},
      {"set_add below the stack", {op(load_nil), op(set_add), 0, op(return_nil)}, E::operand_out_of_range, 1},
      {"list_extend below the stack",
       {op(load_nil), op(load_nil), op(list_extend), 1, op(return_)}, E::operand_out_of_range, 2},
      {"dict_merge below the stack",
       {op(load_nil), op(load_nil), op(load_nil), op(dict_merge), 2, op(return_)}, E::operand_out_of_range, 3},
      {"dict_insert to its target",
       {op(build_dict), 0, 0, op(load_nil), op(load_nil), op(dict_insert), 0, op(return_)}, E::ok, 0},
      {"dict_insert below the stack",
       {op(build_dict), 0, 0, op(load_nil), op(load_nil), op(dict_insert), 1, op(return_)},
       E::operand_out_of_range, 5},
      {"slice of three parts",
       {op(load_nil), op(load_nil), op(load_nil), op(build_slice), 3, op(return_)}, E::ok, 0},
      {"slice of four parts",
       {op(load_nil), op(load_nil), op(load_nil), op(load_nil), op(build_slice), 4, op(return_)},
       E::operand_out_of_range, 4},
      {"keyword call with its names",
       {op(load_nil), op(load_nil), op(load_nil), op(call_keyword), 0, 2, 2, 0, op(return_)}, E::ok, 0},
      {"keyword call with fewer names than values",
       {op(load_nil), op(load_nil), op(load_nil), op(call_keyword), 0, 2, 1, 0, op(return_)},
       E::operand_out_of_range, 3},
      {"keyword call naming an int",
       {op(load_nil), op(load_nil), op(call_keyword), 0, 1, 0, 0, op(return_)}, E::operand_out_of_range, 2},
      {"keyword call constant out of range",
       {op(load_nil), op(load_nil), op(call_keyword), 0, 1, 3, 0, op(return_)}, E::operand_out_of_range, 2},
      {"format specification in range", {op(load_nil), op(format_value), 1, 0, op(return_)}, E::ok, 0},
      {"format specification that is not a string", {op(load_nil), op(format_value), 0, 0, op(return_)},
       E::operand_out_of_range, 1},
  };
  for (const FunctionCase& c : cases) {
    Module module = fixture(c.code, c.locals, c.max_stack);
    // Rows have no field for parameters, so this error is set up here: one parameter against the
    // row's zero locals.
    if (c.error == VerifyError::too_many_parameters) module.functions[0].param_count = 1;
    VerifyResult expected{c.error, 0, c.offset};
    EXPECT_EQ(verify_function(module, 0), expected)
        << c.what << ": got " << verify_error_message(verify_function(module, 0).error) << " at "
        << verify_function(module, 0).offset;
  }
}

TEST(Verifier, Modules) {
  EXPECT_EQ(verify_module(Module{}), (VerifyResult{VerifyError::bad_function_index, 0, 0}));

  Module module = fixture({op(Opcode::return_nil)}, 0, 1);
  EXPECT_EQ(verify_module(module), VerifyResult{});
  EXPECT_EQ(verify_function(module, 2), (VerifyResult{VerifyError::bad_function_index, 2, 0}));

  // A bad entry index is reported with function 0 rather than with the index itself; a bad module
  // body, below, is reported with its own.
  module.entry_function = 2;
  EXPECT_EQ(verify_module(module), (VerifyResult{VerifyError::bad_function_index, 0, 0}));
  // The entry may be a function other than 0. With it valid again, the body index 5 is the only
  // thing left to refuse.
  module.entry_function = 1;
  module.module_bodies.push_back(5);
  EXPECT_EQ(verify_module(module), (VerifyResult{VerifyError::bad_function_index, 5, 0}));
  module.module_bodies.pop_back();

  // The first failing function is reported with its own index.
  module.functions[1].code = {op(Opcode::load_nil), op(Opcode::load_nil)};
  EXPECT_EQ(verify_module(module), (VerifyResult{VerifyError::falls_off_end, 1, 1}));
}

TEST(Verifier, MeasureStack) {
  Module module = fixture({op(Opcode::return_nil)}, 0, 1);
  // Starts from a value that no case here produces, so the check for 0 shows that the maximum was
  // written.
  std::uint32_t max = 99;
  EXPECT_TRUE(measure_stack(module, module.functions[0], &max).ok());
  EXPECT_EQ(max, 0u);

  // Deeper than declared is no error when measuring; both branch and fall-through count.
  FunctionProto deep = bytecode_test::function_with_code(
      {op(Opcode::load_nil), op(Opcode::load_nil), op(Opcode::load_nil), op(Opcode::jump_if_true), 4, 0,
       op(Opcode::unpack_star), 1, 1, op(Opcode::return_), op(Opcode::return_)},
      0, 1);
  EXPECT_EQ(verify_function(fixture(deep.code, 0, 1), 0).error, VerifyError::stack_overflow);
  // The measured function is passed on its own and need not be in the module. The branch pops its
  // condition and leaves two values, so the fall-through path reaches 2 - 1 + 3 = 4, while the
  // branch target at offset 10 sees two.
  EXPECT_TRUE(measure_stack(module, deep, &max).ok());
  EXPECT_EQ(max, 4u);  // three values, then unpack_star 1,1 turns the top one into three

  FunctionProto broken = bytecode_test::function_with_code({op(Opcode::load_nil), op(Opcode::load_nil)});
  EXPECT_EQ(measure_stack(module, broken, &max), (VerifyResult{VerifyError::falls_off_end, 0, 1}));
  // The maximum is filled in even when measuring fails: both loads were counted before the code
  // ran out.
  EXPECT_EQ(max, 2u);
  // The output pointer is optional; the error comes back the same without it.
  EXPECT_EQ(measure_stack(module, broken, nullptr).error, VerifyError::falls_off_end);
}

TEST(Verifier, Messages) {
  EXPECT_EQ(verify_error_message(VerifyError::ok), "ok");
  EXPECT_EQ(verify_error_message(VerifyError::bad_jump_target), "jump target is not an instruction boundary");
  EXPECT_EQ(verify_error_message(VerifyError::inconsistent_depth),
            "two paths reach one instruction at different stack depths");
  EXPECT_EQ(verify_error_message(VerifyError::too_many_parameters), "more parameters than locals");
  // A number outside the enumerators gets a fallback text.
  EXPECT_EQ(verify_error_message(static_cast<VerifyError>(12)), "unknown verification error");
}

}  // namespace
}  // namespace tavlo_script
