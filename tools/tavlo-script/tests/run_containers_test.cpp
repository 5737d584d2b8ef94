#include <gtest/gtest.h>

#include "tools/tavlo-script/tests/tool_runner.h"

namespace tavlo_tool_test {
namespace {

// Nested containers rebuilt in globals on every tick, with the heap checked after
// each tick and every finished tick's objects overwritten.
TEST(RunContainers, NestedGlobalsRebuiltEveryTickPassTheHeapCheck) {
  const std::string program = source_path("script/vm/tests/programs/container_ticks.py");
  ToolRun run = run_tool_apart("run " + program + " --call container_ticks.tick:300 --verify-heap --poison-frames",
                               "container_ticks");
  EXPECT_EQ(run.status, 0) << run.err;
  // What python3 prints for the same 300 calls of tick().
  EXPECT_EQ(run.out,
            "100 3 {'k': [2, 100]} (1.5, 50.0) ('x100',) 2\n"
            "200 3 {'k': [2, 200]} (1.5, 100.0) ('x200',) 2\n"
            "300 3 {'k': [2, 300]} (1.5, 150.0) ('x300',) 2\n");
  EXPECT_EQ(run.err, "");
}

// The same thousand ticks as a game runs them from the command line, with the heap
// checked after each tick and every finished tick's objects overwritten.
TEST(RunContainers, AThousandTicksOfReshapedContainersPassTheHeapCheck) {
  const std::string program = source_path("script/vm/tests/programs/memory_soak.py");
  ToolRun run = run_tool_apart("run " + program + " --call memory_soak.tick:1000 --verify-heap --poison-frames",
                               "memory_soak");
  EXPECT_EQ(run.status, 0) << run.err;
  // What python3 prints for the same 1000 calls of tick().
  EXPECT_EQ(run.out,
            "99 5 ['e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't2', 'u0', 'u1', 'w'] 12 [[99, 'first'], [-97], [-98], [-98], [-99], [-99], [-99]] hit0:36 h:891 108\n"
            "199 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't1', 'u0', 'u1', 'w'] 12 [[199, 'first'], [-197], [-198], [-198], [-199], [-199], [-199]] hit1:36 h:1791 208\n"
            "299 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t1', 't2', 'u0', 'u1', 'w'] 12 [[299, 'first'], [-297], [-298], [-298], [-299], [-299], [-299]] hit2:36 h:2691 308\n"
            "399 5 ['e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't2', 'u0', 'u1', 'w'] 12 [[399, 'first'], [-397], [-398], [-398], [-399], [-399], [-399]] hit0:36 h:3591 408\n"
            "499 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't1', 'u0', 'u1', 'w'] 12 [[499, 'first'], [-497], [-498], [-498], [-499], [-499], [-499]] hit1:36 h:4491 508\n"
            "599 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t1', 't2', 'u0', 'u1', 'w'] 12 [[599, 'first'], [-597], [-598], [-598], [-599], [-599], [-599]] hit2:36 h:5391 608\n"
            "699 5 ['e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't2', 'u0', 'u1', 'w'] 12 [[699, 'first'], [-697], [-698], [-698], [-699], [-699], [-699]] hit0:36 h:6291 708\n"
            "799 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't1', 'u0', 'u1', 'w'] 12 [[799, 'first'], [-797], [-798], [-798], [-799], [-799], [-799]] hit1:36 h:7191 808\n"
            "899 5 ['boss', 'e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t1', 't2', 'u0', 'u1', 'w'] 12 [[899, 'first'], [-897], [-898], [-898], [-899], [-899], [-899]] hit2:36 h:8091 908\n"
            "999 5 ['e3', 'e5', 'e6', 'e7', 'e8', 'e9'] 6 ['t0', 't2', 'u0', 'u1', 'w'] 12 [[999, 'first'], [-997], [-998], [-998], [-999], [-999], [-999]] hit0:36 h:8991 1008\n");
  EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace tavlo_tool_test
