// Running a project's game headless through the game family, and printing its
// console in one line per console line.
#include "tools/tavlo-project/run_command.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <optional>

#include "editor/project/game_handle.h"
#include "engine/settings_search.h"
#include "platform/files/write_failure.h"
#include "shells/linux/host/linked_pack_files.h"
#include "shells/linux/render/png_file.h"
#include "shells/linux/render/host_capture.h"
#include "tools/tavlo-project/project_tool.h"

namespace tavlo_project {
namespace {

// Runs an opened game for a set number of ticks on simulated time, then reports what its session
// recorded and, when asked, writes a picture and the project archive. readRunOptions turns the
// arguments into RunOptions; runGame prepares the session, lets runTicks drive it, and reads
// console, error, history and state from that same session afterwards. The order in runGame
// matters: linked packs and the tick limit come before the first tick, the final state and the
// picture are taken before the game is stopped, and the archive is taken after.
constexpr double kTickSeconds = tvu::game::kStepSeconds;
// Ticks are asked for half a tick past each step's start, so that no step
// falls on the clock's rounding edge.
constexpr double kTickOffset = kTickSeconds / 2;

// Indexed by a console line's kind.
constexpr const char* kKindWords[] = {"print", "warning", "problem"};
// Indexed directly by what tvu_game_state returns, so the words must stay in the order of the
// state values, and a new state needs its word here.
constexpr const char* kStateWords[] = {"stopped", "running", "paused", "failed"};

// The picture shown now, captured as the host captures it and written as a PNG.
bool writePicture(TVUGame* game, const std::string& path, uint32_t scale, std::ostream& err) {
  const TVUGameFrame* picture = tvu_game_frame(game);
  if (picture == nullptr) {
    err << "tavlo-project: the game has no picture\n";
    return false;
  }
  tavlo_render::GameFrameCapture capture;
  std::string message;
  // The frame refers to its textures by id; the callback looks them up in the same game while the
  // capture draws.
  if (!tavlo_render::captureGameFrame(*picture, scale, [game](uint32_t id) { return tvu_game_texture(game, id); },
                                     &capture, &message)) {
    err << "tavlo-project: " << message << "\n";
    return false;
  }
  // Cleared first, so that a failure that sets no errno is not explained by one left over from an
  // earlier call.
  errno = 0;
  if (!tavlo_render::png::write(capture.rgba, static_cast<int>(capture.width), static_cast<int>(capture.height),
                                path)) {
    err << "tavlo-project: " << tavlo_files::cannotWriteText(path, errno) << "\n";
    return false;
  }
  return true;
}

// A file of the opened project as text; empty when it has none.
std::string_view projectText(TVUGame* game, const char* name) {
  uint32_t length = 0;
  const uint8_t* bytes = tvu_game_file(game, name, &length);
  // The view points at the bytes the game handed out and copies nothing, so it must be used before
  // the game's files change.
  return bytes ? std::string_view(reinterpret_cast<const char*>(bytes), length) : std::string_view();
}

void printConsole(const tvu::game::Session& session, std::ostream& out) {
  if (session.consoleRuns.empty()) return;
  for (const tvu::game::ConsoleLine& line : session.consoleRuns.back().lines) {
    // A kind outside the table is printed as "print" instead of reading past its end.
    out << kKindWords[line.kind < std::size(kKindWords) ? line.kind : 0] << " " << line.firstFrame;
    if (line.count > 1) out << "-" << line.lastFrame << " x" << line.count;
    out << " ";
    if (!line.module.empty()) out << line.module << ":" << line.line << ": ";
    out << line.text << "\n";
    if (!line.detail.empty()) out << "  " << line.detail << "\n";
  }
}

}  // namespace

// from_chars takes no sign or leading space for an unsigned number, and the end check refuses
// anything left over, so "", "-1", "x" and "5a" all give none. "99999999999" does not fit 32 bits
// and fails through the error code, not by wrapping round into the range.
std::optional<uint32_t> readCount(const std::string& text, uint32_t least, uint32_t most) {
  uint32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < least || value > most) {
    return std::nullopt;
  }
  return value;
}

// from_chars also reads "inf" and "nan", which is why the value must be tested for being finite.
// "0.5" and "2e1" give 0.5 and 20; 0 is accepted, since it stands for no limit.
std::optional<double> readSeconds(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value < 0) {
    return std::nullopt;
  }
  return value;
}

void runTicks(TVUGame* game, uint32_t ticks) {
  const tvu::game::Session& session = *tvu::sessionOf(game);
  tvu_game_run(game);
  // run takes the first tick itself; the clock starts with the first call.
  uint32_t ran = session.state == tvu::game::kStopped ? 0 : 1;
  tvu_game_tick(game, 0);
  // With steps of 1/30 s the calls ask for 0.05 s, 0.083 s and so on, each in the middle of a
  // step. What counts is the number of ticks a call reports, not the number of calls, and a game
  // that fails or otherwise stops running ends the loop early.
  for (uint64_t step = 1; ran < ticks && tvu_game_state(game) == tvu::game::kRunning; ++step) {
    ran += static_cast<uint32_t>(tvu_game_tick(game, static_cast<double>(step) * kTickSeconds + kTickOffset));
  }
}

// Arguments are read as pairs of option and value. The word after an option is its value whatever
// it looks like, and an option given twice keeps the later value.
std::optional<RunOptions> readRunOptions(std::span<const std::string> arguments, std::ostream& err) {
  RunOptions options;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& option = arguments[i];
    // Tested before the value is looked for, so a lone "--fast" is called unknown, not short of a
    // value. The last branch below takes whatever is left as --save, so a name added here needs
    // its own branch too.
    const bool known = option == "--ticks" || option == "--scale" || option == "--show" || option == "--picture" ||
                       option == "--tick-limit" || option == "--save";
    if (!known) {
      usageError("unknown option '" + option + "'", err);
      return std::nullopt;
    }
    if (i + 1 == arguments.size()) {
      usageError(option + " needs a value", err);
      return std::nullopt;
    }
    const std::string& value = arguments[++i];
    auto wrongValue = [&](const std::string& wanted) {
      usageError(option + " needs " + wanted + ", not '" + value + "'", err);
      return std::nullopt;
    };
    if (option == "--ticks") {
      const std::optional<uint32_t> read = readCount(value, 1, kMaxRunTicks);
      if (!read) return wrongValue("a whole number from 1 to " + std::to_string(kMaxRunTicks));
      options.ticks = *read;
    } else if (option == "--scale") {
      const std::optional<uint32_t> read = readCount(value, kMinPictureScale, kMaxPictureScale);
      if (!read) {
        return wrongValue("a whole number from " + std::to_string(kMinPictureScale) + " to " +
                          std::to_string(kMaxPictureScale));
      }
      options.scale = *read;
    } else if (option == "--show") {
      options.show = readCount(value, 0, kMaxRunTicks);
      if (!options.show) return wrongValue("a frame number from 0 to " + std::to_string(kMaxRunTicks));
    } else if (option == "--picture") {
      options.picture = value;
    } else if (option == "--tick-limit") {
      const std::optional<double> read = readSeconds(value);
      if (!read) return wrongValue("a number of seconds, 0 or more");
      options.tickLimit = *read;
    } else {
      options.save = value;
    }
  }
  return options;
}

int runGame(TVUGame* game, const RunOptions& options, std::ostream& out, std::ostream& err) {
  const uint32_t ticks = options.ticks;
  const std::string& save = options.save;
  const std::string& picturePath = options.picture;
  const uint32_t scale = options.scale;
  const std::optional<uint32_t>& show = options.show;
  const double tickLimit = options.tickLimit;
  if (isPythonRuntimeGame(projectText(game, "settings.tavloproj"), projectText(game, "main.py"))) {
    err << "tavlo-project: " << kPythonGameRefusal << "\n";
    return kExitPythonGame;
  }

  // The editor places a linked pack's files when it opens a game; a run from the
  // command line must find them too.
  tavlo_host::placeLinkedPacks(game);
  tvu::game::Session& session = *tvu::sessionOf(game);
  // Set before runTicks, because starting the run already takes the first tick.
  session.setTickLimit(tickLimit, nullptr, nullptr);
  runTicks(game, ticks);

  printConsole(session, out);
  if (session.error.set) out << "error " << session.error.type << ": " << session.error.message << "\n";
  // Both ends are inclusive: 0..29 is 30 frames. hasHistory is needed because 0..0 alone would
  // count as one frame even when nothing was recorded.
  uint32_t first = 0;
  uint32_t last = 0;
  tvu_game_history(game, &first, &last);
  out << "history " << first << ".." << last << ", " << (session.hasHistory ? last - first + 1 : 0) << " frames, "
      << session.snapshotBytes + session.valueHistory.totalBytes << " bytes\n";
  // Read before another frame is shown and the game is stopped, so the printed state and the exit
  // status tell how the run itself ended.
  const int state = tvu_game_state(game);
  out << "state " << kStateWords[state] << " frame " << tvu_game_frame_number(game) << "\n";
  const bool failed = state == tvu::game::kFailed;

  if (show) {
    // Whether the frame was there is learned by asking which one is shown now: after 5 ticks the
    // history holds 0..4, and asking for 9 fails.
    tvu_game_show_frame(game, static_cast<int>(*show));
    if (tvu_game_shown_frame(game) != static_cast<int>(*show)) {
      err << "tavlo-project: frame " << *show << " is not in the history\n";
      tvu_game_stop(game);
      return kExitFailed;
    }
  }
  if (!picturePath.empty() && !writePicture(game, picturePath, scale, err)) {
    tvu_game_stop(game);
    return kExitFailed;
  }
  tvu_game_stop(game);

  if (!save.empty()) {
    uint32_t length = 0;
    const uint8_t* archive = tvu_game_archive(game, &length);
    // Cleared after the archive is asked for, so neither a missing archive nor a failed write is
    // reported with an older error.
    errno = 0;
    if (archive == nullptr || !tvu_write_file_atomic(save.c_str(), archive, length)) {
      err << "tavlo-project: " << tavlo_files::cannotWriteText(save, errno) << "\n";
      return kExitFailed;
    }
  }
  // A failed game comes this far too, with its picture and archive written; a failed write has
  // returned its own status before this.
  return failed ? kExitGameFailed : kExitDone;
}

}  // namespace tavlo_project
