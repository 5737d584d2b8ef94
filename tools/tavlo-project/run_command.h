// tavlo-project's "run" command: the project's game run in a game session as
// the editor's preview runs it, at simulated times one tick apart, with its
// console, history, error and state printed, its storage kept and its picture
// written.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <span>
#include <string>

#include "editor/capi/tvu.h"

namespace tavlo_project {

// Exit status of a run whose game failed.
inline constexpr int kExitGameFailed = 1;
// Ticks a run takes when --ticks is not given; the first tick counts.
inline constexpr uint32_t kDefaultRunTicks = 30;

// A tick whose scripts run longer than this fails the game; 0 for no limit.
inline constexpr double kDefaultTickLimitSeconds = 10;

// A run asks for at most this many ticks.
inline constexpr uint32_t kMaxRunTicks = 1'000'000;

// Scales a --picture is drawn at.
inline constexpr uint32_t kMinPictureScale = 1;
inline constexpr uint32_t kMaxPictureScale = 4;

// The options of a run, from the arguments after the project.
struct RunOptions {
  uint32_t ticks = kDefaultRunTicks;
  std::string save;
  std::string picture;
  uint32_t scale = kMinPictureScale;
  std::optional<uint32_t> show;
  double tickLimit = kDefaultTickLimitSeconds;
};

// The arguments after the project ([--ticks N] [--save OUT.tavlo] [--picture
// OUT.png] [--scale N] [--show F] [--tick-limit S]) as options; none, after
// naming the wrong one and the usage on `err`, when they do not fit.
std::optional<RunOptions> readRunOptions(std::span<const std::string> arguments, std::ostream& err);

// Runs the opened game. --show F shows recorded frame F; --picture writes the
// picture shown as an RGB PNG at the scene size times the scale.
int runGame(TVUGame* game, const RunOptions& options, std::ostream& out, std::ostream& err);

// The opened game run as the editor's preview runs it: the run takes the first tick,
// then the session is ticked at simulated times 1/30 s apart until `ticks` ticks ran
// or the game stopped running.
void runTicks(TVUGame* game, uint32_t ticks);
// The decimal number `text` when it lies within least..most.
std::optional<uint32_t> readCount(const std::string& text, uint32_t least, uint32_t most);

}  // namespace tavlo_project
