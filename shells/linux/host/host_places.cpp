// The places from the XDG folders and the environment; the other edition's
// from its identifiers.
#include "shells/linux/host/host_places.h"

#include <cstdlib>

#include "platform/files/folder_listing.h"

namespace tavlo_host {
namespace HostPlaces {

// Works out places as path strings: some from the environment and the XDG folders, the others by
// joining the home folder with an identifier. An empty identifier gives no path, and every method
// that builds on such a path has to pass over that case. Forming a path does not look at the disk;
// folders() and adoptRecents() do that before they use one.
bool sandboxed(const Environment& environment) { return environment("APP_SANDBOX_CONTAINER_ID") != nullptr; }

bool sandboxed() {
  return sandboxed([](const char* name) -> const char* { return std::getenv(name); });
}

std::optional<Folder> folder(bool isSandboxed, const XdgPlaces& places) {
  if (!isSandboxed) return std::nullopt;
  return Folder{places.documents, false};
}

std::string recentsFile(const XdgPlaces& places) { return appFolder(places) + "/recents.json"; }

}  // namespace HostPlaces

HostAppStorePlaces::HostAppStorePlaces(std::string homeFolder, std::string bundle, std::string container)
    : home(std::move(homeFolder)), bundleIdentifier(std::move(bundle)), containerIdentifier(std::move(container)) {}

std::optional<std::string> HostAppStorePlaces::iCloud() const {
  if (containerIdentifier.empty()) return std::nullopt;
  return home + "/Library/Mobile Documents/" + containerIdentifier + "/Documents";
}

std::optional<std::string> HostAppStorePlaces::documents() const {
  if (bundleIdentifier.empty()) return std::nullopt;
  return home + "/Library/Containers/" + bundleIdentifier + "/Data/Documents";
}

std::optional<std::string> HostAppStorePlaces::recentsFile() const {
  if (bundleIdentifier.empty()) return std::nullopt;
  return home + "/Library/Containers/" + bundleIdentifier + "/Data/Library/Application Support/Tavlo/recents.json";
}

std::vector<HostFolder> HostAppStorePlaces::folders() const {
  std::vector<HostFolder> found;
  if (const auto cloud = iCloud()) {
    if (auto folder = HostFolder::existing(*cloud, true)) found.push_back(std::move(*folder));
  }
  if (const auto container = documents()) {
    if (auto folder = HostFolder::existing(*container, false)) found.push_back(std::move(*folder));
  }
  return found;
}

int HostAppStorePlaces::adoptRecents(HostRecents& into, UserDefaults& defaults) const {
  // A flag that was never stored counts as not taken.
  if (defaults.boolean(adoptedKey).value_or(false)) return 0;
  const auto file = recentsFile();
  const auto container = documents();
  // A later start tries again, once the other edition has written its list.
  if (!file || !container || !tavlo_files::pathExists(*file)) return 0;
  // The mark is set before the list is read, so even a malformed list, which loads as empty, ends
  // the matter: a project skipped in this run is not tried again.
  defaults.set(adoptedKey, true);
  // Its hints are never read: only paths and dates are taken over.
  const HostRecents theirs(*file, *container, [] { return HintPlaces{}; });
  int taken = 0;
  // The other list comes most recent first and adopt() appends, so its order is kept behind the
  // entries already there. With 58 of 60 places filled, at most two are taken.
  for (const HostRecents::Recent& recent : theirs.recents()) {
    if (tavlo_files::pathExists(recent.path) && into.adopt(recent.path, recent.lastOpened)) ++taken;
  }
  return taken;
}

}  // namespace tavlo_host
