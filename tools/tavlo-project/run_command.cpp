// Running a project's game headless through the game family, and printing its
// console in one line per console line.
#include "tools/tavlo-project/run_command.h"

#include <charconv>
#include <optional>

#include "editor/chrome/game_handle.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project {
namespace {

constexpr double kTickSeconds = tvu::game::kStepSeconds;
// Ticks are asked for half a tick past each step's start, so that no step
// falls on the clock's rounding edge.
constexpr double kTickOffset = kTickSeconds / 2;
// A run asks for at most this many ticks.
constexpr uint32_t kMaxRunTicks = 1'000'000;

constexpr const char* kKindWords[] = {"print", "warning", "problem"};
constexpr const char* kStateWords[] = {"stopped", "running", "paused", "failed"};

std::optional<uint32_t> readTicks(const std::string& text) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value == 0 || value > kMaxRunTicks) {
    return std::nullopt;
  }
  return value;
}

void printConsole(const tvu::game::Session& session, std::ostream& out) {
  if (session.consoleRuns.empty()) return;
  for (const tvu::game::ConsoleLine& line : session.consoleRuns.back().lines) {
    out << kKindWords[line.kind < std::size(kKindWords) ? line.kind : 0] << " " << line.firstFrame;
    if (line.count > 1) out << "-" << line.lastFrame << " x" << line.count;
    out << " ";
    if (!line.module.empty()) out << line.module << ":" << line.line << ": ";
    out << line.text << "\n";
    if (!line.detail.empty()) out << "  " << line.detail << "\n";
  }
}

}  // namespace

int runGame(TVUGame* game, std::span<const std::string> arguments, std::ostream& out, std::ostream& err,
            bool* handled) {
  *handled = false;
  uint32_t ticks = kDefaultRunTicks;
  std::string save;
  for (size_t i = 0; i < arguments.size(); ++i) {
    if (arguments[i] == "--ticks" && i + 1 < arguments.size()) {
      const std::optional<uint32_t> read = readTicks(arguments[++i]);
      if (!read) return kExitUsage;
      ticks = *read;
    } else if (arguments[i] == "--save" && i + 1 < arguments.size()) {
      save = arguments[++i];
    } else {
      return kExitUsage;
    }
  }
  *handled = true;

  tvu::game::Session& session = *tvu::sessionOf(game);
  tvu_game_run(game);
  // run takes the first tick itself; the clock starts with the first call.
  uint32_t ran = session.state == tvu::game::kStopped ? 0 : 1;
  tvu_game_tick(game, 0);
  for (uint64_t step = 1; ran < ticks && tvu_game_state(game) == tvu::game::kRunning; ++step) {
    ran += static_cast<uint32_t>(tvu_game_tick(game, static_cast<double>(step) * kTickSeconds + kTickOffset));
  }

  printConsole(session, out);
  if (session.error.set) out << "error " << session.error.type << ": " << session.error.message << "\n";
  const int state = tvu_game_state(game);
  out << "state " << kStateWords[state] << " frame " << tvu_game_frame_number(game) << "\n";
  const bool failed = state == tvu::game::kFailed;
  tvu_game_stop(game);

  if (!save.empty()) {
    uint32_t length = 0;
    const uint8_t* archive = tvu_game_archive(game, &length);
    if (archive == nullptr || !tvu_write_file_atomic(save.c_str(), archive, length)) {
      err << "tavlo-project: cannot write " << save << "\n";
      return kExitFailed;
    }
  }
  return failed ? kExitGameFailed : kExitDone;
}

}  // namespace tavlo_project
