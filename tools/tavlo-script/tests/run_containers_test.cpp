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

}  // namespace
}  // namespace tavlo_tool_test
