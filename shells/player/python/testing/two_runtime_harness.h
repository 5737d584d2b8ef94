// One game run in both script runtimes: its sources packed once with settings that
// choose Tavlo Script and once with none (Python), each run by a headless Player (the
// real compiler and Python runtime, a recording uploader) on the same input records.
// What a run gives back per tick (the render frame, the audio block, the printed
// lines, the logged warnings), the World it ends with and the "game.sav" it leaves are compared between
// the runtimes.
#pragma once

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/render_records.h"
#include "engine/world.h"
#include "shells/player/python/tests/python_fixture.h"

namespace python_test {

enum class GameRuntime { tavloScript, python };

struct TickRecord {
  std::vector<TvRenderBatch> batches;
  std::vector<TvQuad> quads;
  TvRenderFX fx;
  std::array<float, 4> flash{};
  std::vector<float> audio;        // the block the tick mixed; empty when the tick ran no update
  std::vector<std::string> lines;  // what the tick printed, a line each
  std::vector<std::string> warnings;  // the World's warnings and errors of the tick, "LEVEL: MESSAGE" each
  friend bool operator==(const TickRecord&, const TickRecord&) = default;
};

struct GameRun {
  std::string loading;  // what loading the game printed (each runtime's own start-up lines)
  std::vector<TickRecord> ticks;
  World world;        // the World after the last tick
  std::string saved;  // "game.sav" once the Player ended; "<missing>" when none was written
};

// Runs `sources` under `runtime` in `folder` (made afresh), one tick per input
// record, starting from `savedBefore` as "game.sav" when given.
GameRun runGame(const std::filesystem::path& folder, const Files& sources, GameRuntime runtime,
                const std::vector<TvInputData>& inputs, const std::optional<std::string>& savedBefore = std::nullopt);

}  // namespace python_test
