/*
 * Pins the exact listing text for compiled functions: a header with name, parameter count, locals
 * and stack, then one line per instruction with its byte offset. Operands are resolved through the
 * module's names and constants, and markers such as <bad const> stand where that fails. The
 * modules are built by hand, so they can hold references and byte sequences that are broken on
 * purpose.
 */
#include <gtest/gtest.h>

#include <bit>

#include "script/front/disassembler.h"
#include "script/front/tests/bytecode_fixture.h"

namespace tavlo_script {
namespace {

using bytecode_test::add_constant;
using bytecode_test::add_name;
using bytecode_test::add_string;
using bytecode_test::op;

TEST(Disassembler, ListsInstructionsAndOperands) {
  Module module;
  add_name(module, "main");
  std::uint32_t score = add_name(module, "main.score");
  add_constant(module, Constant::number(100.0));          // 0
  add_constant(module, Constant::number(0.5));            // 1
  add_string(module, "a\tb\n\x01");                      // 2
  // The byte 0x1F separates keyword names held in one string; call_keyword prints it as '|'.
  add_string(module, "x\x1Fy");                          // 3
  std::uint32_t one = add_constant(module, Constant::integer(1));            // 4
  std::uint32_t inner = add_constant(module, Constant::tuple({one}));        // 5
  // Tuple items are constant indexes, not values: 4, 1, 5 and 2 are listed as 1, 0.5, (1) and the
  // escaped string.
  add_constant(module, Constant::tuple({one, 1, inner, 2}));                // 6
  add_constant(module, Constant::number(-0.0));           // 7
  add_constant(module, Constant::number(1e20));           // 8
  add_constant(module, Constant::vec2(1.0, 2.0f));        // 9
  add_constant(module, Constant::boolean(false));         // 10
  add_constant(module, Constant::nil());                  // 11
  // Index 500 lies past the module's names, which gives <bad string>.
  add_constant(module, Constant::string(500));            // 12
  Constant odd;
  odd.kind = static_cast<ConstantKind>(9);
  add_constant(module, odd);                              // 13

  FunctionProto f;
  f.param_count = 2;
  f.local_count = 4;
  f.max_stack = 3;
  // The trailing numbers are byte offsets, as the listing prints them. Two-byte operands are
  // stored low byte first, so 0x2C, 0x01 is 300. Jumps are signed and count from the next
  // instruction: the jump at 10 is three bytes long and holds -5, so it lands on 13 - 5 = 8, and a
  // zero distance at 38 gives 41. Global 99 and constant 200 do not exist and produce their
  // markers.
  f.code = {
      op(Opcode::load_small_int), 0xFB,                 // 0
      op(Opcode::load_const), 0, 0,                     // 2
      op(Opcode::load_const), 1, 0,                     // 5
      op(Opcode::pop),                                  // 8
      op(Opcode::pop),                                  // 9
      op(Opcode::jump), 0xFB, 0xFF,                     // 10
      op(Opcode::load_global), static_cast<std::uint8_t>(score), 0,  // 13
      op(Opcode::store_global), 99, 0,                  // 16
      op(Opcode::format_value), 2, 0,                   // 19
      op(Opcode::call_keyword), 1, 2, 3, 0,             // 22
      op(Opcode::make_function), 1, 0, 0, 2,            // 27
      op(Opcode::load_local), 3,                        // 32
      op(Opcode::call_method), 0, 0, 1,                 // 34
      op(Opcode::for_iter_next), 0, 0,                  // 38
      op(Opcode::load_const), 6, 0,                     // 41
      op(Opcode::load_const), 200, 0,                   // 44
      op(Opcode::build_dict), 0x2C, 0x01,               // 47
      op(Opcode::load_const), 7, 0,                     // 50
      op(Opcode::load_const), 8, 0,                     // 53
      op(Opcode::load_const), 9, 0,                     // 56
      op(Opcode::load_const), 10, 0,                    // 59
      op(Opcode::load_const), 11, 0,                    // 62
      op(Opcode::load_const), 12, 0,                    // 65
      op(Opcode::load_const), 13, 0,                    // 68
      op(Opcode::convert_value), 2,                     // 71
      op(Opcode::return_),                              // 73
  };
  module.functions.push_back(f);

  EXPECT_EQ(disassemble(module, 0),
            "main/2  locals=4 stack=3\n"
            "   0  load_small_int -5\n"
            "   2  load_const 100\n"
            "   5  load_const 0.5\n"
            "   8  pop\n"
            "   9  pop\n"
            "  10  jump -> 8\n"
            "  13  load_global main.score\n"
            "  16  store_global <bad name>\n"
            "  19  format_value 'a\\tb\\n?'\n"
            "  22  call_keyword 1+2 'x|y'\n"
            "  27  make_function 1 defaults=0 captures=2\n"
            "  32  load_local 3\n"
            "  34  call_method\n"
            "  38  for_iter_next -> 41\n"
            "  41  load_const (1, 0.5, (1), 'a\\tb\\n?')\n"
            "  44  load_const <bad const>\n"
            "  47  build_dict 300\n"
            "  50  load_const -0\n"
            "  53  load_const 100000000000000000000\n"
            "  56  load_const vec2\n"
            "  59  load_const False\n"
            "  62  load_const None\n"
            "  65  load_const <bad string>\n"
            "  68  load_const ?\n"
            "  71  convert_value\n"
            "  73  return\n");
}

TEST(Disassembler, MarkersForBrokenCode) {
  Module module;
  // 90 is not an opcode, so its length is unknown and the listing ends there; the pop behind it is
  // not shown.
  module.functions.push_back(bytecode_test::function_with_code({op(Opcode::load_nil), 90, op(Opcode::pop)}));
  // load_const takes two operand bytes and only one is left, which ends the listing with
  // <truncated>.
  module.functions.push_back(bytecode_test::function_with_code({op(Opcode::load_nil), op(Opcode::load_const), 0}));
  // The module has no names at all, so 3 cannot be resolved.
  module.functions.back().name = 3;

  EXPECT_EQ(disassemble(module, 0), "<bad name>/0  locals=0 stack=8\n   0  load_nil\n  <invalid opcode>\n");
  EXPECT_EQ(disassemble(module, 1), "<bad name>/0  locals=0 stack=8\n   0  load_nil\n  <truncated>\n");
  EXPECT_EQ(disassemble(module, 2), "<bad function>\n");
  // Each listing already ends in a newline, so the added one leaves a blank line after every
  // function.
  EXPECT_EQ(disassemble(module), disassemble(module, 0) + "\n" + disassemble(module, 1) + "\n");
  EXPECT_EQ(disassemble(Module{}), "");
}

TEST(Disassembler, SelfContainingTupleStops) {
  // Only a hand-built module can hold this; the listing must still end.
  Module module = bytecode_test::module_with_code({op(Opcode::load_const), 0, 0, op(Opcode::return_)});
  // Item 0 is the tuple's own index, so following the items would never end without a depth limit.
  add_constant(module, Constant::tuple({0}));
  std::string text = disassemble(module, 0);
  EXPECT_NE(text.find("load_const ((((("), std::string::npos);
  // The listing prints several nested levels and then puts "..." where it stops descending.
  EXPECT_NE(text.find("...)"), std::string::npos);
}

}  // namespace
}  // namespace tavlo_script
