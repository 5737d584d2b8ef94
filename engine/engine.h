// The game loop of one running game. The host makes one Engine per run with itself as
// delegate, hands it a script runtime, calls start, then update once per fixed tick of
// 1/30 s, and stop at the end; the Engine owns the World and reaches the platform only
// through the delegate and the scripts only through the runtime.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine_delegate.h"
#include "engine/engine_records.h"
#include "engine/input_record.h"
#include "engine/render_records.h"
#include "engine/script_runtime.h"
#include "engine/sprite_metadata.h"
#include "engine/world.h"

// Stereo frames of sound mixed every tick (44100 Hz at 30 ticks a second).
inline constexpr std::uint32_t kTvAudioFramesPerTick = 1470;
inline constexpr std::uint32_t kTvAudioChannels = 2;
inline constexpr std::uint32_t kTvTicksPerSecond = 30;
// Room reserved for the quads scripts draw during one tick.
inline constexpr std::size_t kTvImmediateQuadReserve = 2048;

class Engine {
 public:
  // The delegate must outlive the Engine.
  explicit Engine(EngineDelegate* delegate);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // Stores the runtime (null allowed) and lets the World resolve component keys through
  // it. Boots nothing and shuts nothing down.
  void setScriptRuntime(ScriptRuntime* runtime);
  ScriptRuntime* scriptRuntime() const { return runtime_; }

  // Makes this the current engine, boots the runtime, makes the white texture and
  // loads the saved storage.
  void start();
  // One tick. With a non-null audioOut, 1470 stereo frames are mixed into it.
  void update(const TvInputData& input, float* audioOut);
  // Saves the storage when the scripts changed it and shuts the runtime down. Runs once:
  // later calls (the destructor's included) do nothing until the next start.
  void stop();
  // After the host swapped in a recompiled runtime: the runtime reloads and the pending
  // error is cleared; frame, the World and the compile error stay.
  void reload();

  // Copies the host's input record and keeps it as this tick's `input`.
  void setInputs(const TvInputData& next);

  // The current engine's runtime's answers; zeros and "" without either.
  static TvStackFrame currentStackFrame();
  static const char* resolvePythonString(std::uint64_t id);

  // The picture's sidecar metadata and size, read once per texture: `name` is the
  // picture's file name, whose sidecar is the name before its extension + ".meta.json".
  TvSpriteMetadata& getSpriteMetadata(std::uint32_t texture, std::string_view name);

  // Durations of the parts of the last tick and of the last render, in microseconds.
  std::int64_t animationUs = 0, scriptUs = 0, physicsUs = 0, collisionUs = 0;
  std::int64_t resourceUs = 0, audioUs = 0, updateUs = 0, renderUs = 0;

  World world;
  EngineDelegate* delegate;
  TvTextureInfo whiteTexture;
  std::vector<TvQuad> immediateQuads;  // quads scripts queue during the tick
  bool scriptsRan = false;  // the runtime has been asked to run at least one frame
  TvInputData input{};      // this tick's completed input record
  TvRenderFX renderFX;
  bool hasError = false;
  TvException error{};
  bool hasCompileError = false;  // written by the host before start
  TvException compileError{};
  std::uint32_t frame = 0;  // handed to the scripts with every frame
  std::uint32_t fps = kTvTicksPerSecond;
  TvSpriteMetadataMap spriteMetadata;  // by texture handle, also for pictures without a sidecar

 private:
  void runScripts();
  bool bodiesMove();
  void runCollisionHooks(GridMapCollisions& collisions);
  void takeRuntimeError();

  ScriptRuntime* runtime_ = nullptr;  // not owned
  bool stopped_ = false;
};

// The engine whose code runs now: start sets it, hosts set it around every call that
// runs engine or script code, and an Engine's destructor clears it.
extern Engine* tv_current_engine;
