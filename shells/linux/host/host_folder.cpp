// Listing a projects folder: what each entry is, placeholders shadowed by
// what is already down, and the order.
#include "shells/linux/host/host_folder.h"

#include <algorithm>
#include <set>

#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/host/place_paths.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/unicode_names.h"

namespace tavlo_host {
namespace {

constexpr std::string_view kArchiveExtension = "tavlo";
constexpr std::string_view kPlaceholderEnd = ".tavlo.icloud";
constexpr std::string_view kCloudSuffix = ".icloud";

// The root already ends in its slash: "/" and "Game.tavlo" give "/Game.tavlo", while "/home" gives
// "/home/Game.tavlo".
std::string inside(const std::string& folder, std::string_view name) {
  return folder == "/" ? "/" + std::string(name) : folder + "/" + std::string(name);
}

// Newest first; equal dates by name descending, names compared in their
// normal form so that two spellings of one name sort alike.
void sortProjects(std::vector<HostFolder::Project>& projects) {
  // Each normal form is worked out once and kept beside its project, since the comparison below
  // may need it many times.
  std::vector<std::pair<std::string, HostFolder::Project>> keyed;
  keyed.reserve(projects.size());
  for (auto& project : projects) keyed.emplace_back(normalizedName(project.name), std::move(project));
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    if (a.second.modified != b.second.modified) return a.second.modified > b.second.modified;
    // The operands are swapped to sort descending: with equal dates, "B" comes before "A".
    return b.first < a.first;
  });
  projects.clear();
  for (auto& [key, project] : keyed) projects.push_back(std::move(project));
}

}  // namespace

HostFolder::HostFolder(std::string path, bool cloud) : url(std::move(path)), iCloud(cloud) {
  tavlo_files::makeFolders(url);
}

std::optional<HostFolder> HostFolder::existing(const std::string& path, bool cloud) {
  if (!HostProjectFolder::isDirectory(path)) return std::nullopt;
  HostFolder folder;
  folder.url = path;
  folder.iCloud = cloud;
  return folder;
}

std::vector<HostFolder::Project> HostFolder::projects() const {
  std::vector<Project> listed;
  const auto entries = tavlo_files::listFolder(url);
  if (!entries) return listed;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    const std::string& name = entry.name;
    const std::string path = inside(url, name);
    const HostDate date = hostDate(entry.modified);
    const bool hidden = name.front() == '.';
    const bool archiveNamed = pathExtension(name) == kArchiveExtension;
    if (!hidden && !archiveNamed && HostProjectFolder::isProject(path)) {
      // A folder project is dated by HostProjectFolder::modified instead of its directory entry,
      // and counts as downloaded only when notDownloaded lists nothing.
      listed.push_back({path, name, hostDate(HostProjectFolder::modified(path)),
                        HostProjectFolder::notDownloaded(path).empty(), true});
    } else if (!hidden && archiveNamed) {
      // A directory so named counts as an archive too: it is what a person
      // reads from the name.
      listed.push_back({path, std::string(withoutExtension(name)), date, true, false});
    } else if (hidden && name.size() > kPlaceholderEnd.size() && name.ends_with(kPlaceholderEnd)) {
      // Drops the leading dot and the trailing ".icloud": ".Game.tavlo.icloud" has 18 characters,
      // so 18 - 1 - 7 = 10 are kept, "Game.tavlo", and the shown name is "Game". The size test
      // above leaves out a bare ".tavlo.icloud", which has no name to show.
      const std::string archive = name.substr(1, name.size() - 1 - kCloudSuffix.size());
      listed.push_back({inside(url, archive), std::string(withoutExtension(archive)), date, false, false});
    }
  }
  // Collected in a pass of its own because a placeholder may be listed before its archive. Last
  // components are enough to compare, as all entries lie in the same folder.
  std::set<std::string> down;
  for (const Project& project : listed) {
    if (project.downloaded) down.insert(tavlo_files::lastComponentOf(project.url));
  }
  // Only placeholders can go: a folder project that is not fully down is a real directory and
  // stays listed.
  std::erase_if(listed, [&](const Project& project) {
    return !project.downloaded && !project.isFolder && down.count(tavlo_files::lastComponentOf(project.url)) != 0;
  });
  sortProjects(listed);
  return listed;
}

std::string HostFolder::canonical(const std::string& path) {
  std::string resolved = resolvedPath(path);
  // The closing slash in each prefix keeps "/private/variant" from matching "/private/var/".
  for (const std::string_view privateFolder : {"/private/var/", "/private/tmp/", "/private/etc/"}) {
    // "/private" is 8 characters long, so "/private/var/x" becomes "/var/x".
    if (beginsWith(resolved, privateFolder)) return resolved.substr(8);
  }
  return resolved;
}

// Compares the item's parent, so "/home/a/Game.tavlo" is inside "/home/a" but
// "/home/a/old/Game.tavlo" is not. Links are resolved first, so a link counts by the place it
// leads to.
bool HostFolder::contains(const std::string& path) const {
  const std::string item = canonical(path);
  const std::size_t slash = item.rfind('/');
  if (slash == std::string::npos) return false;
  // An item directly under the root has its only slash at 0, where cutting there would leave an
  // empty parent instead of "/".
  return (slash == 0 ? "/" : item.substr(0, slash)) == canonical(url);
}

void HostFolder::download(const std::vector<Project>& projects) const {
  for (const Project& project : projects) {
    if (!project.downloaded && project.isFolder) HostProjectFolder::download(project.url);
  }
}

}  // namespace tavlo_host
