// The Engine's lifecycle and the order of one tick.
#include "engine/engine.h"

#include "engine/camera_shake.h"
#include "engine/monotonic_clock.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

Engine* tv_current_engine = nullptr;

namespace {

std::int64_t nowUs() { return tvNowUs(); }

// The context is the runtime pointer that setScriptRuntime stored beside this function, so the
// cast back is valid only for that pairing.
std::uint64_t resolveThroughRuntime(void* context, std::string_view name) {
  return static_cast<ScriptRuntime*>(context)->componentKey(name);
}

}  // namespace

Engine::Engine(EngineDelegate* delegate) : delegate(delegate) {}

Engine::~Engine() {
  // Stopping here still calls the delegate and the runtime, so both must outlive an Engine that
  // was not stopped earlier.
  stop();
  // Whichever engine it named: no code may reach an engine through it any more.
  tv_current_engine = nullptr;
}

void Engine::setScriptRuntime(ScriptRuntime* runtime) {
  runtime_ = runtime;
  world.componentKeyResolver = runtime ? TvComponentKeyResolver{resolveThroughRuntime, runtime}
                                       : TvComponentKeyResolver{};
}

void Engine::start() {
  std::puts("Engine::start");
  std::fflush(stdout);
  stopped_ = false;
  // Set before boot so that the lookups going through the current engine already reach this one
  // while the runtime boots.
  tv_current_engine = this;
  if (runtime_) runtime_->boot(*this);
  whiteTexture = delegate->createWhiteTexture();
  immediateQuads.reserve(kTvImmediateQuadReserve);
  // Saved values are parsed after boot, so code that boot runs does not see them yet.
  const std::string saved = delegate->loadStorage();
  if (!saved.empty()) parse_storage_json(saved, world.storage);
}

void Engine::update(const TvInputData& next, float* audioOut) {
  // Zeroing first makes a skipped stage, such as audio with a null audioOut, read 0 instead of the
  // previous tick's time.
  animationUs = scriptUs = physicsUs = collisionUs = resourceUs = audioUs = updateUs = renderUs = 0;
  const std::int64_t tickStart = nowUs();

  net.clearFrameEvents();
  immediateQuads.clear();
  setInputs(next);
  world.nearInvalidate();

  for (auto& [id, camera] : world.cameras) {
    // The counters are tested before being decremented because they are unsigned and would wrap at
    // 0. With 1 frame left, the counter drops to 0 and the seed still advances once.
    if (camera.shakeFramesLeft != 0) {
      --camera.shakeFramesLeft;
      camera.shakeSeed = tvNextShakeState(camera.shakeSeed);
    }
    if (camera.flashFramesLeft != 0) --camera.flashFramesLeft;
  }

  // The step comes from fps and not from the clock: at 60 it is about 0.0167 s however long the
  // tick really took.
  const float dt = static_cast<float>(1.0 / fps);
  std::int64_t t = nowUs();
  world.updateTweens(dt);
  world.updateAnimations(dt);
  world.updateSpriteAnims(dt, spriteMetadata);
  animationUs = nowUs() - t;

  // Copied now because runScripts sets scriptsRan, which would hide that this is the first run.
  const bool scriptsRanBefore = scriptsRan;
  t = nowUs();
  runScripts();
  scriptUs = nowUs() - t;

  // Cleared even when bodies stay still, or the hooks below would run again for the previous
  // tick's hits.
  collisions_.tileHits.clear();
  collisions_.bodyHits.clear();
  t = nowUs();
  // The first tick that runs scripts moves bodies without asking the pause gate.
  if (!scriptsRanBefore || bodiesMove()) {
    world.processBodies(&collisions_);
  }
  physicsUs = nowUs() - t;

  t = nowUs();
  runCollisionHooks(collisions_);
  collisionUs = nowUs() - t;

  if (runtime_) runtime_->endFrame();
  dropDeadMusicDecoders();

  t = nowUs();
  // Built after scripts, physics and hooks so that the resources reflect what those did to the
  // world in this tick.
  buildResources(world);
  resourceUs = nowUs() - t;

  if (audioOut) {
    t = nowUs();
    renderAudio(audioOut, kTvAudioFramesPerTick);
    tvLimitPeaks(peakLimiter, audioOut, kTvAudioFramesPerTick);
    audioUs = nowUs() - t;
  }
  updateUs = nowUs() - tickStart;
}

void Engine::runScripts() {
  if (!delegate) return;
  const TvEngineConfig config = delegate->getConfig();
  world.clearLog();
  if (runtime_) {
    // The first run keeps the starting frame number and later runs advance it: starting from 0,
    // three runs pass 0, 1 and 2.
    if (scriptsRan) ++frame;
    if (!runtime_->runFrame(config.mainModule, frame)) takeRuntimeError();
    scriptsRan = true;
  } else if (hasCompileError && !hasError) {
    // Copied once while no error is set. After reload() clears hasError, the next tick without a
    // runtime reports the compile error again.
    error = compileError;
    hasError = true;
  }
}

bool Engine::bodiesMove() {
  if (!runtime_) return true;
  // Preset so that a failing call that leaves it untouched lets bodies move.
  bool move = true;
  if (!runtime_->bodiesMove(&move)) takeRuntimeError();
  return move;
}

void Engine::runCollisionHooks(GridMapCollisions& collisions) {
  if (!runtime_ || (collisions.tileHits.empty() && collisions.bodyHits.empty())) return;
  if (!runtime_->runCollisions(collisions)) takeRuntimeError();
}

void Engine::takeRuntimeError() {
  // Overwrites any earlier error, so when several runtime calls fail in a tick the last one
  // remains.
  std::memcpy(&error, &runtime_->exception(), sizeof(TvException));
  hasError = true;
}

void Engine::stop() {
  if (stopped_) return;
  // Set before the work so that a nested or repeated call returns at once. Storage is saved before
  // the runtime shuts down.
  stopped_ = true;
  tvStopEngineNet(*this);
  saveStorageIfChanged();
  if (runtime_) runtime_->shutdown();
}

void Engine::saveStorageIfChanged() {
  // A storage the scripts emptied is written too, so a cleared save never comes back.
  if (world.storageDirty) {
    world.storageDirty = 0;
    delegate->saveStorage(write_storage_json(world.storage));
  }
}

void Engine::reload() {
  if (runtime_) runtime_->reload();
  std::memset(&error, 0, sizeof error);
  hasError = false;
}

TvStackFrame Engine::currentStackFrame() {
  // Goes through the current engine, not a particular instance, so the result depends on which
  // engine is current at the call.
  if (!tv_current_engine || !tv_current_engine->runtime_) return {};
  return tv_current_engine->runtime_->currentStackFrame();
}

const char* Engine::resolvePythonString(std::uint64_t id) {
  if (!tv_current_engine || !tv_current_engine->runtime_) return "";
  const char* text = tv_current_engine->runtime_->resolveString(id);
  return text ? text : "";
}
