// Ticking the Engine headless.
#include "tools/tavlo-run/run_loop.h"

#include <algorithm>
#include <string>

#include "engine/current_engine_scope.h"

namespace tavlo_run {
namespace {

// Drives one Engine from start to stop under a fixed number of ticks. Each tick takes one input
// record, updates and renders, writes the frame line and the sound block, and only then reports
// log lines and checks for an error, so the tick that fails is still in the outputs. The engine's
// own calls run inside a TvCurrentEngineScope.
void reportLog(std::uint32_t tick, const World& world, std::ostream& diagnostics) {
  for (const TvLogLine& line : world.logLines()) {
    if (line.level != kTvLogWarning && line.level != kTvLogError) continue;
    diagnostics << "tick " << tick << (line.level == kTvLogWarning ? ": warning: " : ": error: ") << line.message
                << "\n";
  }
}

}  // namespace

std::string describeError(std::uint32_t tick, const TvException& error) {
  std::string text = "error at tick " + std::to_string(tick) + ": " + error.type + ": " + error.message + "\n";
  // A negative count lists no frames, and one above kTvExceptionMaxFrames is cut to it.
  const int frames = std::clamp(error.frameCount, 0, kTvExceptionMaxFrames);
  for (int i = 0; i < frames; ++i) {
    const TvExceptionFrame& frame = error.frames[i];
    text += std::string("  in ") + frame.function + " (" + frame.file + ", line " + std::to_string(frame.line) + ")\n";
  }
  if (error.hasLocation) {
    text += std::string("  ") + error.file + " line " + std::to_string(error.line) + ", column " +
            std::to_string(error.column) + ": " + error.sourceLine + "\n";
  }
  return text;
}

// The returned function refers to `engine`, so it must not outlive it. It asks for the runtime on
// each call, so one set later is still found; id 0 gives empty text.
ScriptTextResolver runtimeTextResolver(const Engine& engine) {
  return [&engine](std::uint64_t id) -> std::string {
    ScriptRuntime* runtime = engine.scriptRuntime();
    if (id == 0 || !runtime) return {};
    const char* text = runtime->resolveString(id);
    return text ? std::string(text) : std::string();
  };
}

int runTicks(Engine& engine, InputPlayer& input, std::uint32_t ticks, const TickOutputs& outputs,
             const ScriptTextResolver& resolve, std::ostream& diagnostics) {
  int exitCode = kExitCompleted;
  {
    TvCurrentEngineScope current(&engine);
    engine.start();
  }
  // One buffer serves every tick, so a block has to be written out before the next update.
  std::vector<float> block(kAudioBlockSamples);
  for (std::uint32_t tick = 0; tick < ticks; ++tick) {
    const TvInputData record = input.next();
    TvCurrentEngineScope current(&engine);
    engine.update(record, block.data());
    const TvRenderFrame frame = engine.render();
    if (outputs.frames) {
      *outputs.frames << frameJsonLine(tick, engine.frame, frame, engine.world.logLines(), resolve) << '\n';
    }
    if (outputs.audio) {
      outputs.audio->write(reinterpret_cast<const char*>(block.data()),
                           static_cast<std::streamsize>(block.size() * sizeof(float)));
    }
    reportLog(tick, engine.world, diagnostics);
    if (engine.hasError) {
      diagnostics << describeError(tick, engine.error);
      // Both kinds of error arrive through hasError; hasCompileError alone picks the status.
      exitCode = engine.hasCompileError ? kExitCompileError : kExitScriptError;
      break;
    }
    // An output that can no longer be written ends the run; putting it in place says why.
    if ((outputs.frames && !*outputs.frames) || (outputs.audio && !*outputs.audio)) {
      exitCode = kExitBadRun;
      break;
    }
  }
  // Every way out of the loop comes through here, and stop needs a scope of its own because the
  // tick's has ended.
  TvCurrentEngineScope current(&engine);
  engine.stop();
  // With 0 ticks the loop never sees a compile error, so it is picked up here; a status already
  // set by a failure is kept.
  if (exitCode == kExitCompleted && engine.hasCompileError) exitCode = kExitCompileError;
  return exitCode;
}

}  // namespace tavlo_run
