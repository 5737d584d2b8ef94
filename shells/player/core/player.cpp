// Loading a game package, running its ticks and reporting its errors.
#include "shells/player/core/player.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "engine/current_engine_scope.h"
#include "formats/default_font.h"
#include "engine/net.h"
#include "engine/utf8_cut.h"
#include "formats/project_limits.h"
#include "platform/files/atomic_file.h"
#include "platform/files/bounded_read.h"
#include "shells/player/core/player_files.h"
#include "shells/player/synth/synth_music_kind.h"

namespace {

// Loads one game package and runs it as the Engine's delegate. loadGame() fills the package, the
// archive, the file list and the settings in that order, then makes the textures and the Engine
// and attaches a script runtime before starting it. From then on the host calls updateFrame() for
// each tick, and the Engine calls back for assets, textures and storage. Trouble travels by two
// routes: fail() keeps the reason the program must end, while script and compile errors sit in the
// Engine until updateFrame() reports them. A missing archive entry can take both.
constexpr std::string_view kMainModule = "main";
// The kind a game's error names when the package lacks an entry it asked for, as Python names a missing file.
constexpr std::string_view kMissingEntryErrorType = "FileNotFoundError";

std::string text(std::string_view view) { return std::string(view); }

}  // namespace

Player::Player(std::string baseDirectory, TextureUploader& uploader, ScriptCompiler compile,
               PythonRuntimeMaker makePython)
    : baseDirectory_(std::move(baseDirectory)),
      uploader_(uploader),
      compile_(std::move(compile)),
      makePython_(std::move(makePython)) {}

Player::~Player() {
  // Ending the Engine stops it, which saves the storage through this delegate and
  // shuts the scripts down, so it goes before the program, the textures and the package.
  if (engine_) {
    // The enclosing block ends this scope before reset() below destroys the Engine it was given.
    TvCurrentEngineScope current(engine_.get());
    engine_->stop();
  }
  engine_.reset();
  scripts_.reset();
  textures_.reset();
}

// Each early return leaves engine_ null, which updateFrame(), keepSaves() and finish() check
// before they do anything. A script that does not compile is no failure here: it is left in the
// Engine as a compile error and the result is still true.
bool Player::loadGame(std::string_view path) {
  const std::string packagePath = path.empty() ? baseDirectory_ + text(kGamePackageFile) : text(path);
  // Refused past the bound every host keeps, with the one wording of a refused read.
  const tavlo_files::ReadOutcome read =
      tavlo_files::readFileBounded(utf8Path(packagePath), tvu::kMaxProjectBytes, package_);
  if (read == tavlo_files::ReadOutcome::TooLarge) {
    const std::string why = tavlo_files::readFailureText(packagePath, read, tvu::kMaxProjectBytes);
    fail(kPlayerNoPackageStatus, "Cannot open: " + why);
    std::fprintf(stderr, "%s\n", failure_.reason.c_str());
    return false;
  }
  // A file that reads well but holds no bytes is refused here as well, before the ZIP reader sees
  // it.
  if (read != tavlo_files::ReadOutcome::Read || package_.empty()) {
    fail(kPlayerNoPackageStatus, "Cannot open: " + packagePath);
    std::fprintf(stderr, "%s\n", failure_.reason.c_str());
    return false;
  }
  archive_ = tavlo_zip::ZipArchive::open(package_);
  if (!archive_) {
    std::printf("%s\n", text(tavlo_zip::kInvalidZipArchive).c_str());
    fail(kPlayerFailureStatus, text(tavlo_zip::kInvalidZipArchive) + ": " + packagePath);
    std::fprintf(stderr, "%s\n", failure_.reason.c_str());
    return false;
  }
  for (const tavlo_zip::ZipEntry& entry : archive_->entries()) {
    if (!entry.isDirectory()) files_.push_back(entry);
  }

  settings_ = readSettingsFile(&*archive_);
  // Needs the settings for the project id, and has to precede the Engine: loadStorage() and
  // saveStorage() build their path from storageDirectory_ at each call, so a later change would
  // load from one folder and save to another.
  if (chooseStorageDirectory_) storageDirectory_ = chooseStorageDirectory_(readProjectId(settings_));
  if (const std::optional<TvVector2i> scene = readSceneSize(settings_)) {
    sceneSize_ = *scene;
    std::printf("Scene size: %dx%d\n", scene->x, scene->y);
  }

  // Made before the Engine, because getTexture() answers with an empty texture while textures_ is
  // null.
  textures_ = std::make_unique<TextureCache>(uploader_);
  engine_ = std::make_unique<Engine>(this);

  if (selectedRuntime(settings_) == ScriptRuntimeKind::tavloScript) {
    std::printf("Runtime: tavlo-script\n");
    setupScriptProgram();
  } else {
    std::printf("Runtime: micropython\n");
    setupPython();
  }

  if (!settings_.empty()) {
    if (const std::optional<TvRenderFX> effects = readRenderEffects(settings_)) {
      engine_->renderFX = *effects;
      std::printf("Render effects: %s\n", effects->enabled ? "configured" : "disabled");
    }
    // Read ahead of addMusicKind() below, which is given the count by value of this field; without
    // settings the default stays.
    musicVoices_ = readMusicVoices(settings_);
    if (musicVoices_ != kDefaultMusicVoices) std::printf("Music voices: %d\n", musicVoices_);
  }
  std::fflush(stdout);
  // The player's own music kind; its voice count reaches the Engine only through it.
  engine_->addMusicKind(synthMusicKind(musicVoices_));

  TvCurrentEngineScope current(engine_.get());
  engine_->start();
  // Reading a script module or starting the game may have met a missing entry, which sets the
  // status through missingEntry(). With stopsInPlace_ set the status stays 0, so the result is
  // true and the first updateFrame() raises the error instead.
  return failure_.status == 0;
}

// Also the fallback of setupScriptProgram(). A maker that is not set and one that returns null end
// the same way, with a compile error in the Engine.
void Player::setupPython() {
  if (makePython_) scripts_ = makePython_();
  if (scripts_) {
    engine_->setScriptRuntime(scripts_.get());
    return;
  }
  // Reported by the first tick, like a compile error.
  engine_->compileError = noPythonRuntimeError();
  engine_->hasCompileError = true;
}

void Player::setupScriptProgram() {
  ScriptSources sources;
  for (const tavlo_zip::ZipEntry& entry : files_) {
    const std::string& name = entry.name;
    if (!isScriptModuleFile(name)) continue;
    // A module that cannot be read still goes in with an empty source, but readArchiveEntry() has
    // noted it as missing, so the game stops before its first tick.
    const std::vector<std::uint8_t> bytes = readArchiveEntry(name);
    sources.emplace(std::string(scriptModuleName(name)), std::string(bytes.begin(), bytes.end()));
  }
  CompiledScripts result = compile_ ? compile_(sources, settings_) : compilerMissing();
  if (result.runtime) {
    scripts_ = std::move(result.runtime);
    for (const std::string& warning : result.warnings) std::printf("[Tavlo Script] %s\n", warning.c_str());
    engine_->setScriptRuntime(scripts_.get());
    // Every source is one module.
    std::printf("[Tavlo Script] %zu modules, no MicroPython heap\n", sources.size());
    return;
  }
  const std::string& errorText = result.errorText;
  std::printf("[Tavlo Script] %s", errorText.c_str());
  // Ends the line where the error text did not, so the next message starts on its own.
  if (!errorText.empty() && errorText.back() != '\n') std::printf("\n");
  // Scripts that do not compile run on Python where there is one; without it the
  // compile error is what stops the game, not the runtime it lacks.
  if (makePython_) {
    setupPython();
    return;
  }
  engine_->compileError = result.error;
  engine_->hasCompileError = true;
}

// Does nothing before a game is loaded or after finish(). Once the Engine has an error, ticks stop
// but rendering goes on, and the error is reported just in the frame that raised it, as later
// frames skip the whole block.
void Player::updateFrame(const TvInputData& input) {
  if (!engine_ || finished_) return;
  TvCurrentEngineScope current(engine_.get());
  if (!engine_->hasError) {
    // An entry missed while the game started ends it before its first tick.
    if (missing_.empty()) {
      // The audio block is taken for this tick and published after the update returns, so a block
      // is not handed on while the tick is still running.
      engine_->update(input, audio_.nextBlock());
      audio_.publish();
    }
    // Runs before the check below, so an entry missed during this very tick is reported in the
    // same frame.
    stopForMissingEntry();
    if (engine_->hasError) reportError(engine_->error);
  }
  // Also after an error, so the last picture stays on screen.
  frame_ = engine_->render();
  previousInput_ = input;
}

void Player::keepSaves(std::uint64_t nowMs) {
  // The schedule is asked last, so a game with nothing new to save never consults it.
  if (!engine_ || !engine_->world.storageDirty || !saves_.due(nowMs)) return;
  TvCurrentEngineScope current(engine_.get());
  engine_->saveStorageIfChanged();
  saves_.wrote(nowMs);
}

void Player::finish() {
  if (!engine_ || finished_) return;
  // Set before the stop, so a second finish() returns early and updateFrame() runs no further
  // tick. The Engine object itself is kept until the destructor.
  finished_ = true;
  TvCurrentEngineScope current(engine_.get());
  engine_->stop();
}

void Player::reportError(const TvException& error) {
  std::string report = error.message;
  // Keeps the loop inside the fixed frames array whatever count the error carries.
  const int frames = std::clamp(error.frameCount, 0, kTvExceptionMaxFrames);
  for (int i = 0; i < frames; ++i) {
    const TvExceptionFrame& frame = error.frames[i];
    report += "\n  in ";
    report += frame.function;
    report += ", line ";
    report += std::to_string(frame.line);
    if (frame.file[0] != '\0') {
      report += " (";
      report += frame.file;
      report += ")";
    }
  }
  std::printf("Error occured: %s : %s\n", error.type, report.c_str());
  std::fflush(stdout);
  errorReport_ = std::string(error.type) + ": " + report;
  std::fprintf(stderr, "[Tavlo] %s\n", errorReport_.c_str());
}

const std::vector<tavlo_zip::ZipEntry>& Player::listArchiveEntries() const { return files_; }

std::vector<std::uint8_t> Player::readArchiveEntry(std::string_view name) {
  std::optional<std::vector<std::uint8_t>> bytes;
  if (archive_) bytes = archive_->read(name);
  if (!bytes) {
    missingEntry(text(name));
    return {};
  }
  return std::move(*bytes);
}

// Prints each miss, but missing_ keeps the first name, so that is the one the game's error will
// show. The error is not raised here because the call may come from the middle of a tick;
// stopForMissingEntry() does it afterwards.
void Player::missingEntry(const std::string& name) {
  const std::string said = "File not found in ZIP: " + name;
  std::printf("%s\n", said.c_str());
  if (!stopsInPlace_) fail(kPlayerFailureStatus, said);
  if (missing_.empty()) missing_ = name;
}

void Player::stopForMissingEntry() {
  // An error the Engine already has is kept: a script error of the same tick wins over the missing
  // entry.
  if (missing_.empty() || !engine_ || engine_->hasError) return;
  // Zeroing the record also sets the frame count to 0, so the report has no stack lines.
  std::memset(&engine_->error, 0, sizeof engine_->error);
  tvCopyUtf8Cut(engine_->error.type, kMissingEntryErrorType);
  tvCopyUtf8Cut(engine_->error.message, "File not found in ZIP: " + missing_);
  engine_->hasError = true;
}

void Player::fail(int status, std::string reason) {
  // Status 0 means no failure yet, so a caller must pass another value for its reason to stick.
  if (failure_.status != 0) return;
  failure_ = {status, std::move(reason)};
}

TvEngineConfig Player::getConfig() {
  TvEngineConfig config;
  config.sceneSize = sceneSize_;
  config.mainModule = text(kMainModule);
  // Touch and keyboard with mouse exclude each other: one touch device is enough to turn the
  // latter off, and with no counter set the game gets keyboard and mouse.
  config.touch = touchDeviceCount_ && touchDeviceCount_() > 0;
  config.keyboardMouse = !config.touch;
  return config;
}

bool Player::hasAsset(std::string_view name) {
  if (archive_ && archive_->find(name)) return true;
  // The default font's two names count as present even when the package lacks them.
  return name == tvu::kDefaultFontAtlasFile || name == tvu::kDefaultFontDescriptionFile;
}

const std::uint8_t* Player::readAsset(std::string_view name, std::size_t* length) {
  *length = 0;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (archive_) bytes = archive_->read(name);
  // An unreadable entry counts as missing, so the built-in font stands in for it too.
  if (!bytes && name == tvu::kDefaultFontDescriptionFile) {
    const std::string font = tvu::defaultFontDescription();
    bytes.emplace(font.begin(), font.end());
  }
  if (!bytes) return nullptr;
  // The caller owns this array and gives it back through closeAsset(). An empty entry still gets a
  // pointer, with length 0, since null means the asset was not found.
  auto* copy = new std::uint8_t[std::max<std::size_t>(bytes->size(), 1)];
  std::copy(bytes->begin(), bytes->end(), copy);
  *length = bytes->size();
  return copy;
}

// The array form matches the new[] in readAsset().
void Player::closeAsset(const std::uint8_t* bytes) { delete[] bytes; }

// Tries the cache first, then the list of pictures that failed to decode, then the package, and
// last the built-in font atlas. A texture that cannot be given comes back as an empty record, not
// as an error.
TvTextureInfo Player::getTexture(std::string_view name) {
  const std::string textureName = text(name);
  std::printf("getTexture(%s)\n", textureName.c_str());
  if (!textures_) return {};
  // An id of 0 means the name is not cached yet.
  if (const std::uint32_t id = textures_->find(name); id != 0) {
    const CachedTexture* cached = textures_->info(id);
    return {cached->width, cached->height, id};
  }
  const std::string file = textureName + ".png";
  if (std::find(undecodable_.begin(), undecodable_.end(), file) != undecodable_.end()) return {};

  std::optional<DecodedPicture> picture;
  PictureRefusal refusal;
  const tavlo_zip::ZipEntry* entry = archive_ ? archive_->find(file) : nullptr;
  std::optional<std::vector<std::uint8_t>> bytes;
  if (entry) bytes = archive_->read(*entry);
  if (bytes) {
    picture = decodePicture(*bytes, &refusal);
  } else if (name == tvu::kDefaultFontAtlasTexture) {
    picture = DecodedPicture{tvu::kDefaultFontAtlasSize, tvu::kDefaultFontAtlasSize, tvu::defaultFontAtlasRgba()};
  } else {
    missingEntry(file);
    return {};
  }
  if (!picture) {
    // An oversized picture is named with the sentence every engine host gives.
    const std::string said = refusal.tooLarge ? refusedPictureText(file, refusal) : file;
    std::printf("Cannot decode picture: %s\n", said.c_str());
    // Remembered by file name, so a game asking at every tick costs one decode and one message. A
    // bad picture does not stop the game, unlike a missing one.
    undecodable_.push_back(file);
    return {};
  }
  const std::uint32_t id = textures_->add(name, *picture);
  const CachedTexture* cached = textures_->info(id);
  std::printf("Loaded texture from %s for ID #%u (%ux%u, GL handle %u)\n", textureName.c_str(), id, cached->width,
              cached->height, cached->gpuTexture);
  return {cached->width, cached->height, id};
}

TvTextureInfo Player::getTextureWithHandle(std::uint32_t handle) {
  const CachedTexture* cached = textures_ ? textures_->info(handle) : nullptr;
  if (!cached) return {};
  return {cached->width, cached->height, handle};
}

std::uint32_t Player::gpuTexture(std::uint32_t handle) const {
  const CachedTexture* cached = textures_ ? textures_->info(handle) : nullptr;
  return cached ? cached->gpuTexture : 0;
}

TvTextureInfo Player::createWhiteTexture() { return {1, 1, TextureCache::kWhiteTextureId}; }

std::string Player::storagePath() const {
  return (storageDirectory_.empty() ? baseDirectory_ : storageDirectory_) + text(kGameStorageFile);
}

std::string Player::loadStorage() {
  const std::vector<std::uint8_t> bytes = readArchiveFile(storagePath());
  // Text ends at the first zero byte, the same cut saveStorage() makes, so what was saved reads
  // back alike.
  const auto end = std::find(bytes.begin(), bytes.end(), std::uint8_t{0});
  return std::string(bytes.begin(), end);
}

void Player::saveStorage(std::string_view text) {
  // Without a zero byte find() gives npos, and substr() then takes the whole text.
  const std::string_view saved = text.substr(0, text.find('\0'));
  const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(saved.data()), saved.size());
  // A folder of the game's own is made by its first save, so a game that never saves leaves none.
  std::error_code made;
  // The error code is not looked at: if the folder could not be made, the write below fails and
  // reports it.
  if (!storageDirectory_.empty()) std::filesystem::create_directories(utf8Path(storageDirectory_), made);
  if (tavlo_files::replaceFileAtomically(storagePath().c_str(), bytes)) {
    // A success rearms the message, so a later failure is told again.
    saveFailureSaid_ = false;
    return;
  }
  // Said once: a game that saves as it goes would otherwise repeat it a few times a second.
  const int reason = errno;
  if (saveFailureSaid_) return;
  saveFailureSaid_ = true;
  // Uses the errno copied right after the failed replace, because building the path and printing
  // may change it.
  std::fprintf(stderr, "Cannot save game storage: %s: %s\n", storagePath().c_str(), std::strerror(reason));
}

// The error is delivered inside the call itself, before netConnect() returns; netHost() does the
// same.
void Player::netConnect(TvNet& net, std::string_view, TvNetTransport) { net.onError(kNetworkingUnsupported); }

void Player::netHost(TvNet& net, std::uint16_t, TvNetTransport) { net.onError(kNetworkingUnsupported); }
