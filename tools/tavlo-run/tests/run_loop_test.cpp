// The headless loop as one engine among others in a process.
#include "tools/tavlo-run/run_loop.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <vector>

#include "engine/testing/fake_script_runtime.h"
#include "engine/testing/test_delegate.h"

namespace tavlo_run {
namespace {

// Runs one engine's ticks while another engine is the current one, and checks that
// tv_current_engine points at the running engine inside its frame callbacks and at the earlier
// engine once the loop returns.
TEST(RunLoop, TheRunEngineIsCurrentInItsTicksAndTheOuterOneAfter) {
  TestDelegate outerHost;
  Engine outer(&outerHost);
  TestDelegate innerHost;
  Engine inner(&innerHost);
  FakeScriptRuntime runtime;
  std::vector<const Engine*> currentInFrames;
  runtime.onFrame = [&](std::uint32_t) -> std::optional<TvException> {
    currentInFrames.push_back(tv_current_engine);
    return std::nullopt;
  };
  inner.setScriptRuntime(&runtime);
  const InputScript script;
  InputPlayer input(script, {320, 180});
  std::ostringstream diagnostics;

  tv_current_engine = &outer;
  EXPECT_EQ(runTicks(inner, input, 3, {}, runtimeTextResolver(inner), diagnostics), kExitCompleted);
  EXPECT_EQ(tv_current_engine, &outer);
  // Three ticks give three entries, so a switch made for the first tick alone would show here.
  EXPECT_EQ(currentInFrames, (std::vector<const Engine*>(3, &inner)));
  // outer ends with this scope, so the global must let go of its address first.
  tv_current_engine = nullptr;
}

}  // namespace
}  // namespace tavlo_run
