// The preview run: compiling the project's scripts, starting a run, stepping the
// engine at a fixed 30 ticks a second from the editor's frame clock, and the
// pause, step, reload and stop controls; and the end of a run's engine.
#include <cmath>
#include <cstring>

#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "editor/code/sentences/diagnostic_sentences.h"
#include "editor/prefs/prefs.h"
#include "editor/project/game_session.h"
#include "editor/project/project_services.h"
#include "engine/current_engine_scope.h"
#include "script/binding/script_program.h"

namespace tvu::game {
namespace {

L10nLiteral reloadedText = l10nLiteral("Reloaded");

}  // namespace

// The order matters: storage is saved while the World still exists, and the engine goes before the
// programs because it was given a bare pointer to the runtime that program owns. With no engine it
// still clears programs and asset blocks, so run() can call it from any state.
void Session::teardown() {
  audioOn.exchange(0);
  if (engine) {
    flushStorage();
    {
      TvCurrentEngineScope scope(engine.get());
      engine->stop();
      engine.reset();
    }
  }
  program.reset();
  retiredPrograms.clear();
  // These blocks are owned here as raw arrays, so each needs delete[] before the list is emptied.
  for (uint8_t* block : openAssets) delete[] block;
  openAssets.clear();
}

// Costs nothing unless a script changed storage since the last save, so tick(), setPaused(),
// stop() and teardown() can all call it freely.
void Session::flushStorage() {
  if (!engine || !engine->world.storageDirty) return;
  engine->world.storageDirty = 0;
  saveStorage(write_storage_json(engine->world.storage));
}

// On success only out is set, and warnings go to the console. On failure out keeps its value and
// both error records are filled: run() hands them to the engine and the session, while reload()
// prints the failure and keeps the old program.
bool Session::compileScripts(std::shared_ptr<tavlo_script::TavloScriptRuntime>* out, TvException* exception,
                             GameError* failure) {
  // The compile seam every engine host shares, and its one error record.
  CompiledScripts compiled = tavlo_script::compile_hosted(scriptSourcesOf(files), settingsText);
  if (compiled.runtime) {
    *out = std::static_pointer_cast<tavlo_script::TavloScriptRuntime>(std::move(compiled.runtime));
    for (const std::string& warning : compiled.warnings) addLine(ConsoleLine::kWarning, warning, {}, 0, 0, {});
    return true;
  }
  *exception = compiled.error;
  *failure = GameError{};
  failure->set = 1;
  failure->type = kSyntaxErrorType;
  // The person reads the code view's sentence for the error, not the front end's words.
  failure->message = code::diagnostic_sentence_of_message(compiled.error.message, false);
  failure->module = scriptModuleName(compiled.error.file);
  failure->line = static_cast<uint32_t>(compiled.error.line);
  failure->column = static_cast<uint32_t>(compiled.error.column);
  return false;
}

// Starts over from any state. Settings must be read before compiling, because compileScripts()
// passes settingsText along, and the first tick is taken here instead of waiting for the clock.
void Session::run(double now) {
  if (state != kStopped && !consoleRuns.empty() && consoleRuns.back().end == ConsoleRun::kRunning) {
    // Must come before the new run is pushed, since endRun() closes the last run in the list.
    endRun(ConsoleRun::kRestarted);
  }
  teardown();
  readSettings();
  error = GameError{};
  frame = 0;
  shownFrame = -1;
  pickedEntity = 0;
  pickPointSet = 0;
  clockStarted = 0;
  stepsDone = 0;
  lastInput = TvInputData{};
  releaseAll();
  captureId = 0;
  captureScale = 1;
  captureKind = 0;
  // Zero means no automatic cover: a headless session never takes one, nor does a project that
  // already has a cover file.
  autoCoverFrame = !headless && file(kCoverFile) == nullptr ? kAutoCoverFrame : 0;
  fps = 0;
  fpsWindowStart = -1;
  fpsFrames = 0;
  lastStorageFlush = -1;
  // Keeps the first texture record and drops the rest.
  textures.resize(1);
  textureIds.clear();
  clearHistory();

  ConsoleRun begun;
  begun.number = ++runCounter;
  begun.wallStart = hostWallClock();
  // A negative time means the caller has none, so the last time tick() saw stands in.
  begun.start = now >= 0 ? now : clock;
  consoleRuns.push_back(std::move(begun));
  while (consoleRuns.size() > kMaxConsoleRuns) consoleRuns.pop_front();
  ++consoleGeneration;

  engine = std::make_unique<Engine>(this);
  TvCurrentEngineScope scope(engine.get());
  scriptsHashAtRun = scriptsHash();
  TvException compileFailure{};
  if (compileScripts(&program, &compileFailure, &error)) {
    program->output = &Session::printed;
    program->output_user = this;
    program->set_tick_limit(tickLimit, tickClock, tickClockUser);
    engine->setScriptRuntime(program.get());
    if (!headless) projectServices().recordRun();
  } else {
    // The engine still starts after a failed compile, carrying the error and no script runtime.
    engine->compileError = compileFailure;
    engine->hasCompileError = true;
  }
  engine->renderFX = renderEffects;
  engine->start();
  // Set before advance(), which may call fail(); setting the state afterwards would overwrite what
  // a failure leaves.
  state = kRunning;
  audioOn.exchange(1);
  ++generation;
  advance();
}

// Turns the host's time into whole steps and returns how many were taken. The first call after a
// start, resume or hold only sets the base time.
uint64_t Session::tick(double now) {
  // A time that is no time at all takes no step and keeps the clock.
  if (!std::isfinite(now)) return 0;
  clock = now;
  // A budget the person changed applies at once, also while stopped or paused.
  if (historyBudget() != historyBudgetInForce) trimHistory();
  if (state != kRunning || !engine) return 0;
  if (!headless && prefs::holdGame()) {
    // Forgetting the clock means the time spent on hold is not caught up afterwards.
    clockStarted = 0;
    return 0;
  }
  // A clock that went backwards starts a new base, otherwise the difference below would be
  // negative.
  if (!clockStarted || clockBase > now) {
    clockStarted = 1;
    clockBase = now;
    stepsDone = 0;
    return 0;
  }
  // Counted from the base instead of added up call by call, so rounding does not build up. At 30
  // ticks a second, 0.11 seconds after the base gives floor(3.3) = 3 due; with 1 done, 2 are
  // behind.
  const uint64_t due = static_cast<uint64_t>(std::floor((now - clockBase) / kStepSeconds));
  if (due <= stepsDone) return 0;
  const uint64_t behind = due - stepsDone;
  uint64_t taken = 0;
  // Catching up is capped per call, and it ends early if a step takes the session out of the
  // running state.
  while (taken < std::min(behind, kMaxStepsPerTick) && state == kRunning) {
    advance();
    ++taken;
  }

  if (fpsWindowStart < 0) {
    fpsWindowStart = now;
    fpsFrames = 0;
  }
  fpsFrames += static_cast<uint32_t>(taken);
  if (now - fpsWindowStart >= kFpsWindowSeconds) {
    // Divides by the time that really passed, since a window usually ends a little after its
    // nominal length.
    fps = static_cast<float>(fpsFrames / (now - fpsWindowStart));
    fpsWindowStart = now;
    fpsFrames = 0;
  }

  // The first pass, or a clock that went backwards, only starts the interval; saving waits until a
  // full one has passed.
  if (lastStorageFlush < 0 || lastStorageFlush > now) {
    lastStorageFlush = now;
  } else if (now - lastStorageFlush >= kStorageFlushSeconds) {
    lastStorageFlush = now;
    flushStorage();
  }

  // A large backlog is dropped by moving the base to now. In the other branch stepsDone still
  // becomes due, so steps beyond the cap are skipped, not made up later.
  if (behind >= kDropBacklogFrom) {
    clockBase = now;
    stepsDone = 0;
  } else {
    stepsDone = due;
  }
  return taken;
}

// Takes one tick whatever the state is, so callers check the state first: tick() needs a running
// game, step() a paused one.
void Session::advance() {
  if (!engine) return;
  TvCurrentEngineScope scope(engine.get());
  const TvInputData input = inputs();
  // With 13 blocks waiting the writer hands out a scratch block it never
  // announces, so a tick never writes a block the audio thread is reading.
  engine->update(input, audio.nextBlock());
  audio.publish();
  lastInput = input;
  frame = engine->frame;
  record();
  collectLogs();
  ++generation;

  // Waits while another capture is pending. Comparing with >= lets a later frame serve when the
  // exact one was missed.
  if (autoCoverFrame != 0 && frame >= autoCoverFrame && captureId == 0) {
    autoCoverFrame = 0;
    captureId = ++captureCounter;
    captureScale = 1;
    captureKind = kCaptureKindCover;
  }
  // Comes last, so the failing tick has already been through record() and collectLogs().
  if (engine->hasError) fail();
}

// Leaves the engine in place, so gameFrame() can still draw the last frame; teardown() frees it at
// the next run.
void Session::stop() {
  if (state == kStopped) return;
  if (state != kFailed) endRun(ConsoleRun::kStopped);
  flushStorage();
  audioOn.exchange(0);
  state = kStopped;
  shownFrame = -1;
  releaseAll();
  ++generation;
}

// A call that does not fit the state, such as pausing a stopped game, does nothing.
void Session::setPaused(bool paused) {
  if (paused && state == kRunning) {
    flushStorage();
    state = kPaused;
    audioOn.exchange(0);
    releaseAll();
    ++generation;
  } else if (!paused && state == kPaused) {
    state = kRunning;
    shownFrame = -1;
    // The clock starts again at the next tick, so the pause is not caught up.
    clockStarted = 0;
    // A fresh window keeps the paused time out of the measured rate.
    fpsWindowStart = -1;
    audioOn.exchange(1);
    ++generation;
  }
}

// Goes back from a recorded frame to the live one first. The sound stays off, because pausing
// cleared audioOn.
void Session::step() {
  if (state != kPaused || !engine) return;
  shownFrame = -1;
  advance();
}

// Compiles before touching the engine, so a script with an error leaves the old program running.
// On success the old runtime shuts down before the new one is attached and booted.
void Session::reload() {
  if (!engine || (state != kRunning && state != kPaused)) return;
  TvCurrentEngineScope scope(engine.get());
  scriptsHashAtRun = scriptsHash();
  std::shared_ptr<tavlo_script::TavloScriptRuntime> fresh;
  TvException exception{};
  GameError failure;
  if (!compileScripts(&fresh, &exception, &failure)) {
    addLine(ConsoleLine::kProblem, failure.message, failure.module, failure.line, failure.column, {});
  } else {
    if (ScriptRuntime* old = engine->scriptRuntime()) old->shutdown();
    fresh->output = &Session::printed;
    fresh->output_user = this;
    fresh->set_tick_limit(tickLimit, tickClock, tickClockUser);
    engine->setScriptRuntime(fresh.get());
    fresh->boot(*engine);
    engine->reload();
    // The old program is kept until teardown() instead of being destroyed here, so it outlives the
    // engine that ran it.
    if (program) retiredPrograms.push_back(std::move(program));
    program = std::move(fresh);
    addLine(ConsoleLine::kPrint, reloadedText.text(), {}, 0, 0, {});
  }
  ++generation;
}

// The values are remembered as well as applied, so programs made later by run() or reload() get
// the same limit.
void Session::setTickLimit(double seconds, double (*clock)(void* user), void* user) {
  tickLimit = seconds;
  tickClock = clock;
  tickClockUser = user;
  if (program) program->set_tick_limit(tickLimit, tickClock, tickClockUser);
}

void Session::releaseAll() {
  std::memset(keyDown, 0, sizeof keyDown);
  buttons = 0;
  // Touches are marked as ended, not removed from the list here.
  for (GameTouch& held : touches) held.ended = 1;
  for (GamePad& pad : pads) std::memset(pad.padLatch, 0, sizeof pad.padLatch);
}

// Closes a run once: a later call finds it no longer running and leaves its first reason and end
// time alone.
void Session::endRun(uint8_t end) {
  if (consoleRuns.empty() || consoleRuns.back().end != ConsoleRun::kRunning) return;
  consoleRuns.back().end = end;
  consoleRuns.back().endTime = clock;
  ++consoleGeneration;
}

}  // namespace tvu::game
