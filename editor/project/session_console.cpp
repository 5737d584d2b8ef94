// The preview console: lines grouped by run and merged when a message repeats
// from one frame to the next, the game's prints and the engine's warnings, and
// the failure that turns an engine error into the failed state and the error card.
#include <algorithm>
#include <array>
#include <cstring>

#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "editor/project/game_session.h"
#include "editor/project/session_words.h"
#include "engine/current_engine_scope.h"
#include "script/binding/script_program.h"

namespace tvu::game {
namespace {

// Prints, engine log entries and failures all end in addLine, which works on the newest run and
// can merge only into that run's last line. printed and collectLogs supply no column or detail;
// fail supplies both. fail works in a fixed order: it fills error from the engine's record, builds
// the stack, may move the reported place to an outer frame, and only then adds the problem line
// and ends the run. Changes to the console advance consoleGeneration, while a failure also
// advances generation.
constexpr uint32_t kDetailBytes = 256;
constexpr std::string_view kModuleBody = "<module>";

// The view borrows the field's storage and runs to its terminator, so the field must be non-null
// and must outlive the view.
std::string_view textOf(const char* field) { return field; }

// The column of call frame `index` in the runtime's last traceback; 0 without one.
uint32_t tracebackColumn(tavlo_script::ScriptProgram* program, size_t index) {
  if (program == nullptr) return 0;
  const std::vector<tavlo_script::TraceFrame>& frames = program->runtime().last_error.frames;
  return index < frames.size() ? frames[index].column : 0;
}

std::string detailWords(std::string_view function, const std::string* caller) {
  static L10nLiteral byCaller = l10nLiteral("in {function}(), called by {caller}()");
  static L10nLiteral byLoop = l10nLiteral("in {function}(), called by the game loop");
  // A string_view need not end in a zero byte, and the format argument takes a C string.
  const std::string functionText(function);
  std::array<char, kDetailBytes> out{};
  if (caller != nullptr) {
    const L10nArg arguments[] = {{"function", 0, functionText.c_str(), 0}, {"caller", 0, caller->c_str(), 0}};
    l10nFormat(out.data(), kDetailBytes, byCaller.text(), arguments, 2);
  } else {
    const L10nArg arguments[] = {{"function", 0, functionText.c_str(), 0}};
    l10nFormat(out.data(), kDetailBytes, byLoop.text(), arguments, 1);
  }
  return out.data();
}

}  // namespace

void Session::addLine(uint8_t kind, std::string_view text, std::string_view module, uint32_t line, uint32_t column,
                      std::string_view detail) {
  // A line that arrives before any run gets one already marked stopped, so clearConsole drops it
  // instead of keeping it as the running one.
  if (consoleRuns.empty()) {
    ConsoleRun begun;
    begun.number = ++runCounter;
    begun.wallStart = hostWallClock();
    begun.end = ConsoleRun::kStopped;
    consoleRuns.push_back(std::move(begun));
  }
  ConsoleRun& newest = consoleRuns.back();
  // A problem is counted and skips the merge below, so each failure keeps its own line.
  if (kind == ConsoleLine::kProblem) {
    ++newest.problems;
  } else if (!newest.lines.empty()) {
    ConsoleLine& last = newest.lines.back();
    // The same text in frames 10, 11 and 12 stays one line whose lastFrame ends at 12. A second
    // copy within frame 12 fails the test, since 12 is not 12 + 1, and starts a new line. Column
    // and detail are not compared.
    if (last.kind == kind && last.text == text && last.module == module && last.line == line &&
        frame == last.lastFrame + 1) {
      ++last.count;
      last.lastFrame = frame;
      ++consoleGeneration;
      return;
    }
  }
  // Dropping the oldest line leaves newest.problems alone, so that number can exceed the problem
  // lines still listed.
  if (newest.lines.size() >= kMaxConsoleLines) newest.lines.erase(newest.lines.begin());
  ConsoleLine added;
  added.kind = kind;
  added.firstFrame = added.lastFrame = frame;
  added.text = text;
  added.module = module;
  added.line = line;
  added.column = column;
  added.detail = detail;
  newest.lines.push_back(std::move(added));
  ++consoleGeneration;
}

void Session::printed(void* context, std::string_view text, std::string_view module, uint32_t line) {
  Session& session = *static_cast<Session*>(context);
  // A print inside a tick is stamped with the frame being computed.
  if (session.engine) session.frame = session.engine->frame;
  session.addLine(ConsoleLine::kPrint, text, scriptModuleName(module), line, 0, {});
}

void Session::collectLogs() {
  if (!engine) return;
  // Engine::resolvePythonString takes no engine argument, so this engine is made the current one
  // before the loop calls it.
  TvCurrentEngineScope scope(engine.get());
  for (const TvLogLine& entry : engine->world.logLines()) {
    const std::string_view module = scriptModuleName(Engine::resolvePythonString(entry.file));
    // Lines below the warning level keep their message as written; the rest are reworded by
    // warningWords. Both are stamped with the session's frame, which must be up to date before
    // this call.
    if (entry.level < kTvLogWarning) {
      addLine(ConsoleLine::kPrint, entry.message, module, entry.line, 0, {});
    } else {
      addLine(ConsoleLine::kWarning, warningWords(entry.message), module, entry.line, 0, {});
    }
  }
}

void Session::clearConsole() {
  // A running run keeps its number and start time, so later lines still land in it. It is moved
  // out first because clearing the list would destroy it.
  if (!consoleRuns.empty() && consoleRuns.back().end == ConsoleRun::kRunning) {
    ConsoleRun kept = std::move(consoleRuns.back());
    kept.lines.clear();
    kept.problems = 0;
    consoleRuns.clear();
    consoleRuns.push_back(std::move(kept));
  } else {
    consoleRuns.clear();
  }
  ++consoleGeneration;
}

// The engine must exist: its error record is read without a check.
void Session::fail() {
  flushStorage();
  // A syntax error already stored in error keeps its type, message and place; the engine's record
  // then adds only stack entries.
  const bool compileFailure = error.set && error.type == kSyntaxErrorType;
  const TvException& record = engine->error;
  // The count bounds every index into record.frames below.
  const int frameCount = std::clamp(record.frameCount, 0, kTvExceptionMaxFrames);
  if (!compileFailure) {
    error = GameError{};
    error.set = 1;
    error.type = textOf(record.type);
    error.message = textOf(record.message);
    if (frameCount > 0) {
      error.module = textOf(record.frames[0].file);
      error.function = textOf(record.frames[0].function);
      // A negative line becomes 0 before the cast, which would otherwise turn -1 into 4294967295.
      error.line = static_cast<uint32_t>(std::max(record.frames[0].line, 0));
      error.column = tracebackColumn(program.get(), 0);
    }
    // The record's own location replaces the line and column of frame 0, but the module and
    // function stay those of the frame.
    if (record.hasLocation) {
      error.line = static_cast<uint32_t>(std::max(record.line, 0));
      error.column = static_cast<uint32_t>(std::max(record.column, 0));
    }
    if (error.module.empty() && error.line != 0) error.module = kMainModuleName;
  }
  // Set after the branch above, where assigning a fresh GameError would have wiped it.
  error.frame = frame;
  for (int i = 0; i < frameCount; ++i) {
    const TvExceptionFrame& call = record.frames[i];
    // A compile error's frame names its file; every other frame its module.
    const std::string_view module = call.file[0] != '\0' ? scriptModuleName(textOf(call.file)) : kMainModuleName;
    error.stack.push_back(std::string(textOf(call.function)) + " (" + std::string(module) + ":" +
                          std::to_string(call.line) + ")");
  }

  // An error inside an unchanged library mechanic is the project's own code's to
  // answer for: it is reported at the first frame outside the mechanics.
  int callerFrame = 1;
  // callerFrame is the frame that called the reported one: 1 while the error stays at frame 0.
  if (frameCount >= 2 && !compileFailure) {
    const std::set<std::string, std::less<>> mechanics = unchangedMechanics();
    if (mechanics.contains(textOf(record.frames[0].file))) {
      // With frames 0 and 1 in mechanics and frame 2 outside, the error moves to frame 2, caller
      // and callerLine keep the place in frame 0, and callerFrame becomes 3. If every frame is in
      // a mechanic, the error stays at frame 0.
      for (int i = 1; i < frameCount; ++i) {
        if (mechanics.contains(textOf(record.frames[i].file))) continue;
        error.caller = textOf(record.frames[0].file);
        error.callerLine = static_cast<uint32_t>(std::max(record.frames[0].line, 0));
        error.module = textOf(record.frames[i].file);
        error.function = textOf(record.frames[i].function);
        error.line = static_cast<uint32_t>(std::max(record.frames[i].line, 0));
        error.column = tracebackColumn(program.get(), static_cast<size_t>(i));
        callerFrame = i + 1;
        break;
      }
    }
  }

  std::string detail;
  if (!error.function.empty() && error.function != kModuleBody) {
    // With three frames and the error at frame 0, frame 1 is named as the caller; with a single
    // frame, the game loop is.
    const bool called = callerFrame < frameCount;
    const std::string callerName = called ? std::string(textOf(record.frames[callerFrame].function)) : std::string();
    detail = detailWords(error.function, called ? &callerName : nullptr);
  }
  addLine(ConsoleLine::kProblem, error.message, error.module, error.line, error.column, detail);
  endRun(ConsoleRun::kFailed);
  state = kFailed;
  audioOn.exchange(0);
  releaseAll();
  ++generation;
}

}  // namespace tvu::game
