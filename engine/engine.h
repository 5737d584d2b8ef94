// The game loop of one running game. The host makes one Engine per run with itself as
// delegate, hands it a script runtime, calls start, then update once per fixed tick of
// 1/30 s, and stop at the end; the Engine owns the World and reaches the platform only
// through the delegate and the scripts only through the runtime.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/audio_format.h"
#include "engine/drawn_frame.h"
#include "engine/engine_delegate.h"
#include "engine/engine_fonts.h"
#include "engine/engine_records.h"
#include "engine/input_record.h"
#include "engine/music_assets.h"
#include "engine/music_decoder.h"
#include "engine/net.h"
#include "engine/peak_limiter.h"
#include "engine/render_records.h"
#include "engine/render_resources.h"
#include "engine/script_runtime.h"
#include "engine/soundfont_synth.h"
#include "engine/sprite_metadata.h"
#include "engine/wav_data.h"
#include "engine/world.h"

// Stereo frames of sound mixed every tick (44100 Hz at 30 ticks a second).
inline constexpr std::uint32_t kTvAudioFramesPerTick = kAudioBlockFrames;
inline constexpr std::uint32_t kTvAudioChannels = kAudioChannels;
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
  // One tick. With a non-null audioOut, 1470 stereo frames are mixed into it, peak-limited.
  void update(const TvInputData& input, float* audioOut);
  // Ends the networking session, saves the storage when the scripts changed it and shuts
  // the runtime down. Runs once: later calls (the destructor's included) do nothing
  // until the next start.
  void stop();
  // Writes the storage through the delegate when the scripts changed it since it was
  // last written: hosts whose game may end without stop (a browser tab) call it as they go.
  void saveStorageIfChanged();
  // After the host swapped in a recompiled runtime: the runtime reloads and the pending
  // error is cleared; frame, the World and the compile error stay.
  void reload();

  // Clears `frames` stereo frames of `out` and mixes into them every sounding sound,
  // then every playing music that has a decoder; the tick then limits the block's peaks.
  void renderAudio(float* out, std::uint32_t frames);
  // The sound named by the id's text plus ".wav", loaded and converted to 44100 Hz on
  // first use; cached even when missing or unreadable (it then has no samples).
  const WavData* getSound(std::uint64_t nameId);

  // Completes the host's input record with the edges against the previous tick's and
  // keeps it as this tick's `input`.
  void setInputs(const TvInputData& next);

  // The current engine's runtime's answers; zeros and "" without either.
  static TvStackFrame currentStackFrame();
  static const char* resolvePythonString(std::uint64_t id);

  // Music (engine_music.cpp) ---------------------------------------------------
  // Adds a host's music kind after those added before it, all tried before the
  // engine's own table. False (nothing added) for a kind number below
  // kTvFirstHostMusicKind or already added, no extension, or no factory.
  bool addMusicKind(TvHostMusicKind kind);
  // The music file for a name id, looked for once: the first extension that exists,
  // the host's kinds first.
  TvMusicInfo* getMusic(std::uint64_t nameId);
  TvMusicDecoder* getMusicDecoder(TvEntityId entity);
  const TvMusicDecoder* getMusicDecoder(TvEntityId entity) const;
  // Makes the entity's decoder for the file, replacing any it had. A file that cannot
  // play gives all zeros and a line saying why, on stdout and in the World's log.
  TvMusicData createMusicDecoder(TvEntityId entity, TvMusicInfo* info);
  // Makes `decoder` the entity's, destroying any it had; the tick drops it when the
  // entity goes.
  void setMusicDecoder(TvEntityId entity, std::unique_ptr<TvMusicDecoder> decoder);
  void destroyMusicDecoder(TvEntityId entity);
  // The entities that have a decoder now.
  std::size_t musicDecoderCount() const { return musicDecoders.size(); }
  // Drops the decoders of entities no longer alive, however they were destroyed.
  void dropDeadMusicDecoders();
  // The added kind with this number, or null.
  const TvHostMusicKind* hostMusicKind(std::uint8_t kind) const;
  // The project's General MIDI font, loaded on first need; null without one.
  TvSoundFontSynth* getMidiSoundFont();
  // A new synthesizer over the project's font for one program (128: drums), or null.
  std::unique_ptr<TvSoundFontSynth> getInstrumentSoundFont(int program);

  // The picture's sidecar metadata and size, read once per texture: `name` is the
  // picture's file name, whose sidecar is the name before its extension + ".meta.json".
  TvSpriteMetadata& getSpriteMetadata(std::uint32_t texture, std::string_view name);
  // The metadata already read for this texture, or null; reads nothing.
  const TvSpriteMetadata* cachedSpriteMetadata(std::uint32_t texture) const;

  // Durations of the parts of the last tick and of the last render, in microseconds.
  std::int64_t animationUs = 0, scriptUs = 0, physicsUs = 0, collisionUs = 0;
  std::int64_t resourceUs = 0, audioUs = 0, updateUs = 0, renderUs = 0;

  World world;
  EngineDelegate* delegate;
  TvInputData input{};      // this tick's completed input record
  TvRenderFX renderFX;
  bool hasError = false;
  TvException error{};
  bool hasCompileError = false;  // written by the host before start
  TvException compileError{};
  std::uint32_t frame = 0;  // handed to the scripts with every frame
  TvNet net;  // the networking front; stop ends its session

  // Drawing (engine_render.cpp, engine_draw.cpp) ----------------------------------
  // The draw list of the current World, from the resources the last tick built. The
  // arrays it points to stay valid until the next render or the Engine's end.
  TvRenderFrame render();
  // The draw natives' quads and lines, kept until the next tick.
  void drawImmediate(const TvQuad& quad);
  void drawImmediateLine(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a);
  // The quad renderSprite draws for this sprite under m.
  static TvQuad spriteQuad(const TvSpriteData& sprite, const TvTextureInfo& texture, const TvMatrix4& m);
  // The local rectangle (x0, y0) to (x1, y1) under m, untextured and white.
  static TvQuad outlineQuad(float x0, float y0, float x1, float y1, const TvMatrix4& m);
  TvMatrix4 mainCameraProjectionMatrix(const World& source, TvVector2i screen) const;
  TvMatrix4 mainCameraViewMatrix(const World& source) const;
  // The layer and transform resources of `source` (tick step 12, and snapshots).
  void buildResources(const World& source);

  // Snapshots and picking (engine_snapshot.cpp) -------------------------------------
  // Every call here but drawnThisFrame and pickRect first rebuilds the layer and
  // transform resources from the World it is given; they then describe that World
  // until the next tick rebuilds them from the Engine's own.
  // Records the immediate quads of the current tick.
  void drawnThisFrame(TvDrawnFrame& out) const;
  // The draw list of `source` with the recorded quads (none when null); the flash and
  // the post effects are the Engine's own, and renderUs is left as it is.
  TvRenderFrame renderSnapshot(const World& source, const TvDrawnFrame* drawn);
  // The screen quad of slot `index`: its sprite's quad, else the white bounding box of
  // its shape, else zeros.
  TvQuad entityQuadInSnapshot(const World& source, std::uint32_t index);
  // The sprites whose drawn quad holds the screen point, bottom first, top last.
  std::vector<TvEntityId> pick(const World& source, TvVector2 point, TvVector2i screen);
  // The sprites whose screen box meets [origin, origin + size], over the current resources.
  std::vector<TvEntityId> pickRect(const World& source, TvVector2 origin, TvVector2 size, TvVector2i screen) const;
  // Entity space to screen pixels; the identity for an index beyond the slots.
  TvMatrix4 entityScreenMatrix(const World& source, TvEntityId id, TvVector2i screen);
  TvMatrix4 mainCameraOverlayProjectionMatrix(const World& source, TvVector2i screen);

  // Fonts (engine_fonts.cpp) --------------------------------------------------------
  // Never null: a font whose files are missing has texture 0 and stays cached.
  const TvFont& getFont(std::uint64_t nameId);
  // Forgets a font so its next use reads its files again.
  void invalidateFont(std::string_view name);

  // The quads scripts queued this tick, for hosts and tests that look at them.
  const std::vector<TvQuad>& queuedQuads() const { return immediateQuads; }

 private:
  // The engine's own tests look at the caches and the draw list in the making.
  friend struct EngineInternals;

  // Drawing steps of render and renderSnapshot, and the batch they fill.
  void startFrame();
  void renderWorld(const World& source);
  void renderImmediate();
  void pushImmediate(const TvQuad* added, std::size_t count);
  void flushBatch();
  TvRenderFrame endFrame(const TvMatrix4& view, const TvMatrix4& projection);
  void renderGridMap(const TvGridMapData& map, const TvTextureInfo& texture, const TvMatrix4& m);
  void renderSprite(const TvSpriteData* sprite, const TvTextureInfo& texture, const TvMatrix4& m);
  void renderText(const TvTextData& text, std::string_view string, const TvMatrix4& m);
  void renderMesh(const TvMeshData& mesh, const TvMatrix4& m);
  void renderShape(const TvShapeData& shape, const TvMatrix4& m);
  void renderShapeLineQuad(float x1, float y1, float x2, float y2, float width, float r, float g, float b, float a,
                           const TvMatrix4& m);

  // Per run: music kinds, files and the MIDI font; the white texture; the tick's
  // drawing and limiter; fonts and sprite metadata by id.
  std::vector<TvHostMusicKind> hostMusicKinds;
  std::unordered_map<std::uint64_t, TvMusicInfo> musicData;
  std::unique_ptr<TvSoundFontSynth> midiSoundFont;
  // The decoder playing on each music entity; dropped with its entity at the end of a tick.
  std::unordered_map<TvEntityId, std::unique_ptr<TvMusicDecoder>, TvEntityIdHash> musicDecoders;
  std::uint32_t fps = kTvTicksPerSecond;  // ticks per second
  TvTextureInfo whiteTexture;
  std::vector<TvQuad> immediateQuads;  // quads scripts queue during the tick
  bool scriptsRan = false;  // the runtime has been asked to run at least one frame
  TvPeakLimiter peakLimiter;  // holds each tick's mixed block inside full scale
  void _buildEntityLayerRes(const World& source);
  void _buildEntityTransformRes(const World& source);
  std::vector<TvQuad> snapshotQuads;  // a recorded frame's compact quads, expanded

  TvTextureInfo batchTexture;        // texture of the batch being collected
  std::vector<TvQuad> quads;         // this frame's quads
  std::vector<TvRenderBatch> batches;
  std::uint32_t batchFirst = 0;      // first quad of the open batch
  std::uint32_t batchCount = 0;      // quads in the open batch
  EntityLayerRes layerRes;
  EntityTransformRes transformRes;
  std::unordered_map<std::uint64_t, TvFont> fonts;
  TvSpriteMetadataMap spriteMetadata;  // by texture handle, also for pictures without a sidecar

  // Switches the open batch to this texture, flushing it when the handle differs.
  const TvTextureInfo& useBatchTexture(std::uint32_t handle);
  void runScripts();
  bool bodiesMove();
  void runCollisionHooks(GridMapCollisions& collisions);
  void takeRuntimeError();

  ScriptRuntime* runtime_ = nullptr;  // not owned
  std::unordered_map<std::uint64_t, WavData> sounds_;  // by name id
  // The tick's hits, emptied every tick: a crowd's tens of thousands of hits would
  // otherwise take fresh memory, and page faults, every tick.
  GridMapCollisions collisions_;
  bool stopped_ = false;
};

// The engine whose code runs now: start sets it, hosts set it around every call that
// runs engine or script code, and an Engine's destructor clears it.
extern Engine* tv_current_engine;
