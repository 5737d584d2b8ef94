// Packaged games ("game.tavlo") run headless like project folders, through the
// player's ZIP reader, with the built-in font served when the package lacks one.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "test-support/zip_writer.h"
#include "tools/tavlo-run/project_files.h"
#include "tools/tavlo-run/run_project.h"
#include "tools/tavlo-run/runner_delegate.h"
#include "tools/tavlo-run/script_compiler.h"
#include "tools/tavlo-run/tests/command_run.h"
#include "tools/tavlo-run/tests/scratch_folder.h"

namespace tavlo_run_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Builds ZIP packages in memory, writes them to a scratch folder as game.tavlo, and either runs
// them through the runner's command line or loads them for a look at their files. A run goes
// through runPackage, which plays two ticks and gathers the status, both output streams and the
// text of the frames file into this struct.
struct PackageResult {
  int status = 0;
  std::string printed;
  std::string messages;
  std::string frames;
};

PackageResult runPackage(const ScratchFolder& scratch, const std::vector<std::uint8_t>& package) {
  const std::string game = scratch.write("game.tavlo", package).string();
  const std::string frames = (scratch / "frames.jsonl").string();
  const tavlo_run_test::CommandRun command = tavlo_run_test::runCommand({game, "--ticks", "2", "--frames", frames});
  // The frames file is read only here, after the command has returned.
  return {command.status, command.printed, command.messages, readText(scratch / "frames.jsonl")};
}

TEST(PackageRun, APackagedGameRunsWithTheBuiltInFont) {
  ScratchFolder scratch;
  tavlo_test::ZipWriter zip;
  // This entry is deflated while the next uses the writer's default method.
  zip.add("main.py",
          "def start():\n    world.spawn(text=Text('hi'), x=4, y=4)\n    print('started')\n",
          tavlo_test::ZipMethod::deflate);
  zip.add("lib/ignored.py", "x = 1\n");
  const PackageResult run = runPackage(scratch, zip.finish());
  EXPECT_EQ(run.status, 0) << run.messages;
  // The whole output is compared, so an extra line from anywhere would fail the test.
  EXPECT_EQ(run.printed, "Engine::start\nstarted\n");
  // In the batch checked below, 1 is the texture, 0 the first quad and 2 the number of quads, one
  // for each letter of "hi".
  EXPECT_THAT(run.messages, Not(HasSubstr("warning")));
  // Two glyphs of the built-in font drawn from its atlas, the texture after the white one.
  EXPECT_THAT(run.frames, HasSubstr("\"batches\":[[1,0,2]]"));
}

TEST(PackageRun, AFileThatIsNoArchiveIsRefusedBeforeAnythingRuns) {
  ScratchFolder scratch;
  const PackageResult run = runPackage(scratch, tavlo_test::bytesOf("main.py is not in here"));
  EXPECT_EQ(run.status, 3);
  EXPECT_THAT(run.messages, HasSubstr("game.tavlo: Invalid ZIP archive"));
  // Empty output shows that the run stopped before the engine's own start line.
  EXPECT_EQ(run.printed, "");
}

TEST(PackageRun, UnreadableEntriesAreMissing) {
  ScratchFolder scratch;
  tavlo_test::ZipWriter zip;
  zip.add("main.py", "def start():\n    pass\n");
  // The stored checksum is forced to 1, which does not match the bytes, so the entry cannot be
  // read back. Loading still succeeds and leaves just this file out.
  zip.add({.name = "hero.png", .data = tavlo_test::bytesOf("not really"), .crc32 = 1});
  const std::string package = scratch.write("game.tavlo", zip.finish()).string();
  // The package is loaded without being run, because the map of files is what the test looks at.
  const tavlo_run::ProjectLoad load = tavlo_run::loadProject(package);
  ASSERT_TRUE(load.ok) << load.error;
  EXPECT_EQ(load.files.count("main.py"), 1u);
  EXPECT_EQ(load.files.count("hero.png"), 0u);
}

}  // namespace
}  // namespace tavlo_run_test
