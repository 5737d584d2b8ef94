// Listing the shipped packs and the person's packs.
#include "shells/linux/host/resources/pack_places.h"

#include <set>

#include "platform/files/folder_listing.h"
#include "shells/linux/host/resources/host_resources.h"

namespace tavlo_host {
namespace {

constexpr const char* kMechanicsPrefix = "Mechanics/";

// The ids of the pack files directly in `folder`.
void addPackIds(const std::string& folder, std::set<std::string>& ids) {
  // Gives a set, so an id found again in a second folder is kept once and the ids come out in byte
  // order.
  const auto entries = tavlo_files::listFolder(folder);
  if (!entries) return;
  const std::string extension = kPackExtension;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    const std::string& name = entry.name;
    // The strict size test refuses a file named just ".tavlopack", which would give an empty id;
    // "forest.tavlopack" gives "forest".
    if (name.size() > extension.size() && name.ends_with(extension)) {
      ids.insert(name.substr(0, name.size() - extension.size()));
    }
  }
}

// Gathers ids from both roots first, then looks up each file by itself through `url`, so a
// manifest may come from the bundle while its archive comes from the source tree.
void addShipped(const std::string& prefix, std::vector<PackSource>& sources) {
  std::set<std::string> ids;
  for (const std::string& root : {HostResources::roots().bundle, HostResources::resources()}) {
    // An unknown root is skipped, since joining it to the prefix would name "/Mechanics/" at the
    // top of the file system.
    if (!root.empty()) addPackIds(prefix.empty() ? root : root + "/" + prefix, ids);
  }
  for (const std::string& id : ids) {
    auto manifest = HostResources::url(prefix + id + kPackManifestExtension);
    if (!manifest) continue;
    auto archive = HostResources::url(prefix + id + kPackExtension);
    if (!archive) continue;
    sources.push_back({std::move(*manifest), std::move(*archive)});
  }
}

}  // namespace

std::string userPacksFolder(const XdgPlaces& places) { return HostPlaces::appFolder(places) + "/Packs"; }

std::vector<PackSource> shippedPacks() {
  std::vector<PackSource> sources;
  // The order decides which pack wins: `lastPack` searches the list from its end, so a later
  // source hides an earlier one with the same manifest id.
  addShipped("", sources);
  addShipped(kMechanicsPrefix, sources);
  return sources;
}

std::vector<std::string> installedPackIds(const std::string& folder) {
  std::set<std::string> archives;
  addPackIds(folder, archives);
  std::vector<std::string> ids;
  for (const std::string& id : archives) {
    // Ids come from archives alone, so a manifest without its archive is never considered.
    if (tavlo_files::pathExists(folder + "/" + id + kPackManifestExtension)) ids.push_back(id);
  }
  return ids;  // a set's order is ascending byte order
}

std::vector<PackSource> installedPacks(const std::string& folder) {
  std::vector<PackSource> sources;
  for (const std::string& id : installedPackIds(folder)) {
    sources.push_back({folder + "/" + id + kPackManifestExtension, folder + "/" + id + kPackExtension});
  }
  return sources;
}

std::optional<std::string> packArchiveFile(const std::string& id, const std::string& folder) {
  const std::string name = id + kPackExtension;
  // The slash test is stricter than a resource name needs: "Mechanics/sea" is refused, so a link
  // cannot reach into a subfolder.
  if (!isResourceName(name) || name.find('/') != std::string::npos) return std::nullopt;
  if (auto shipped = HostResources::inBundle(name)) return shipped;
  const std::string resources = HostResources::resources();
  for (const std::string& place : {resources, folder}) {
    // An empty place would turn the path into "/<id>.tavlopack" at the file system's root.
    if (place.empty()) continue;
    const std::string path = place + "/" + name;
    if (tavlo_files::pathExists(path)) return path;
  }
  return std::nullopt;
}

}  // namespace tavlo_host
