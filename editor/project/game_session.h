// tvu::game::Session: the core object behind one open project. It holds every
// file of the project in memory (the file map), writes and reads the project
// archive and answers the project-level queries the host asks before saving or
// opening. It is also an engine host: it runs the game in the editor at a fixed
// 30 ticks a second as the Engine's delegate, keeps the console, and takes the
// editor's input. Which file holds which group of operations:
//   game_session.cpp    construction, the file map and its queries
//   session_run.cpp     run, tick, advance, pause, step, reload, stop, teardown
//   session_console.cpp console lines, prints, engine logs, failures
//   session_settings.cpp settings read at a run, unchanged mechanics, live tuning
//   session_delegate.cpp the EngineDelegate operations and the built-in font
//   session_input.cpp   input state, the tick's input record, the game window
//   session_history.cpp the snapshot ring, its memory budget, the picked value
//   session_time_travel.cpp showing recorded frames, their Worlds, picking
//   session_picture.cpp the game picture, textures and sound for the host
//   session_captures.cpp screenshots, the cover picture, render effects
#pragma once

#include <cstdint>
#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/project/archive_snapshot.h"
#include "editor/project/console_records.h"
#include "editor/project/file_map.h"
#include "editor/project/game_input.h"
#include "editor/project/project_files.h"
#include "editor/project/snapshot.h"
#include "editor/project/value_history.h"
#include "editor/project/version_needs.h"
#include "editor/voice/audition.h"
#include "engine/compiled_scripts.h"
#include "engine/engine.h"
#include "engine/engine_delegate.h"
#include "engine/host_audio.h"
#include "platform/zip/zip_writer.h"

namespace tavlo_script {
class TavloScriptRuntime;
}

namespace tvu::game {

inline constexpr std::string_view kSettingsFile = "settings.tavloproj";

// Default scene size until a run reads the project settings.
inline constexpr uint32_t kDefaultSceneWidth = 320;
inline constexpr uint32_t kDefaultSceneHeight = 180;

enum RunState : uint32_t { kStopped = 0, kRunning = 1, kPaused = 2, kFailed = 3 };

// One fixed tick of the game, and the most a single `tick` call catches up.
inline constexpr double kStepSeconds = 1.0 / 30.0;
inline constexpr uint64_t kMaxStepsPerTick = 4;
// Further behind than this, the missed time is dropped instead of caught up.
inline constexpr uint64_t kDropBacklogFrom = 5;
// How often the measured rate and the game's storage are brought up to date.
inline constexpr double kFpsWindowSeconds = 1.0;
inline constexpr double kStorageFlushSeconds = 1.0;
// How long one tick's scripts may run before the game is stopped, so a loop that
// never ends stops the game and not the editor.
inline constexpr double kTickLimitSeconds = kPlayTickLimitSeconds;
// A project without "cover.png" has its cover taken at this frame of a run.
inline constexpr uint32_t kAutoCoverFrame = 90;
inline constexpr uint32_t kCaptureKindScreenshot = 1;
inline constexpr uint32_t kCaptureKindCover = 2;
// A screenshot is taken at three times the scene size, a cover at the scene size.
inline constexpr uint32_t kScreenshotScale = 3;
inline constexpr uint32_t kCoverScale = 1;
// The longest side of a saved cover picture.
inline constexpr uint32_t kCoverSide = 512;
// Pictures of past frames take generations from here up; live ones count from 1.
inline constexpr uint32_t kPastPictureGenerations = 0x80000000u;
// The rate of the sound the host pulls, in stereo frames a second.
inline constexpr uint32_t kAudioRate = 44100;

inline constexpr std::string_view kStorageFile = "storage.json";
inline constexpr std::string_view kCoverFile = "cover.png";
inline constexpr std::string_view kMainModuleName = "main";

// The host's reader of built-in resources: the full size of the named resource
// (0 when it has none), copying the bytes only when `buffer` holds them all.
using ResourceReader = uint32_t (*)(void* context, const char* name, uint8_t* buffer, uint32_t capacity);

// The 64-bit entity key of the editor's interfaces: index low, generation high; 0 is none.
inline TvEntityId entityOf(uint64_t key) {
  return TvEntityId{static_cast<uint32_t>(key), static_cast<uint32_t>(key >> 32)};
}
inline uint64_t keyOf(TvEntityId id) { return uint64_t{id.generation} << 32 | id.index; }
// The index is not 0, lies within the World's slots and holds that index and generation.
bool entityAlive(const World& world, TvEntityId id);

// One picture decoded for the game and kept for the host renderer.
struct TextureRecord {
  uint32_t id = 0;          // its index in the session's list
  uint32_t generation = 0;  // never reused, not even across runs
  uint32_t width = 0;
  uint32_t height = 0;
  std::string name;             // the asset name without ".png"
  std::vector<uint8_t> pixels;  // RGBA, rows top to bottom
};

class Session final : public EngineDelegate {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Sets, replaces or (null bytes) removes one file. Identical bytes change nothing.
  void setFile(std::string_view name, const uint8_t* bytes, uint64_t length);
  // All file names in map order; valid until the next change.
  const std::vector<std::string>& fileNames();
  // The file's bytes (empty and non-null for an empty file), or null.
  const std::vector<uint8_t>* file(std::string_view name) const;
  // A number that changes whenever the file's bytes do (0 for a missing file),
  // so readers that keep what they made of a file know when to read it again.
  uint64_t fileChange(std::string_view name) const;
  ProjectFiles& projectFiles();

  // FNV-1a 64 over every script's name and content in map order.
  uint64_t scriptsHash() const;
  bool codeChanged() const;
  uint32_t flags() const;

  // The entries of a ZIP into the file map, names prefixed; the number added.
  // A project archive (no prefix) holding a name twice adds nothing.
  uint32_t addArchive(const char* prefix, const uint8_t* bytes, uint64_t length);
  // The project archive of all files; empty when it cannot be written.
  const std::vector<uint8_t>& archive();
  // The project archive as the files are now, to write later: on any thread
  // when `copy` (the files still to pack are copied), else on this one before
  // anything changes (they are borrowed from the file map).
  std::unique_ptr<ArchiveSnapshot> archiveSnapshot(bool copy);
  // Keeps what writing the snapshot packed, for the files unchanged since it was taken.
  void keepPacked(const ArchiveSnapshot& snapshot);
  // The game package is the exporter's; the session makes none.
  const std::vector<uint8_t>& package();
  // The settings with their version stamp; null without "settings.tavloproj".
  const std::string* settingsToWrite();
  const needs::Need& projectNeeds();
  const std::string& newerTavlo();
  const std::vector<std::string>& missingPacks();
  const std::vector<std::string>& missingPackFolders();

  // Ends the engine and the programs of a run; files, console, error and state stay.
  void teardown();
  // Saves the running game's persistent storage when it changed.
  void flushStorage();

  // Preview run (session_run.cpp) ------------------------------------------------
  // Compiles the project's scripts into `out`; on failure fills both error forms.
  bool compileScripts(std::shared_ptr<tavlo_script::TavloScriptRuntime>* out, TvException* exception,
                      GameError* failure);
  // A new run; a negative `now` stands for the session's clock.
  void run(double now);
  // Steps the running game up to `now` (seconds); the number of steps taken.
  uint64_t tick(double now);
  void advance();
  void stop();
  void setPaused(bool paused);
  void step();
  void reload();
  // The tick time limit and its clock, for the running program too.
  void setTickLimit(double seconds, double (*clock)(void* user), void* user);
  void releaseAll();
  void endRun(uint8_t end);

  // Console and failures (session_console.cpp) -----------------------------------
  void addLine(uint8_t kind, std::string_view text, std::string_view module, uint32_t line, uint32_t column,
               std::string_view detail);
  // The print hook handed to the script runtime; `context` is the session.
  static void printed(void* context, std::string_view text, std::string_view module, uint32_t line);
  void collectLogs();
  void clearConsole();
  void fail();

  // Settings and live tuning (session_settings.cpp) -------------------------------
  void readSettings();
  std::set<std::string, std::less<>> unchangedMechanics() const;
  bool globalNumber(std::string_view name, double* out);
  bool setGlobal(std::string_view name, double value, bool isSwitch, std::string* errorOut);

  // Input (session_input.cpp) -----------------------------------------------------
  void key(uint32_t code, bool down);
  void text(const char* characters);
  void mouse(float x, float y, uint32_t buttonSet, bool inside);
  void wheel(float dy);
  void touch(uint32_t touchId, uint32_t phase, float x, float y);
  void gamepad(uint32_t index, const TVUGamepad* state);
  bool gamepadSeen(uint32_t index, TVUGamepadSeen* out) const;
  // The tick's input record; clears the latches and the per-tick sums.
  TvInputData inputs();
  bool windowInput(const TVUEvent& event, float x, float y, float width, float height);
  void setWindowed(bool on);

  // Snapshot history (session_history.cpp) ----------------------------------------
  // Records the engine's current frame into its slot; `advance` calls it after every tick.
  void record();
  // Reads the budget and drops the oldest frames until the history fits; the
  // newest frame always stays.
  void trimHistory();
  // Forgets the oldest kept frame; with `release` its slot's memory is freed too.
  void dropOldest(bool release);
  void clearHistory();
  uint64_t historyBudget() const;
  // Chooses the script value the inspector follows (empty: none).
  void pickValue(std::string_view name);
  // The frame of the picked value's previous (< 0) or next (> 0) change, or -1.
  int64_t valueChangeFrom(int32_t direction) const;
  bool showValueChange(int32_t direction);

  // Time travel and picking (session_time_travel.cpp) --------------------------------
  // Shows a recorded frame (pausing a running game), or live for -1 or the current frame.
  void showFrame(int64_t n);
  // The kept frame range, 0 and 0 when nothing is recorded.
  void history(uint32_t* first, uint32_t* last) const;
  // The slot holding frame n while it is kept, else null.
  const Snapshot* slotOf(uint32_t n) const;
  const World* worldAt(uint32_t n) const;
  // The World of the frame shown now (live: the last tick's snapshot); null when not recorded.
  const World* shownWorld() const;
  const TvDrawnFrame* drawnAt(uint32_t n) const;
  uint64_t frameBytes(uint32_t n) const;
  void pick(uint64_t key);
  // The entity at a scene point of the shown frame (topmost sprite, else a tile
  // grid's cell), or 0; remembers the point.
  uint64_t pickAt(float x, float y);
  bool pickPoint(float* x, float* y) const;
  bool gridCellAt(uint64_t key, float x, float y, int32_t* row, int32_t* column);
  // The entity's four screen corners in the shown frame as x, y pairs.
  bool entityQuad(uint64_t key, float* corners);
  std::string internedName(uint32_t id);
  std::string textureName(uint32_t id) const;
  uint32_t entityCount() const;

  // Game picture and sound (session_picture.cpp) -------------------------------------
  // A recorded frame's picture, owned by the caller; the frame's pointers point
  // into its own lists.
  struct Picture {
    TVUGameFrame frame{};
    std::vector<TVUGameQuad> quads;
    std::vector<TVUGameBatch> batches;
  };
  // The picture of the frame shown now, rebuilt only when `generation` moved;
  // null without an engine. Valid until the next call that rebuilds it.
  const TVUGameFrame* gameFrame();
  const TVUGameTexture* texture(uint32_t id);
  bool pictureAt(uint32_t frameNumber, Picture* out);
  // Audio thread: `frames` interleaved stereo frames at 44100 Hz. Touches only the
  // transport, the atomic flags and mirrors and the audition voice; no lock, no allocation.
  void audioPull(float* out, uint32_t frames);

  // Captures and render effects (session_captures.cpp) -------------------------------
  // The wanted capture's id (0 without an engine or request) and its scale.
  uint32_t captureWanted(uint32_t* scale) const;
  void takeScreenshot();
  // The host's rendering of capture `id`: rows of RGBA bytes, `stride` bytes apart (at least 4 x width).
  void captureDone(uint32_t id, const uint8_t* rgba, uint32_t width, uint32_t height, uint32_t stride);
  // "cover.png" from 0xRRGGBBAA pixels, scaled down to fit 512 x 512; whether it was written.
  bool setCoverPixels(const uint32_t* pixels, uint32_t width, uint32_t height);
  bool setCover(const uint8_t* png, uint64_t length);
  TvRenderFX liveRenderFX() const;
  void setLiveRenderFX(const TvRenderFX& fx);
  TvRenderFX projectRenderFX() const;
  void saveRenderFXAsDefault(const TvRenderFX& fx);

  // EngineDelegate (session_delegate.cpp) -----------------------------------------
  TvEngineConfig getConfig() override;
  bool hasAsset(std::string_view name) override;
  const std::uint8_t* readAsset(std::string_view name, std::size_t* length) override;
  void closeAsset(const std::uint8_t* bytes) override;
  TvTextureInfo getTexture(std::string_view name) override;
  TvTextureInfo getTextureWithHandle(std::uint32_t handle) override;
  TvTextureInfo createWhiteTexture() override;
  std::string loadStorage() override;
  void saveStorage(std::string_view text) override;
  void netConnect(TvNet&, std::string_view, TvNetTransport) override {}
  void netHost(TvNet&, std::uint16_t, TvNetTransport) override {}
  void netSend(const std::uint8_t*, std::size_t, std::uint32_t) override {}
  void netBroadcast(const std::uint8_t*, std::size_t) override {}
  void netDisconnect() override {}
  void netStop() override {}
  // The built-in default font; each pair may be null and is then skipped.
  static void defaultFont(const uint8_t** json, uint32_t* jsonSize, const uint8_t** png, uint32_t* pngSize);

  // Identity and files
  uint32_t id;
  FileMap files;
  uint32_t filesGeneration = 1;
  std::map<std::string, uint64_t, std::less<>> fileChanges;  // beside `files`: each file's last change number
  uint64_t fileChangeCounter = 0;                             // the last change number handed out
  std::vector<std::string> fileNameList;
  uint32_t fileNameListGeneration = 0;
  std::vector<uint8_t> output;  // the last archive made
  std::string stampedSettings;
  std::string newerNeed;
  needs::Need needsCache;
  uint32_t needsGeneration = 0;
  std::vector<std::string> missingPackIds;
  std::vector<std::string> missingPackFolders_;
  std::string settingsText;  // "settings.tavloproj" as read at the last run
  std::unique_ptr<ProjectFiles> projectFiles_;
  std::string filesCallText;  // the last text the files calls handed out
  ResourceReader resourceReader = nullptr;
  void* resourceContext = nullptr;

  // Runner
  // The compiled program's runtime, which keeps the program alive; absent before a
  // run and after a failed compile.
  std::shared_ptr<tavlo_script::TavloScriptRuntime> program;
  std::unique_ptr<Engine> engine;  // absent before the first run and after teardown
  // Programs replaced by `reload`: the engine may still hold texts of theirs.
  std::vector<std::shared_ptr<tavlo_script::TavloScriptRuntime>> retiredPrograms;
  uint32_t state = kStopped;
  // A session of its own for a tool's run: never counted as the person's run,
  // never writing the automatic cover, and not held while Tavlo is in the background.
  uint8_t headless = 0;
  // 0 for a project folder, whose files are only its visible top-level ones: side
  // files such as ".credits.json" last only until the project closes.
  uint8_t keepsSideFiles = 1;
  uint32_t sceneWidth = kDefaultSceneWidth;
  uint32_t sceneHeight = kDefaultSceneHeight;
  TvRenderFX renderEffects{};
  uint64_t scriptsHashAtRun = 0;
  uint32_t frame = 0;           // the last finished tick
  uint32_t generation = 1;      // anything a game view shows
  uint32_t runCounter = 0;
  uint8_t clockStarted = 0;
  double clockBase = 0;
  uint64_t stepsDone = 0;
  double clock = 0;             // the time last passed to `tick`
  // The tick time limit in seconds (0: none) and the clock it is read on (null:
  // the steady clock); a run or reload hands them to its program.
  double tickLimit = kTickLimitSeconds;
  double (*tickClock)(void* user) = nullptr;
  void* tickClockUser = nullptr;

  // Snapshot history (session_history.cpp)
  std::vector<Snapshot> snapshots;  // kHistoryFrames slots, made once
  uint8_t hasHistory = 0;
  uint32_t historyFirst = 0;  // oldest kept frame; the kept frames are consecutive
  uint32_t historyLast = 0;   // newest kept frame
  uint64_t drawnBytes = 0;    // capacity bytes of every kept drawn record
  uint64_t snapshotBytes = 0; // the kept slots' bytes together
  uint64_t historyBudgetInForce = 0;  // the budget last read
  ValueHistory valueHistory;
  // Where the budget is read from: the preference, unless a test or tool says otherwise.
  uint64_t (*budgetReader)() = nullptr;

  // Picture (session_picture.cpp)
  TVUGameFrame picture{};
  std::vector<TVUGameQuad> pictureQuads;
  std::vector<TVUGameBatch> pictureBatches;
  uint32_t pictureGeneration = 0;  // the generation `picture` was built at; 0 rebuilds
  uint8_t effectsSeen = 1;         // the previewEffects preference at the last frame()
  TVUGameTexture textureOut{};
  sound::Audition audition;

  // Picking
  std::string pickedValue;
  int32_t shownFrame = -1;      // -1: live
  uint64_t pickedEntity = 0;
  float pickPointX = 0;
  float pickPointY = 0;
  uint8_t pickPointSet = 0;

  // Textures (session_delegate.cpp): record 0 is the 1 x 1 white texture
  std::vector<TextureRecord> textures;
  std::unordered_map<std::string, uint32_t> textureIds;  // asset name to texture id
  uint32_t textureCounter = 0;  // the last generation handed out

  // Input (session_input.cpp)
  uint8_t keyDown[kTvKeySlots] = {};
  uint8_t keyLatch[kTvKeySlots] = {};  // went down since the last tick
  std::string typed;                   // text typed since the last tick
  float pointerX = 0, pointerY = 0;    // scene pixels
  float wheelSum = 0;                  // wheel movement since the last tick
  uint32_t buttons = 0;                // bit 0 left, 1 right, 2 middle
  uint32_t buttonLatch = 0;            // bits that went down since the last tick
  uint8_t pointerInside = 0;
  std::vector<GameTouch> touches;
  uint8_t touchScreen = 0;
  GamePad pads[kGamepadCount];
  uint8_t windowed = 0;  // the game runs in its own window
  uint32_t windowButtons = 0;
  uint8_t windowPointerDown = 0;
  TvInputData lastInput{};  // the record of the last tick

  // Sound: the blocks the engine mixes into and the transport the audio thread reads
  HostAudio audio;
  std::atomic<uint8_t> muted{0};
  std::atomic<uint8_t> audioOn{0};  // 0 while stopped, paused or failed

  // Derived game files
  std::map<std::string, std::vector<std::string>, std::less<>> bankFiles;  // bank name to its sounds' files
  // A bank's sound given a new name shows as its file leaving one name for
  // another ("sfx/sound 1.wav" to "sfx/zap.wav"); the newest such moves, for
  // the window's tabs to follow, and how many there have been in all.
  struct DerivedRename {
    std::string name;
    std::string newName;
  };
  std::vector<DerivedRename> derivedRenames;
  uint64_t derivedRenameCount = 0;
  std::set<std::string, std::less<>> archiveFolderFiles;  // names with "/" read from a project archive
  // The entries the last project archive (read without a prefix) left out, each
  // with why: the names leading outside the project first, then in archive order
  // the entries too large or damaged to read and those past what a project may hold.
  struct LeftEntry {
    std::string name;
    std::string why;
  };
  std::vector<LeftEntry> archiveLeftOut;
  // The pack files the library placed in this game, so that unlinking a pack
  // takes exactly those away and never a file the person made.
  std::set<std::string, std::less<>> placedPackFiles;

  // Console
  std::deque<ConsoleRun> consoleRuns;  // oldest first
  uint32_t consoleGeneration = 1;
  GameError error;  // the error that ended the last run

  // Assets handed to the engine and not yet given back
  std::vector<uint8_t*> openAssets;

  // Captures
  uint32_t captureId = 0;  // the pending capture; 0 when none
  uint32_t captureScale = 1;
  uint32_t captureKind = 0;
  uint32_t captureCounter = 0;
  uint32_t autoCoverFrame = 0;  // 0: no automatic cover wanted
  uint32_t storageSaves = 0;    // project files the session wrote for the game
  std::vector<uint8_t> screenshotPng;
  std::vector<uint32_t> screenshotPixels;  // 0xRRGGBBAA
  uint32_t screenshotWidth = 0;
  uint32_t screenshotHeight = 0;
  uint32_t screenshotCount = 0;

  // Storage and rates
  double lastStorageFlush = -1;
  float fps = 0;
  double fpsWindowStart = -1;
  uint32_t fpsFrames = 0;

 private:
  // Each entry's packed bytes, kept until its file changes, so a save after a
  // small edit deflates only what changed; those of the archive the project
  // was read from are kept as it held them. Settings are packed from their
  // stamped text, which is kept beside them. Shared with snapshots being written.
  struct PackedFile {
    std::shared_ptr<const tavlo_zip::PackedEntry> entry;
    uint64_t change = 0;  // the file's change number the entry was packed from
  };
  std::map<std::string, PackedFile, std::less<>> packedFiles_;
  std::string packedSettingsText_;
  std::vector<uint8_t> package_;

  // Takes a kept slot's bytes off both counters and marks it unused.
  void forgetSlot(Snapshot& slot);
  void setBank(std::string_view bank, const uint8_t* bytes, uint64_t length);
  void noteChange(std::string_view name);
  void forgetChange(std::string_view name);
  void computeMissingPacks();
};

// Whether the project archive holds this file.
bool isArchived(const Session& session, std::string_view name);

}  // namespace tvu::game
