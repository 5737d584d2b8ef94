// Where the packs a project may link are found: those that ship with the
// application (each ".tavlopack" at the top of the bundle and of the source
// tree's resources, then below "Mechanics/", with its manifest "<id>.json"
// found as a resource) and the person's packs folder ("<id>.tavlopack" beside
// "<id>.json"). The editor's pack library is filled from these places, and
// the runners place linked pack files from them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

inline constexpr const char* kPackExtension = ".tavlopack";
inline constexpr const char* kPackManifestExtension = ".json";

// The two files of one pack or mechanic.
struct PackSource {
  std::string manifest;  // its path
  std::string archive;
};

// "$XDG_DATA_HOME/Tavlo/Packs".
std::string userPacksFolder(const XdgPlaces& places);

// The shipped packs and mechanics in the order a library takes them: the
// top of the resources, then "Mechanics/"; in each, every id that names a
// ".tavlopack" in the bundle or the source tree's resources once, in name
// order, with its manifest and archive each found as a resource (the
// bundle's first). An id whose manifest or archive is nowhere is passed over.
std::vector<PackSource> shippedPacks();
// Ids with both "<id>.tavlopack" and "<id>.json" in the folder, ascending.
std::vector<std::string> installedPackIds(const std::string& folder);
// The files of those ids, in the same order.
std::vector<PackSource> installedPacks(const std::string& folder);
// The first place that holds the pack file a link names, "<id>.tavlopack": the
// bundle, the source tree's resources, then `folder`; none for an id that is
// not a single name.
std::optional<std::string> packArchiveFile(const std::string& id, const std::string& folder);

}  // namespace tavlo_host
