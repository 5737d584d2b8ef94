// Where the application keeps things: whether it runs sandboxed, the projects
// folder a sandbox or a cloud drive would give it, the application folder and
// its recents file; and the places of the application's other edition, whose
// projects folders the home window lists and whose recent projects are taken
// over once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_recents.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

namespace HostPlaces {

struct Folder {
  std::string url;
  bool iCloud = false;
};

// Whether "APP_SANDBOX_CONTAINER_ID" is set, to any value.
bool sandboxed(const Environment& environment);
bool sandboxed();
// A sandbox's own Documents folder; none outside one. There is no cloud
// drive here, so the answer never lies in one.
std::optional<Folder> folder(bool sandboxed, const XdgPlaces& places);
std::string recentsFile(const XdgPlaces& places);

}  // namespace HostPlaces

// The other edition's places, formed under the person's home folder from its
// two identifiers. This system has no other edition, so the shared value has
// none: it lists no folders and takes nothing over.
struct HostAppStorePlaces {
  inline static const char* const adoptedKey = "TavloDirect.appStoreRecentsTaken";

  std::string home;
  std::string bundleIdentifier;     // names its sandbox container; empty for none
  std::string containerIdentifier;  // names its cloud container; empty for none

  explicit HostAppStorePlaces(std::string home, std::string bundle = {}, std::string container = {});

  std::optional<std::string> iCloud() const;
  std::optional<std::string> documents() const;
  std::optional<std::string> recentsFile() const;
  // Those of its two folders that exist, the cloud one first.
  std::vector<HostFolder> folders() const;
  // Takes its recent projects over into `into` once: the first time its
  // recents file exists the adoption is marked done for good, and the count of
  // projects taken (those still there that `into` accepts) is answered.
  int adoptRecents(HostRecents& into, UserDefaults& defaults) const;
};

}  // namespace tavlo_host
