// Packing, running and recording one game in one runtime.
#include "shells/player/python/testing/two_runtime_harness.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "shells/player/core/script_compiler.h"
#include "shells/player/python/python_runtime.h"

namespace python_test {

namespace {

// Packs a game's sources into a fresh folder, plays them through a Player and turns each tick into
// a record that owns its data. runGame drives it all: it writes the package and any earlier save,
// ticks once per input, and calls record after each tick, before the next one can change the frame
// or the audio ring. Printed text is captured separately for loading and for each tick. The save
// is read back only once the Player is gone.
void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  // A marker text, not an empty string, so that a run that wrote no save differs from one that
  // wrote an empty file.
  if (!in) return "<missing>";
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

TickRecord record(Player& player, const std::string& printed, std::uint64_t blocksBefore) {
  TickRecord tick;
  const TvRenderFrame& frame = player.frame();
  if (frame.batches) tick.batches.assign(frame.batches, frame.batches + frame.batchCount);
  if (frame.quads) tick.quads.assign(frame.quads, frame.quads + frame.quadCount);
  tick.fx = frame.fx;
  std::copy(std::begin(frame.flash), std::end(frame.flash), tick.flash.begin());
  const TvAudioBlocks& blocks = player.audio().blocks();
  const std::uint64_t written = blocks.blocksWritten.load();
  if (written > blocksBefore) {
    // The count of written blocks only grows, so the newest block is number written - 1, wrapped
    // to its slot in the ring. If the tick wrote none, the count equals blocksBefore and the audio
    // stays empty.
    const float* block = blocks.samples[(written - 1) % kAudioRingBlocks];
    tick.audio.assign(block, block + kAudioBlockSamples);
  }
  tick.lines = linesOf(printed);
  if (const Engine* engine = player.engine()) {
    for (const TvLogLine& line : engine->world.logLines()) {
      if (line.level >= kTvLogWarning) tick.warnings.push_back(std::to_string(line.level) + ": " + line.message);
    }
  }
  return tick;
}

}  // namespace

GameRun runGame(const std::filesystem::path& folder, const Files& sources, GameRuntime runtime,
                const std::vector<TvInputData>& inputs, const std::optional<std::string>& savedBefore) {
  // A game.sav left by an earlier run in the same folder would otherwise become this run's
  // starting save.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  tavlo_test::ZipWriter zip;
  if (runtime == GameRuntime::tavloScript) zip.add("settings.tavloproj", player_test::kTavloScriptSettings);
  for (const auto& [name, text] : sources) zip.add(name, text);
  const std::vector<std::uint8_t> package = zip.finish();
  writeBytes(folder / "game.tavlo", std::string(package.begin(), package.end()));
  if (savedBefore) writeBytes(folder / "game.sav", *savedBefore);

  GameRun run;
  player_test::RecordingUploader uploader;
  {
    // The inner scope destroys the Player before game.sav is read below, and whatever the run
    // keeps is copied out before then.
    Player player(folder.string() + "/", uploader, compileGameScripts, makePythonRuntime);
    testing::internal::CaptureStdout();
    const bool loaded = player.loadGame("");
    run.loading = testing::internal::GetCapturedStdout();
    // Checked after the capture has ended, so the failure message itself is not swallowed. The
    // expectation does not stop the run: the inputs are still ticked.
    EXPECT_TRUE(loaded) << run.loading;
    TvAudioQueue& queue = player.audio().queue();
    for (const TvInputData& input : inputs) {
      // Nothing plays the blocks here: taking every announced one keeps the ring from
      // filling, so each tick mixes into a block of its own.
      queue.readIndex.store(queue.writeIndex.load());
      const std::uint64_t blocksBefore = player.audio().blocks().blocksWritten.load();
      testing::internal::CaptureStdout();
      player.updateFrame(input);
      run.ticks.push_back(record(player, testing::internal::GetCapturedStdout(), blocksBefore));
    }
    if (player.engine()) run.world = player.engine()->world;
  }
  run.saved = readBytes(folder / "game.sav");
  return run;
}

}  // namespace python_test
