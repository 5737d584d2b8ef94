// The profiler's report: the text of a small profiled run, of an empty profile,
// and the grouping, percentages, ordering and cut-offs of its tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "script/vm/profile.h"
#include "script/vm/tests/program_builder.h"
#include "script/vm/vm.h"

namespace tavlo_script {
namespace {

using vm_test::Code;
using vm_test::ProgramBuilder;
using O = Opcode;

// With no bytes counted, the table of arena bytes by kind is left out, heading included, while the
// opcode and function headings stay even with no rows.
TEST(ProfileReport, AnEmptyProfile) {
  EXPECT_EQ(format_profile(Profile{}),
            "script 0.00 ms   collisions 0.00 ms   0 instructions   0 calls   0 native calls\n"
            "arena 0 bytes this frame (0 requested)   0 escapes\n"
            "\n"
            "opcodes\n"
            "\n"
            "functions (instructions executed in the function itself)\n");
}

// Shares are of the 16 instructions run and show one decimal: 3 of 16 is 18.75 and prints as
// 18.8%, while 1 of 16 is 6.25 and prints as 6.2%.
TEST(ProfileReport, ASmallProfiledRun) {
  ProgramBuilder p;
  // def twice(x): return x + x
  std::uint32_t twice = p.function("twice", "main", 1, {"x"});
  p.code(twice).local(0).local(0).op(O::add).op(O::return_);
  Code body = p.body("main");
  // dup keeps a second copy of the function on the stack for the second call, since the first call
  // uses one up. The body itself counts as a call too, which makes three.
  body.make_function(twice, 0, 0).op(O::dup).small_int(2).call(1).op(O::pop).small_int(3).call(1).op(O::return_);
  ASSERT_TRUE(p.verified());
  VM vm(p.module, 1 << 16);
  // Set before the run, so that the body's own instructions are counted.
  vm.profiling = true;
  ASSERT_TRUE(vm.run().ok());
  // From here on fields are overwritten with fixed values to make the text predictable; 1234
  // microseconds print as 1.23 ms.
  vm.profile.script_time_us = 1234;
  vm.profile.arena_bytes = vm.heap().frame_bytes_in_use();
  // The two kinds add up to 64 bytes, so 48 gives 75.0% and 16 gives 25.0%. The larger is listed
  // first, although it is set second here.
  vm.profile.frame_bytes_by_kind[static_cast<int>(ObjectKind::function)] = 16;
  vm.profile.frame_bytes_by_kind[static_cast<int>(ObjectKind::string)] = 48;
  vm.profile.requested_bytes = 1234567;

  // The body runs 8 instructions, each call of twice 4.
  EXPECT_EQ(format_profile(vm.profile),
            "script 1.23 ms   collisions 0.00 ms   16 instructions   3 calls   0 native calls\n"
            "arena " + std::to_string(vm.profile.arena_bytes) + " bytes this frame (1 234 567 requested)   0 escapes\n"
            "\n"
            "arena bytes by kind\n"
            "  str                          48   75.0%\n"
            "  function                     16   25.0%\n"
            "\n"
            "opcodes\n"
            "  load_local                    4   25.0%\n"
            "  return                        3   18.8%\n"
            "  call                          2   12.5%\n"
            "  add                           2   12.5%\n"
            "  load_small_int                2   12.5%\n"
            "  make_function                 1    6.2%\n"
            "  dup                           1    6.2%\n"
            "  pop                           1    6.2%\n"
            "\n"
            "functions (instructions executed in the function itself)\n"
            "  main                                    8   50.0%   1 calls\n"
            "  twice                                   8   50.0%   2 calls\n");
}

TEST(ProfileReport, GroupsDigitsAndKeepsTheBusiestTwelveOpcodes) {
  Profile profile;
  // Percentages divide by this total and not by the sum of the opcode counts below: 31 of 5000
  // prints as 0.6%, and the 12 of function f as 0.2%.
  profile.instructions = 5000;
  profile.calls = 1234567;
  profile.functions.push_back(ProfileFunction{"f", 1, 12});
  // Twenty opcodes executed 12 to 31 times, load_nil (3) as often as build_slice (18).
  for (int op = 0; op < 20; ++op) profile.opcode_counts[op] = 12 + op;
  // Lifts opcode 3 from 15 to 30, level with opcode 18 (12 + 18). The twelve kept are then opcodes
  // 9 to 19 and opcode 3, with counts from 31 down to 21.
  profile.opcode_counts[3] = 30;
  const std::string report = format_profile(profile);
  // The spaces around the numbers are part of the search, so a number with extra leading digits
  // would not match.
  EXPECT_NE(report.find("   5 000 instructions   1 234 567 calls   "), std::string::npos);
  EXPECT_NE(report.find("  f                                      12    0.2%   1 calls\n"), std::string::npos);

  // The 8 skips the heading and its line feed. The cut at the blank line before "functions" leaves
  // the last row its own line feed, so counting line feeds counts rows.
  const std::size_t first = report.find("opcodes\n") + 8;
  const std::string rows = report.substr(first, report.find("\nfunctions") - first);
  EXPECT_EQ(std::count(rows.begin(), rows.end(), '\n'), 12);
  EXPECT_EQ(rows.substr(0, rows.find('\n')), "  load_component               31    0.6%");
  EXPECT_LT(rows.find("build_slice"), rows.find("load_nil"));  // equal counts: the higher number first
  EXPECT_EQ(rows.find("  nop "), std::string::npos);           // the least busy is cut off
}

}  // namespace
}  // namespace tavlo_script
