/*
 * Runs small hand-built programs in a VM and compares what print leaves behind with the expected
 * text. Printed text gathers in a pending line until a line feed or the end of the run turns it
 * into an entry of output_lines. Beside each entry, line_sources holds the module and source line
 * where that line began. The first test reads only the text, through take_output, which also
 * empties both lists; the second reads the lists directly.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using vm_test::take_output;
using O = Opcode;

using vm_test::kChunk;

TEST(PrintedOutput, EveryKindOfValuePrintsAsPythonWritesIt) {
  ProgramBuilder p;
  std::uint32_t f = p.function("f", "main", 0, {});
  // f is never called; it only gives make_function something to print further down.
  p.code(f).op(O::return_nil);
  Code body = p.body("main", {"xs", "d"});
  body.print_begin().op(O::load_nil).op(O::load_true).small_int(7).constant_float(1e16).constant_float(-0.0);
  body.constant_float(0.1).constant_float(0.2).op(O::add).constant_float(1e22 / 3).print_end(7);
  body.print_begin().constant_float(1.5).constant_float(0.25).op(O::build_vec2);
  // The integer component prints as 1, with no decimal point.
  body.small_int(1).constant_float(0.1).op(O::build_vec2);
  body.constant_string("a").constant_string("it's").op16(O::build_list, 2);
  body.small_int(5).op16(O::build_tuple, 1).op16(O::build_tuple, 0).op16(O::build_set, 0).op16(O::build_dict, 0);
  // build_dict counts pairs, so its operand 2 takes four values: 1 and 'x', then 'k' and the set
  // {2}.
  body.small_int(1).constant_string("x").constant_string("k").small_int(2).op16(O::build_set, 1);
  body.op16(O::build_dict, 2).print_end(8);
  // xs = [1]; xs.append(xs); d = {}; d[1] = d
  body.small_int(1).op16(O::build_list, 1).store(0).local(0).local(0).call_method("append", 1).op(O::pop);
  // The dict is pushed twice, as the value and as the container, with the index on top.
  body.op16(O::build_dict, 0).store(1).local(1).local(1).small_int(1).op(O::store_index);
  // call(1) runs range(3) at once, so its result takes one place among the seven arguments.
  body.print_begin().local(0).local(1).global("range").small_int(3).call(1).make_function(f, 0, 0);
  body.global("len").global("int").constant_string("plain").print_end(7);
  body.op(O::return_nil);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  RunResult result = vm.run();
  ASSERT_TRUE(result.ok()) << result.error.format();
  EXPECT_EQ(take_output(vm),
            "None True 7 1e+16 -0.0 0.30000000000000004 3.3333333333333335e+21\n"
            "(1.5, 0.25) (1, 0.1) ['a', \"it's\"] (5,) () set() {} {1: 'x', 'k': {2}}\n"
            "[1, [...]] {1: {...}} <range> <function> <built-in function len> <class 'int'> plain\n");
}

TEST(PrintedOutput, LinesKeepTheSourceThatBeganThem) {
  ProgramBuilder p;
  // lib runs first and prints nothing, so the lines must be credited to the second body.
  p.body("lib").line(1).op(O::return_nil);
  Code body = p.body("main");
  // print("a", end=""); print("b\nc", end="")  -> the line "ab" began at line 3
  body.line(3).print_begin().constant_string("a").constant_string("").call_keyword(1, {"end"}).op(O::pop);
  body.line(4).print_begin().constant_string("b\nc").constant_string("").call_keyword(1, {"end"}).op(O::pop);
  body.op(O::return_nil);
  ASSERT_TRUE(p.verified());

  VM vm(p.module, kChunk);
  ASSERT_TRUE(vm.run().ok());
  // The pending "c" became a line of its own when the call ended, with no line feed.
  EXPECT_EQ(vm.output_lines(), (std::vector<std::string>{"ab", "c"}));
  ASSERT_EQ(vm.line_sources().size(), 2u);
  EXPECT_EQ(vm.output_module(vm.line_sources()[0].module), "main");
  EXPECT_EQ(vm.line_sources()[0].line, 3u);
  EXPECT_EQ(vm.line_sources()[1].line, 4u);
  // The line stays open although "c" is already listed, because no line feed was printed after it.
  EXPECT_TRUE(vm.output_line_open());

  // Text printed after the run does not join the listed "c": it makes a third line, "x", and its
  // line feed closes it.
  vm.print_text("x\n");
  EXPECT_FALSE(vm.output_line_open());
  EXPECT_EQ(vm.output_lines().back(), "x");
  EXPECT_EQ(vm.line_sources().back().line, 0u);  // printed with no script running
  vm.flush_pending_output();                      // nothing pending: no line
  EXPECT_EQ(vm.output_lines().size(), 3u);
}

}  // namespace
}  // namespace tavlo_script
