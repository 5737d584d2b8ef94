// The packs folder, the packs that ship with the application, and filling the
// library from disk at start.
#include "shells/linux/host/host_packs.h"

#include <algorithm>
#include <cstdlib>
#include <set>

#include "editor/capi/tvu_packs.h"
#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_places.h"
#include "shells/linux/host/host_resources.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/pack_library.h"
#include "shells/linux/host/pack_state.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/xdg_places.h"

namespace tavlo_host {
namespace {

constexpr const char* kManifestExtension = ".json";
constexpr const char* kMechanicsPrefix = "Mechanics/";

// The ids of the pack files directly in `folder`.
void addPackIds(const std::string& folder, std::set<std::string>& ids) {
  const auto entries = tavlo_files::listFolder(folder);
  if (!entries) return;
  const std::string extension = kPackExtension;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    const std::string& name = entry.name;
    if (name.size() > extension.size() && name.ends_with(extension)) {
      ids.insert(name.substr(0, name.size() - extension.size()));
    }
  }
}

void loadShippedWithPrefix(const std::string& prefix) {
  std::set<std::string> ids;
  for (const std::string& root : {HostResources::roots().bundle, HostResources::resources()}) {
    if (!root.empty()) addPackIds(prefix.empty() ? root : root + "/" + prefix, ids);
  }
  for (const std::string& id : ids) {
    const auto manifest = HostResources::data(prefix + id + kManifestExtension);
    if (!manifest) continue;
    const auto archive = HostResources::data(prefix + id + kPackExtension);
    if (!archive) continue;
    packLibrary().add(*manifest, *archive);
  }
}

// Hands a catalogue text to one of the library's catalogue calls.
void handCatalogue(const std::vector<std::uint8_t>& text, std::uint32_t (*call)(const char*, std::uint32_t)) {
  CoreBytes::with(text, [call](const std::uint8_t* bytes, std::uint32_t length) {
    return call(reinterpret_cast<const char*>(bytes), length);
  });
}

// The stored default when the key exists (any other kind counts as empty),
// else the variable.
std::string packsBase() {
  const UserDefaults* defaults = packState().defaults;
  if (defaults != nullptr && defaults->value(kPacksBaseDefault) != nullptr) {
    return defaults->text(kPacksBaseDefault).value_or("");
  }
  const char* variable = std::getenv(kPacksBaseVariable);
  return variable != nullptr ? variable : "";
}

}  // namespace

PackState& packState() {
  static PackState state;
  return state;
}

double packClock() {
  const MainLoop* loop = packState().loop;
  return loop != nullptr ? loop->now() : monotonicSeconds();
}

void runPackChanges() {
  // A callback may add another; the ones present now run.
  const auto callbacks = packState().onChange;
  for (const auto& callback : callbacks) {
    if (callback) callback();
  }
}

std::string HostPacks::folder() {
  if (!packState().folder.empty()) return packState().folder;
  return HostPlaces::appFolder(xdgPlaces()) + "/Packs";
}

void HostPacks::setFolder(std::string folder) { packState().folder = std::move(folder); }

void HostPacks::attach(MainLoop* loop, const UserDefaults* defaults) {
  packState().loop = loop;
  packState().defaults = defaults;
}

void HostPacks::loadShipped() {
  loadShippedWithPrefix("");
  loadShippedWithPrefix(kMechanicsPrefix);
}

void HostPacks::load() {
  if (const auto shipped = HostResources::data(kPacksCatalogueName)) handCatalogue(*shipped, &tvu_packs_catalogue);
  if (const auto saved = tavlo_files::readWholeFile(goodCatalogue())) handCatalogue(*saved, &tvu_packs_catalogue_fetched);
  const std::string base = packsBase();
  if (!base.empty()) tvu_packs_set_base(base.c_str());
  for (const std::string& id : installedIDs()) {
    const auto manifest = tavlo_files::readWholeFile(folder() + "/" + id + kManifestExtension);
    if (!manifest) continue;
    const auto archive = tavlo_files::readWholeFile(folder() + "/" + id + kPackExtension);
    if (!archive) continue;
    packLibrary().add(*manifest, *archive);
  }
}

std::optional<std::string> HostPacks::url(const std::string& name) {
  if (!isResourceName(name) || name.find('/') != std::string::npos) return std::nullopt;
  const std::string path = folder() + "/" + name;
  if (!tavlo_files::pathExists(path)) return std::nullopt;
  return path;
}

std::vector<std::string> HostPacks::installedIDs() {
  std::set<std::string> archives;
  addPackIds(folder(), archives);
  std::vector<std::string> ids;
  for (const std::string& id : archives) {
    if (tavlo_files::pathExists(folder() + "/" + id + kManifestExtension)) ids.push_back(id);
  }
  return ids;  // a set's order is ascending byte order
}

double& HostPacks::refreshInterval() { return packState().refreshInterval; }
bool& HostPacks::fetches() { return packState().fetches; }
std::vector<std::function<void(const std::string&)>>& HostPacks::onInstalled() { return packState().onInstalled; }
std::vector<std::function<void()>>& HostPacks::onChange() { return packState().onChange; }
bool HostPacks::fetching() { return packState().fetching; }
bool HostPacks::downloading(const std::string& id) { return packState().downloading.count(id) != 0; }

void HostPacks::forgetProcessState() {
  PackState& state = packState();
  const std::uint64_t era = state.era + 1;
  const std::string folder = state.folder;
  MainLoop* loop = state.loop;
  const UserDefaults* defaults = state.defaults;
  state = PackState{};
  state.era = era;
  state.folder = folder;
  state.loop = loop;
  state.defaults = defaults;
}

}  // namespace tavlo_host
