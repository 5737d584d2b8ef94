// A context whose driver lacks one of the renderer's entry points: the player says
// so and ends before it makes a renderer or loads the game.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "shells/desktop/tests/program/program_fixture.h"
#include "test-support/test_paths.h"

namespace {

TEST_F(PlayerProgram, AMissingEntryPointEndsTheRunBeforeTheGameLoads) {
  writeGame({{"settings.tavloproj", R"({"experimental": {"runtime": "tavlo-script"}})"},
             {"main.py", "def update():\n    pass\n"}});
  const std::optional<std::string> preload = environmentValue("LD_PRELOAD");
  environment("LD_PRELOAD", (preload && !preload->empty() ? *preload + ":" : std::string()) + TAVLO_GL_LOOKUP_GAP);
  const PlayerRun run = this->run({"--ticks", "3"});

  EXPECT_EQ(run.status, 1) << run.out << run.err;
  const std::vector<std::string> errors = linesOf(run.err);
  EXPECT_NE(std::find(errors.begin(), errors.end(), "Failed to load OpenGL functions"), errors.end()) << run.err;
  // SDL started; no renderer ("FBOs created"), no Player ("Runtime: ...").
  EXPECT_EQ(linesOf(run.out), std::vector<std::string>{"Initializing SDL"});
}

}  // namespace
