// The session's construction, its file map with the files derived from sound
// banks, and the small queries built on the map.
#include "editor/project/game_session.h"

#include <atomic>
#include <ctime>

#include "editor/base/text_hash.h"
#include "editor/project/project_services.h"
#include "script/binding/script_program.h"

namespace tvu::game {
namespace {

constexpr std::string_view kBankExtension = ".soundbank";
// Bank renames the window has not followed yet are never many: a frame follows them all.
constexpr size_t kDerivedRenamesKept = 64;
// An odd multiplier, so different times stay different after the multiplication while their bits
// spread over the whole word.
constexpr uint64_t kGoldenRatio = 0x9e3779b97f4a7c15ull;

constexpr uint32_t kFlagCodeChanged = 1u << 0;
constexpr uint32_t kFlagRecordedFrameShown = 1u << 1;

// Sessions are numbered 1, 2, 3 ... in order of creation, process-wide.
std::atomic<uint32_t> sessionCounter{0};

}  // namespace

// fetch_add returns the count before the addition, hence the + 1. Texture 0 is a single opaque
// white pixel and has to be added first to get that index.
Session::Session() : id(sessionCounter.fetch_add(1) + 1), snapshots(kHistoryFrames) {
  TextureRecord white;
  white.generation = 1;
  white.width = white.height = 1;
  white.pixels = {0xFF, 0xFF, 0xFF, 0xFF};
  textures.push_back(std::move(white));
  // The host's audio thread reads the blocks the ticks mix, from the start.
  audio.transport() = AudioTransport(&audio.blocks(), &audio.queue());
}

Session::~Session() { teardown(); }

// Null bytes remove the file; an empty file is a non-null pointer with length 0. The change
// numbers, the packed copy, the bank lists and the generations are all brought in line with the
// map here.
void Session::setFile(std::string_view name, const uint8_t* bytes, uint64_t length) {
  const auto found = files.find(name);
  if (bytes != nullptr) {
    // Setting the same content again does nothing: no generation moves and a bank is not unpacked
    // a second time.
    if (found != files.end() && found->second.size() == length &&
        std::equal(found->second.begin(), found->second.end(), bytes)) {
      return;
    }
    // Copied before the map is touched, so the bytes may even come from the entry being replaced.
    std::vector<uint8_t> copy(bytes, bytes + length);
    if (found != files.end()) {
      found->second = std::move(copy);
    } else {
      files.emplace(std::string(name), std::move(copy));
    }
    noteChange(name);
  } else {
    if (found == files.end()) return;
    files.erase(found);
    forgetChange(name);
    if (const auto folder = archiveFolderFiles.find(name); folder != archiveFolderFiles.end()) {
      archiveFolderFiles.erase(folder);
    }
  }
  if (const auto packed = packedFiles_.find(name); packed != packedFiles_.end()) packedFiles_.erase(packed);
  // A file set on its own is no longer a bank's: removing or replacing the bank
  // must not take it along.
  if (name.find('/') != std::string_view::npos) {
    for (auto& [bank, derived] : bankFiles) std::erase(derived, name);
  }
  // fileNames rebuilds its list when this differs. It also covers the sounds that setBank adds or
  // removes below, since setBank does not raise it itself.
  ++filesGeneration;
  if (name.ends_with(kScriptModuleExtension)) ++generation;
  if (name.ends_with(kBankExtension)) setBank(name, bytes, length);
}

// Replaces the sounds derived from a bank: the old ones are taken out, the new ones put in, and
// the two sets compared to spot a rename. Null bytes only take the old ones out. The name must end
// with the bank extension.
void Session::setBank(std::string_view bank, const uint8_t* bytes, uint64_t length) {
  std::map<std::string, std::vector<uint8_t>, std::less<>> before;
  auto listed = bankFiles.find(bank);
  if (listed != bankFiles.end()) {
    for (const std::string& derived : listed->second) {
      // The content is moved out before the entry is erased, because the rename test below still
      // needs it.
      if (auto held = files.find(derived); held != files.end()) before.emplace(derived, std::move(held->second));
      files.erase(derived);
      forgetChange(derived);
    }
    listed->second.clear();
  }
  if (bytes == nullptr) {
    if (listed != bankFiles.end()) bankFiles.erase(listed);
    return;
  }
  const std::string_view folder = bank.substr(0, bank.size() - kBankExtension.size());
  std::vector<BankSound> sounds = projectServices().flattenBank(folder, bytes, length);
  if (listed == bankFiles.end()) listed = bankFiles.emplace(std::string(bank), std::vector<std::string>()).first;
  std::vector<std::string> appeared;
  for (BankSound& sound : sounds) {
    // A file of the project under that name stays; the bank never overwrites it.
    if (files.contains(sound.name)) continue;
    listed->second.push_back(sound.name);
    // Names found in both sets leave before, so in the end it holds only vanished sounds and
    // appeared only new ones: {a, b} followed by {a, c} leaves b and c.
    if (before.erase(sound.name) == 0) appeared.push_back(sound.name);
    // Comes before the emplace, which moves the name away.
    noteChange(sound.name);
    files.emplace(std::move(sound.name), std::move(sound.bytes));
  }
  // One sound gone and one come with the very same samples: the sound was renamed.
  if (before.size() == 1 && appeared.size() == 1 && before.begin()->second == files.at(appeared.front())) {
    // The oldest rename makes room for the new one. derivedRenameCount keeps rising, so it also
    // counts the renames no longer in the list.
    if (derivedRenames.size() == kDerivedRenamesKept) derivedRenames.erase(derivedRenames.begin());
    derivedRenames.push_back({before.begin()->first, appeared.front()});
    ++derivedRenameCount;
  }
}

// The list is cached and rebuilt only after filesGeneration has moved. The returned reference
// shows the new names once a later call rebuilds it.
const std::vector<std::string>& Session::fileNames() {
  if (fileNameListGeneration != filesGeneration) {
    fileNameList.clear();
    fileNameList.reserve(files.size());
    for (const auto& entry : files) fileNameList.push_back(entry.first);
    fileNameListGeneration = filesGeneration;
  }
  return fileNameList;
}

// Null when there is no such file. The pointer leads into the map, so it must not be kept past the
// file's removal.
const std::vector<uint8_t>* Session::file(std::string_view name) const {
  const auto found = files.find(name);
  return found != files.end() ? &found->second : nullptr;
}

uint64_t Session::fileChange(std::string_view name) const {
  const auto found = fileChanges.find(name);
  return found != fileChanges.end() ? found->second : 0;
}

// One counter serves all names, so a file removed and set again gets a new number and not its old
// one.
void Session::noteChange(std::string_view name) {
  const auto found = fileChanges.find(name);
  if (found != fileChanges.end()) {
    found->second = ++fileChangeCounter;
  } else {
    fileChanges.emplace(std::string(name), ++fileChangeCounter);
  }
}

void Session::forgetChange(std::string_view name) {
  if (const auto found = fileChanges.find(name); found != fileChanges.end()) fileChanges.erase(found);
}

// Created on first use, from the settings file if the session has one by then.
ProjectFiles& Session::projectFiles() {
  if (!projectFiles_) {
    projectFiles_ = std::make_unique<ProjectFiles>();
    const uint64_t now = static_cast<uint64_t>(std::time(nullptr));
    // Time alone would give two sessions opened in the same second equal ids; the object's address
    // and the session number set them apart.
    projectFiles_->idState = kGoldenRatio ^ (now * kGoldenRatio) ^ reinterpret_cast<uintptr_t>(this) ^
                             (static_cast<uint64_t>(id) << 32);
    const std::vector<uint8_t>* settings = file(kSettingsFile);
    if (settings != nullptr) {
      projectFiles_->load(this, reinterpret_cast<const char*>(settings->data()), settings->size());
    } else {
      projectFiles_->load(this, nullptr, 0);
    }
  }
  return *projectFiles_;
}

// The map iterates in name order, so the hash depends on the scripts' names and contents and not
// on the order they were set in.
uint64_t Session::scriptsHash() const {
  uint64_t hash = kFnvOffsetBasis;
  for (const auto& [name, bytes] : files) {
    if (!isScriptModuleFile(name)) continue;
    hashBytes(&hash, name.data(), name.size());
    hashBytes(&hash, bytes.data(), bytes.size());
  }
  return hash;
}

// Compares content, so an edit that is taken back no longer counts as a change. The state is
// tested first, which spares hashing all the scripts while no game is running or paused.
bool Session::codeChanged() const {
  return (state == kRunning || state == kPaused) && scriptsHash() != scriptsHashAtRun;
}

uint32_t Session::flags() const {
  uint32_t result = 0;
  if (codeChanged()) result |= kFlagCodeChanged;
  // -1 has to be ruled out first, as the cast would turn it into 4294967295 and make the live
  // frame look recorded.
  if (shownFrame != -1 && static_cast<uint32_t>(shownFrame) != frame) result |= kFlagRecordedFrameShown;
  return result;
}

}  // namespace tvu::game
