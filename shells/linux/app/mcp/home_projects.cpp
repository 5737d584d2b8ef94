// The home's projects as the assistant connection lists them, and a
// project's id read once per change of its file.
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <set>

#include "editor/base/heap_json.h"
#include "platform/files/file_time.h"
#include "platform/files/whole_file.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_game.h"
#include "shells/linux/host/host_recents.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_mcp {
namespace {

tavlo_files::FileTime modifiedAt(const std::string& path) {
  struct stat status {};
  // A path that cannot be examined gets a fixed time instead of an error, and projectID compares
  // that like any other time.
  if (::stat(path.c_str(), &status) != 0) return tavlo_files::kDistantPast;
  return {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
}

std::optional<std::string> idInSettings(const std::vector<uint8_t>& bytes) {
  JsonValue root;
  // Broken JSON, a missing or mistyped "meta" and an empty id all end as none, so that the listing
  // can fall back to the project's name.
  if (!tvu::sound::parseJson(reinterpret_cast<const char*>(bytes.data()), bytes.size(), root) ||
      root.type != tvu::JsonType::Object) {
    return std::nullopt;
  }
  const JsonValue* meta = root.get("meta");
  const JsonValue* id = meta && meta->type == tvu::JsonType::Object ? meta->get("projectID") : nullptr;
  if (id == nullptr || id->type != tvu::JsonType::String || id->text.empty()) return std::nullopt;
  return id->text;
}

bool endsWith(const std::string& text, std::string_view end) {
  // The size test comes first because the subtraction is unsigned: for "a" and ".tavlo", 1 - 6
  // would wrap to a huge position.
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

std::string_view sectionText(McpHomeProject::Section section) {
  switch (section) {
    case McpHomeProject::Section::Unsaved: return "unsaved";
    case McpHomeProject::Section::Folder: return "app folder";
    case McpHomeProject::Section::Recents: return "recents";
  }
  return "recents";
}

std::optional<McpHomeProject::Section> sectionFrom(std::string_view text) {
  // Searching through sectionText keeps both directions on one set of texts, but a new section has
  // to be added to this list as well.
  for (auto section : {McpHomeProject::Section::Unsaved, McpHomeProject::Section::Folder,
                       McpHomeProject::Section::Recents}) {
    if (sectionText(section) == text) return section;
  }
  return std::nullopt;
}

std::optional<std::string> McpLiveHost::projectID(const std::string& path) {
  // Reading an archive's id means making a game of it: once per change of the file.
  static std::map<std::string, std::pair<tavlo_files::FileTime, std::string>> cache;
  // The time is taken before the file is read. If the file changes in between, the entry carries
  // the older time and the next call reads again.
  const tavlo_files::FileTime modified = modifiedAt(path);
  if (const auto cached = cache.find(path); cached != cache.end() && cached->second.first == modified) {
    return cached->second.second;
  }
  std::optional<std::vector<uint8_t>> settings;
  if (tavlo_host::HostProjectFolder::isDirectory(path)) {
    settings = tavlo_files::readWholeFile(path + "/" + std::string(tavlo_host::HostProjectFolder::settingsName));
  } else if (const auto archive = tavlo_files::readWholeFile(path)) {
    if (const auto game = tavlo_host::HostGame::fromProject(*archive)) {
      settings = game->file(std::string(tavlo_host::HostProjectFolder::settingsName));
    }
  }
  if (!settings) return std::nullopt;
  const std::optional<std::string> id = idInSettings(*settings);
  // Only an id that was found is remembered; a path without one is read anew at each call.
  if (id) cache[path] = {modified, *id};
  return id;
}

std::vector<McpHomeProject> McpLiveHost::listHomeProjects() {
  using Section = McpHomeProject::Section;
  // The groups are filled separately because a recent project may turn out to belong to the
  // projects folder, which is known only once its place is resolved.
  std::vector<McpHomeProject> unsavedGroup;
  std::vector<McpHomeProject> folderGroup;
  std::vector<McpHomeProject> recentsGroup;
  for (const auto& entry : tavlo_host::UnsavedPlaces{folder}.entries()) {
    unsavedGroup.push_back({entry.id, entry.name, "not saved", Section::Unsaved, McpHomeProject::SourceKind::Unsaved,
                            std::string(tavlo_host::UnsavedPlaces::referencePrefix) + entry.id, true, false});
  }
  std::set<std::string> recentPaths;
  if (recents != nullptr) {
    const std::string projectsPath =
        projectsFolder ? tavlo_host::HostFolder::canonical(projectsFolder->url) : std::string();
    for (const auto& recent : recents->recents()) {
      // Noted even when the project turns out to be unreachable, so that the projects folder's
      // loop below does not list the same path a second time.
      recentPaths.insert(recent.path);
      // Starts as an unreachable recent with its name for an id; only a place that resolves to
      // Here improves on that.
      McpHomeProject project{recent.name, recent.name, endsWith(recent.path, ".tavlo") ? ".tavlo" : "folder",
                             Section::Recents, McpHomeProject::SourceKind::Path, recent.path, false, false};
      const auto place = recents->resolve(recent.path);
      if (place.kind == tavlo_host::HostRecents::Place::Kind::Here) {
        project.id = projectID(place.url).value_or(recent.name);
        const std::string holder =
            std::filesystem::path(tavlo_host::HostFolder::canonical(place.url)).parent_path().string();
        // Both paths went through canonical, so they compare in the same form. With the projects
        // folder at /home/me/Games, /home/me/Games/A.tavlo moves to the folder group, while
        // /home/me/Games/old/A.tavlo stays among the recents because only the direct parent
        // counts.
        if (projectsFolder && holder == projectsPath) project.section = Section::Folder;
        project.reachable = true;
        // Comes after projectID and canonical, which still use the place.
        recents->stopAccessing(place.url);
      }
      (project.section == Section::Folder ? folderGroup : recentsGroup).push_back(std::move(project));
    }
  }
  if (projectsFolder != nullptr) {
    for (const auto& listed : projectsFolder->projects()) {
      const std::string path = standardized(listed.url);
      if (recentPaths.count(path)) continue;
      // A project that is not downloaded is not read for its id: it is listed under its name and
      // marked unreachable.
      const std::string id = listed.downloaded ? projectID(listed.url).value_or(listed.name) : listed.name;
      folderGroup.push_back({id, listed.name, listed.isFolder ? "folder" : ".tavlo", Section::Folder,
                             McpHomeProject::SourceKind::Path, path, listed.downloaded, false});
    }
  }
  std::vector<McpHomeProject> all = std::move(unsavedGroup);
  all.insert(all.end(), folderGroup.begin(), folderGroup.end());
  all.insert(all.end(), recentsGroup.begin(), recentsGroup.end());
  return all;
}

}  // namespace tavlo_mcp
