// The exporter's reading of a project: its files, title and linked packs, the
// files it needs from the application, and the names of what it writes.
#include "editor/export/exporter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>

#include "editor/base/heap_json.h"
#include "editor/export/export_forms.h"
#include "editor/export/export_texts.h"
#include "editor/pack_files/pack_names.h"
#include "editor/settings/project_settings_doc.h"

namespace {

using tvu::exporter::Need;

constexpr uint64_t kSeedStep = 0x9E3779B97F4A7C15ull;
constexpr uint64_t kTimeMix = 0xBF58476D1CE4E5B9ull;
constexpr uint32_t kPrograms = 256;
constexpr uint32_t kDrumKit = 128;

// The MinGW-w64 player needs no C++ runtime libraries beside it, only SDL2.
constexpr std::string_view kWindowsRuntime[] = {"Windows/TavloPlayer.exe", "Windows/SDL2.dll"};
constexpr std::string_view kWebRuntime[] = {"WebFull/tavlo.js", "WebFull/tavlo.wasm", "WebFull/index.html"};

// Exporters made in this process; each one's seed differs by it.
std::atomic<uint64_t> madeCount{0};

// A pack id or alias names a host file ("{id}.tavlopack") and a folder of the
// game, so one from a shared project must stay a single safe name.
bool usablePackName(std::string_view name) {
  return name.find('/') == std::string_view::npos && tvu::packs::isSafePackName(name);
}

std::string instrumentName(uint32_t program) {
  char digits[8];
  std::snprintf(digits, sizeof digits, "%03u", program);
  return std::string(tvu::exporter::kInstrumentsFolder) + digits + ".sf2";
}

}  // namespace

TVUExport::TVUExport(uint32_t madeKind) : kind(madeKind == TVU_EXPORT_WINDOWS ? TVU_EXPORT_WINDOWS : TVU_EXPORT_WEB) {
  const uint64_t n = madeCount.fetch_add(1) + 1;
  seed = kSeedStep * n ^ static_cast<uint64_t>(reinterpret_cast<uintptr_t>(this));
}

void TVUExport::setTime(int64_t seconds) {
  time = seconds;
  seed ^= static_cast<uint64_t>(seconds) * kTimeMix;
}

void TVUExport::addNeed(uint32_t group, bool required, std::string needName) {
  if (need(needName) != nullptr) return;
  Need added;
  added.group = group;
  added.required = required;
  added.name = std::move(needName);
  needs.push_back(std::move(added));
}

const Need* TVUExport::need(std::string_view wanted) const {
  for (const Need& each : needs) {
    if (each.name == wanted) return &each;
  }
  return nullptr;
}

Need* TVUExport::need(std::string_view wanted) {
  return const_cast<Need*>(static_cast<const TVUExport*>(this)->need(wanted));
}

const std::vector<uint8_t>* TVUExport::settingsBytes() const {
  for (const tvu::exporter::Entry& file : files) {
    if (file.name == tvu::exporter::kSettingsName) return &file.bytes;
  }
  return nullptr;
}

bool TVUExport::setProject(const uint8_t* bytes, uint64_t length) {
  loaded = false;
  built = false;
  needs.clear();
  packs.clear();
  instruments.clear();
  if (!tvu::exporter::unzip(bytes, length, &files)) {
    files.clear();
    return false;
  }
  loaded = true;
  title.clear();
  const std::vector<uint8_t>* settings = settingsBytes();
  tvu::sound::Json root;
  if (settings != nullptr && !settings->empty() &&
      tvu::sound::parseJson(reinterpret_cast<const char*>(settings->data()), settings->size(), root) &&
      root.type == tvu::JsonType::Object) {
    title = tvu::settings::gameTitle(root);
    const tvu::sound::Json* list = root.get("packs");
    if (list != nullptr && list->type == tvu::JsonType::Array) {
      for (const tvu::sound::Json& each : list->elements) {
        tvu::exporter::PackLink link{each.str("id", ""), each.str("alias", "")};
        // An empty alias names no folder: the game finds the pack under its id.
        if (link.alias.empty()) link.alias = link.id;
        if (!usablePackName(link.id) || !usablePackName(link.alias)) continue;
        packs.push_back(std::move(link));
      }
    }
  }

  if (kind == TVU_EXPORT_WINDOWS) {
    for (std::string_view runtime : kWindowsRuntime) addNeed(tvu::exporter::kGroupRuntime, true, std::string(runtime));
  } else {
    for (std::string_view runtime : kWebRuntime) addNeed(tvu::exporter::kGroupRuntime, true, std::string(runtime));
  }
  addNeed(tvu::exporter::kGroupSupport, true, std::string(tvu::exporter::kLicencesNeed));
  for (const tvu::exporter::PackLink& pack : packs) {
    addNeed(tvu::exporter::kGroupSupport, false, pack.id + ".tavlopack");
    addNeed(tvu::exporter::kGroupSupport, false, pack.id + ".json");
  }
  std::array<bool, kPrograms> programs{};
  bool drums = false;
  for (const tvu::exporter::Entry& file : files) {
    // A synth song (".music.mid") is played by the players' own synthesiser, through no SoundFont.
    if (tvu::exporter::endsWith(file.name, ".music.mid") || tvu::exporter::endsWith(file.name, ".music.midi")) {
      continue;
    }
    if (tvu::exporter::endsWith(file.name, ".mid") || tvu::exporter::endsWith(file.name, ".midi")) {
      tvu::exporter::analyzeMidi(file.bytes.data(), file.bytes.size(), &programs, &drums);
    }
  }
  for (uint32_t program = 0; program < kPrograms; ++program) {
    if (programs[program]) instruments.push_back(instrumentName(program));
  }
  const std::string kit = instrumentName(kDrumKit);
  if (drums && std::find(instruments.begin(), instruments.end(), kit) == instruments.end()) instruments.push_back(kit);
  for (const std::string& instrument : instruments) addNeed(tvu::exporter::kGroupSupport, false, instrument);
  makeNames();
  return true;
}

void TVUExport::setName(const char* text) {
  name = text != nullptr ? text : "";
  if (loaded) makeNames();
}

void TVUExport::makeNames() {
  const std::string base = tvu::exporter::sanitizedExeName(title.empty() ? name : title);
  exeName = base + ".exe";
  fileName = base + (kind == TVU_EXPORT_WINDOWS ? " (Windows).zip" : " (Web).zip");
}

bool TVUExport::supply(std::string_view wanted, const uint8_t* bytes, uint64_t length) {
  Need* found = need(wanted);
  if (found == nullptr) return false;
  built = false;
  if (bytes != nullptr && length > 0) {
    found->bytes.assign(bytes, bytes + length);
  } else {
    found->bytes.clear();
  }
  // A host that failed to read a runtime file must not get a build with an empty one.
  found->supplied = !found->required || !found->bytes.empty();
  return true;
}
