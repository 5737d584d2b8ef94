// The preview console as the panes and the assistant read it: the runs of the
// game with their lines, and the error that ended a run, from which the preview
// pane draws its error card.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::game {

// A session keeps the newest runs and, in each, the newest lines.
inline constexpr uint32_t kMaxConsoleRuns = 5;
inline constexpr uint32_t kMaxConsoleLines = 2000;

struct ConsoleLine {
  enum Kind : uint8_t { kPrint = 0, kWarning = 1, kProblem = 2 };

  uint8_t kind = kPrint;
  uint32_t firstFrame = 0;  // the frame of the first occurrence
  uint32_t lastFrame = 0;   // and of the last one merged into the line
  uint32_t count = 1;       // occurrences merged into the line
  std::string text;
  std::string module;       // without ".py"; empty when not known
  uint32_t line = 0;        // 0 when not known
  uint32_t column = 0;
  std::string detail;       // problems: where the error happened, in words
};

struct ConsoleRun {
  enum End : uint8_t { kRunning = 0, kStopped = 1, kFailed = 2, kRestarted = 3 };

  uint32_t number = 0;   // 1 for the session's first run
  double wallStart = 0;  // wall-clock seconds when the run began
  double start = 0;      // the session clock when the run began
  double endTime = 0;    // the session clock when it ended; 0 while running
  uint8_t end = kRunning;
  uint32_t problems = 0;
  std::vector<ConsoleLine> lines;  // oldest first
};

struct GameError {
  uint8_t set = 0;  // 1 while an error is held
  std::string type;     // "SyntaxError" for compile errors, else the runtime's name
  std::string message;
  std::string module;   // where the error is reported
  std::string function;
  uint32_t line = 0;
  uint32_t column = 0;
  uint32_t frame = 0;   // the session's frame when the run failed
  std::vector<std::string> stack;  // "function (module:line)", innermost first
  // Set when the error happened inside an unchanged mechanic and is reported at
  // the project's own code that called it: the mechanic module and its line.
  std::string caller;
  uint32_t callerLine = 0;
};

inline constexpr std::string_view kSyntaxErrorType = "SyntaxError";

}  // namespace tvu::game
