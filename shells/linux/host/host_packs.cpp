// The packs folder, the packs that ship with the application, and filling the
// library from disk at start.
#include "shells/linux/host/host_packs.h"

#include <cstdlib>

#include "editor/capi/tvu_packs.h"
#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/pack_library.h"
#include "shells/linux/host/pack_state.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/resources/resource_file.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

// Adds each pack whose two files can be read, in order.
void addPacks(const std::vector<PackSource>& sources) {
  for (const PackSource& source : sources) {
    const auto manifest = readResourceFile(source.manifest);
    if (!manifest) continue;
    const auto archive = readResourceFile(source.archive);
    if (!archive) continue;
    packLibrary().add(*manifest, *archive);
  }
}

// Hands a catalogue text to one of the library's catalogue calls.
void handCatalogue(const std::vector<std::uint8_t>& text, std::uint32_t (*call)(const char*, std::uint32_t)) {
  // The length goes along because the vector's text has no closing zero.
  CoreBytes::with(text, [call](const std::uint8_t* bytes, std::uint32_t length) {
    return call(reinterpret_cast<const char*>(bytes), length);
  });
}

// The stored default when the key exists (any other kind counts as empty),
// else the variable.
std::string packsBase() {
  const UserDefaults* defaults = packState().defaults;
  // A key that is present hides the variable even when its text is empty; load then sets no
  // address at all.
  if (defaults != nullptr && defaults->value(kPacksBaseDefault) != nullptr) {
    return defaults->text(kPacksBaseDefault).value_or("");
  }
  const char* variable = std::getenv(kPacksBaseVariable);
  return variable != nullptr ? variable : "";
}

}  // namespace

PackState& packState() {
  // Built on first use and shared by the whole process, so the accessors below can hand out
  // references into it.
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
  // Walking the copy keeps the loop valid when a callback adds to the list or forgetProcessState
  // clears it.
  for (const auto& callback : callbacks) {
    if (callback) callback();
  }
}

std::string HostPacks::folder() {
  if (!packState().folder.empty()) return packState().folder;
  return userPacksFolder(xdgPlaces());
}

void HostPacks::setFolder(std::string folder) { packState().folder = std::move(folder); }

// The pointers are kept, not owned: both objects must outlive their use here, or be replaced by
// another call. Null is allowed for either.
void HostPacks::attach(MainLoop* loop, const UserDefaults* defaults) {
  packState().loop = loop;
  packState().defaults = defaults;
}

void HostPacks::loadShipped() { addPacks(shippedPacks()); }

// Every source is optional: an unreadable catalogue is passed over, and an empty address leaves
// the library's own in place. The shipped catalogue is handed over before the saved one, and the
// installed packs come last. The packs that ship with the application are not added here but by
// loadShipped.
void HostPacks::load() {
  if (const auto shipped = HostResources::data(kPacksCatalogueName)) handCatalogue(*shipped, &tvu_packs_catalogue);
  if (const auto saved = tavlo_files::readWholeFile(goodCatalogue())) handCatalogue(*saved, &tvu_packs_catalogue_fetched);
  const std::string base = packsBase();
  if (!base.empty()) tvu_packs_set_base(base.c_str());
  addPacks(installedPacks(folder()));
}

std::optional<std::string> HostPacks::url(const std::string& name) {
  // A slash is refused so that the file lies directly in the folder: "a/b.json" gives none before
  // the disk is asked.
  if (!isResourceName(name) || name.find('/') != std::string::npos) return std::nullopt;
  const std::string path = folder() + "/" + name;
  if (!tavlo_files::pathExists(path)) return std::nullopt;
  return path;
}

std::vector<std::string> HostPacks::installedIDs() { return installedPackIds(folder()); }

// The setting is returned by reference, so callers change it by assigning; the hook lists below
// are extended the same way.
double& HostPacks::refreshInterval() { return packState().refreshInterval; }
bool& HostPacks::fetches() { return packState().fetches; }
std::vector<std::function<void(const std::string&)>>& HostPacks::onInstalled() { return packState().onInstalled; }
std::vector<std::function<void()>>& HostPacks::onChange() { return packState().onChange; }
bool HostPacks::fetching() { return packState().fetching; }
bool HostPacks::downloading(const std::string& id) { return packState().downloading.count(id) != 0; }

void HostPacks::forgetProcessState() {
  PackState& state = packState();
  // The era has to be read before the reset and carried on one higher. Starting again from its
  // default could repeat a number that an earlier request still holds.
  const std::uint64_t era = state.era + 1;
  const std::string folder = state.folder;
  MainLoop* loop = state.loop;
  const UserDefaults* defaults = state.defaults;
  // Assigning in place drops the hooks, the settings and the marks of running fetches and
  // downloads, yet keeps references from the accessors valid. The folder, loop and defaults are
  // put back below, so no new attach is needed.
  state = PackState{};
  state.era = era;
  state.folder = folder;
  state.loop = loop;
  state.defaults = defaults;
}

}  // namespace tavlo_host
