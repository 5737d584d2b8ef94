// The packs folder and the shipped packs.
#include "shells/linux/host/host_packs.h"

#include <set>

#include "platform/files/folder_listing.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/host_places.h"
#include "shells/linux/host/host_resources.h"
#include "shells/linux/host/pack_library.h"
#include "shells/linux/host/xdg_places.h"

namespace tavlo_host {
namespace {

constexpr const char* kPackExtension = ".tavlopack";
constexpr const char* kMechanicsPrefix = "Mechanics/";

std::string& replacedFolder() {
  static std::string folder;
  return folder;
}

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
    const auto manifest = HostResources::data(prefix + id + ".json");
    if (!manifest) continue;
    const auto archive = HostResources::data(prefix + id + kPackExtension);
    if (!archive) continue;
    packLibrary().add(*manifest, *archive);
  }
}

}  // namespace

std::string HostPacks::folder() {
  if (!replacedFolder().empty()) return replacedFolder();
  return HostPlaces::appFolder(xdgPlaces()) + "/Packs";
}

void HostPacks::setFolder(std::string folder) { replacedFolder() = std::move(folder); }

void HostPacks::loadShipped() {
  loadShippedWithPrefix("");
  loadShippedWithPrefix(kMechanicsPrefix);
}

}  // namespace tavlo_host
