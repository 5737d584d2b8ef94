/*
 * Pins the instruction set's static facts: operand sizes, names, stack effects, pop counts and the
 * decoding of operands and branch targets. Effects come in three views that have to agree: the
 * fixed effect of an opcode, the effect once its operand is known, and the effect on the path
 * where a branch is taken. Most expectations are literal tables, and a sweep over all opcodes then
 * compares effects with pop counts. Changing an opcode's number, layout or stack use means
 * changing its rows here.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "script/front/opcodes.h"

namespace tavlo_script {
namespace {

// Turns a raw byte into an opcode, so the tables can also try bytes that no instruction uses, such
// as 255.
Opcode code(unsigned byte) { return static_cast<Opcode>(byte); }

// Sizes are in bytes, from 0 to 4, without the opcode byte. Bytes past the last instruction report
// 0.
TEST(Opcodes, OperandSizes) {
  struct Case {
    unsigned byte;
    std::uint8_t size;
  };
  const Case cases[] = {
      {0, 0},  {5, 0},  {6, 1},  {7, 2},  {8, 1},  {10, 2}, {16, 0}, {18, 1}, {19, 2},
      {20, 3}, {21, 3}, {22, 3}, {23, 2}, {24, 0}, {49, 0}, {50, 2}, {54, 2}, {55, 0},
      {56, 2}, {57, 1}, {58, 4}, {59, 0}, {61, 2}, {65, 0}, {67, 2}, {69, 1}, {71, 2},
      {76, 1}, {77, 1}, {78, 4}, {79, 3}, {80, 3}, {81, 2}, {85, 1}, {86, 2}, {87, 0},
      {88, 0}, {89, 0}, {90, 0}, {200, 0}, {255, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(operand_size(code(c.byte)), c.size) << c.byte;
}

TEST(Opcodes, Names) {
  struct Case {
    unsigned byte;
    std::string_view name;
  };
  const Case cases[] = {
      {0, "nop"},           {7, "load_const"},         {22, "call_method"},
      {49, "not"},          {53, "jump_if_false_or_pop"}, {56, "for_iter_next"},
      {59, "return"},       {60, "return_nil"},        {80, "rebind_upvalue"},
      {88, "assert"},       {89, "assert_message"},    {90, "<count>"},
      {91, "<invalid>"},    {255, "<invalid>"},
  };
  for (const Case& c : cases) EXPECT_EQ(opcode_name(code(c.byte)), c.name) << c.byte;

  // Each name may occur once: insert reports false in its second member when the name is already
  // in the set.
  std::set<std::string_view> seen;
  for (unsigned byte = 0; byte < kOpcodeCount; ++byte) {
    EXPECT_TRUE(seen.insert(opcode_name(code(byte))).second) << "duplicate name at " << byte;
  }
}

// The effect is what is pushed minus what is popped, so store_index, which takes three values and
// leaves none, is -3. For branches this is the path that falls through: for_iter_next adds the
// next item, and jump_if_true_or_pop has dropped its value.
TEST(Opcodes, FixedStackEffects) {
  struct Case {
    Opcode op;
    std::int32_t effect;
  };
  const Case cases[] = {
      {Opcode::nop, 0},           {Opcode::pop, -1},          {Opcode::dup, 1},
      {Opcode::load_const, 1},    {Opcode::store_attr, -2},   {Opcode::store_index, -3},
      {Opcode::load_field, 0},    {Opcode::store_field, -2},  {Opcode::add, -1},
      {Opcode::not_, 0},          {Opcode::jump, 0},          {Opcode::jump_if_true_or_pop, -1},
      {Opcode::for_iter_next, 1}, {Opcode::return_, -1},      {Opcode::return_nil, 0},
      {Opcode::dict_insert, -2},  {Opcode::import_from, 1},   {Opcode::import_star, -1},
      {Opcode::delete_index, -2}, {Opcode::assert_message, -1}, {code(90), 0},
      {code(255), 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stack_effect(c.op), c.effect) << opcode_name(c.op);

  // These have no fixed effect, since the number of values they take or leave is encoded in the
  // operand. They return a marker that must not be added to a stack depth.
  const Opcode by_operand[] = {
      Opcode::build_slice, Opcode::call_method, Opcode::call,         Opcode::call_keyword,
      Opcode::build_list,  Opcode::build_tuple, Opcode::build_dict,   Opcode::build_set,
      Opcode::build_string, Opcode::unpack_sequence, Opcode::unpack_star, Opcode::call_spread,
      Opcode::make_function, Opcode::make_closure,
  };
  for (Opcode op : by_operand) EXPECT_EQ(stack_effect(op), kEffectByOperand) << opcode_name(op);
}

TEST(Opcodes, StackEffectsWithOperands) {
  // Operands are given as their bytes, byte 0 first.
  auto bytes = [](std::uint8_t b0, std::uint8_t b1 = 0, std::uint8_t b2 = 0, std::uint8_t b3 = 0) {
    // Each byte is widened before the shift; as a promoted int, a top byte of 128 or more would be
    // shifted into the sign bit.
    return std::uint32_t{b0} | std::uint32_t{b1} << 8 | std::uint32_t{b2} << 16 | std::uint32_t{b3} << 24;
  };
  struct Case {
    Opcode op;
    std::uint32_t operand;
    std::int32_t effect;
  };
  // Counts sit in particular bytes of the operand. call_method with bytes 9, 0, 4 takes its count
  // from byte 2: four arguments and the receiver go, one result comes, so -4. build_dict 3 takes
  // six values for one dict, so -5. unpack_star with 1 and 2 replaces one value by 1 + 1 + 2, so
  // 3. make_function adds bytes 2 and 3: five values go, one comes, so -4.
  const Case cases[] = {
      {Opcode::build_slice, 3, -2},
      {Opcode::build_list, 0, 1},
      {Opcode::build_tuple, 300, -299},
      {Opcode::build_dict, 3, -5},
      {Opcode::build_string, 2, -1},
      {Opcode::call, 4, -4},
      {Opcode::call_method, bytes(9, 0, 4), -4},
      {Opcode::call_keyword, bytes(1, 2, 7, 0), -3},
      {Opcode::unpack_sequence, 3, 2},
      {Opcode::unpack_sequence, 0, -1},
      {Opcode::unpack_star, bytes(1, 2), 3},
      {Opcode::call_spread, 0, -1},
      {Opcode::call_spread, 1, -2},
      {Opcode::make_function, bytes(5, 0, 2, 3), -4},
      {Opcode::make_closure, bytes(1, 0, 3), -2},
      // Opcodes with fixed effects ignore the operand.
      {Opcode::load_const, 12, 1},
      {Opcode::list_append, 2, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(stack_effect_with_operand(c.op, c.operand), c.effect) << opcode_name(c.op) << " " << c.operand;
  }
}

// This is the effect when the jump is taken. The "or_pop" jumps then keep the tested value, hence
// 0, and for_iter_next drops the exhausted iterator, hence -1. An opcode that is no branch gives
// its ordinary effect, or the marker if that depends on the operand.
TEST(Opcodes, BranchStackEffects) {
  EXPECT_EQ(branch_stack_effect(Opcode::jump), 0);
  EXPECT_EQ(branch_stack_effect(Opcode::jump_if_false), -1);
  EXPECT_EQ(branch_stack_effect(Opcode::jump_if_true), -1);
  EXPECT_EQ(branch_stack_effect(Opcode::jump_if_false_or_pop), 0);
  EXPECT_EQ(branch_stack_effect(Opcode::jump_if_true_or_pop), 0);
  EXPECT_EQ(branch_stack_effect(Opcode::for_iter_next), -1);
  EXPECT_EQ(branch_stack_effect(Opcode::add), -1);
  EXPECT_EQ(branch_stack_effect(Opcode::call), kEffectByOperand);
}

// Pops count every value an instruction takes off, even one it puts back: dup pops 1 and pushes 2,
// for a net effect of 1. A call with three arguments pops 4, because the callee goes too.
TEST(Opcodes, PopCounts) {
  struct Case {
    Opcode op;
    std::uint32_t operand;
    std::uint32_t pops;
  };
  const Case cases[] = {
      {Opcode::load_nil, 0, 0},   {Opcode::dup, 0, 1},          {Opcode::add, 0, 2},
      {Opcode::negate, 0, 1},     {Opcode::store_index, 0, 3},  {Opcode::load_index, 0, 2},
      {Opcode::call, 3, 4},       {Opcode::call_method, 2u << 16, 3}, {Opcode::call_keyword, 0x0201, 4},
      {Opcode::build_dict, 2, 4}, {Opcode::call_spread, 1, 3},  {Opcode::make_function, 0x01020000, 3},
      {Opcode::unpack_star, 0x0101, 1}, {Opcode::dict_insert, 5, 2}, {Opcode::for_iter_next, 0, 1},
      {Opcode::return_nil, 0, 0}, {code(90), 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(stack_pop_count(c.op, c.operand), c.pops) << opcode_name(c.op);

  // What an instruction pushes (its effect plus its pops) is never negative: the pop
  // column and the effect column agree for every opcode.
  for (unsigned byte = 0; byte < kOpcodeCount; ++byte) {
    std::uint8_t size = operand_size(code(byte));
    // Keeps only the bits the operand can hold: size 0 gives 0 and size 2 gives 0xFFFF. The 64-bit
    // type matters at size 4, where a 32-bit value could not be shifted by 32.
    std::uint64_t mask = (std::uint64_t{1} << (8 * size)) - 1;
    // The last pattern puts a 1 in each byte, so every count in an operand is non-zero at once; a
    // two-byte count then reads 257.
    for (std::uint32_t any : {0u, 1u, 3u, 0x01010101u}) {
      auto operand = static_cast<std::uint32_t>(any & mask);
      // Summed in 64 signed bits, so that a disagreement shows as a negative number instead of
      // wrapping around.
      std::int64_t pushes = std::int64_t{stack_effect_with_operand(code(byte), operand)} +
                            stack_pop_count(code(byte), operand);
      EXPECT_GE(pushes, 0) << opcode_name(code(byte)) << " " << operand;
      EXPECT_LE(pushes, 512) << opcode_name(code(byte)) << " " << operand;
    }
  }
}

TEST(Opcodes, OperandsAndBranchTargets) {
  // The lowest byte comes first: 0x34, 0x12 reads as 0x1234. The second argument is the number of
  // bytes to read, and 0 bytes give 0.
  const std::uint8_t bytes[] = {0x34, 0x12, 0xFF, 0x7F};
  EXPECT_EQ(read_operand(bytes, 0), 0u);
  EXPECT_EQ(read_operand(bytes, 2), 0x1234u);
  EXPECT_EQ(read_operand(bytes, 3), 0xFF1234u);
  EXPECT_EQ(read_operand(bytes, 4), 0x7FFF1234u);

  EXPECT_EQ(branch_target(10, 0xFFFB), 8);  // -5 from the byte after the jump
  // A zero offset leads to the next instruction: one opcode byte and two operand bytes after 10.
  EXPECT_EQ(branch_target(10, 0), 13);
  // The offset is a signed 16-bit value, so 0x8000 is -32768. A target before the start of the
  // code comes back negative and is not clamped.
  EXPECT_EQ(branch_target(0, 0x8000), 3 - 32768);
  EXPECT_EQ(branch_target(0, 0x7FFF), 3 + 32767);
}

}  // namespace
}  // namespace tavlo_script
