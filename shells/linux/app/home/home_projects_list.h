// The home screen's projects list (list 0), rebuilt from scratch after every
// home action and whenever projects appear, move or go: the unsaved projects,
// then the recent projects wherever they are, then the rest of the projects
// folder, each with where it is and its cover.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_view.h"
#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_recents.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_app {

// Flag bits of a project item.
inline constexpr std::uint32_t kInProjectsFolder = 1;
inline constexpr std::uint32_t kRecent = 2;
inline constexpr std::uint32_t kMissing = 4;
inline constexpr std::uint32_t kUnsaved = 8 | 32;
inline constexpr std::uint32_t kNotDownloaded = 16;
inline constexpr std::uint32_t kFolderProject = 128;


// A path in the one form the list compares: normalized, without a trailing slash.
inline std::string standardized(const std::string& path) {
  std::string normal = std::filesystem::path(path).lexically_normal().string();
  while (normal.size() > 1 && normal.back() == '/') normal.pop_back();
  return normal;
}

// Clears and refills list 0 of the home view.
void reloadHome(TVUViewHandle* view, tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults);

// Adds the recents, the projects folder's projects and those of the other
// folders, each once; answers the projects folder's listing it used.
std::vector<tavlo_host::HostFolder::Project> listProjects(
    TVUViewHandle* view, tavlo_host::HostRecents& recents, const tavlo_host::HostFolder& folder,
    const std::string& caption, const std::optional<std::vector<tavlo_host::HostFolder::Project>>& remembered,
    const std::vector<tavlo_host::HostFolder>& others);

}  // namespace tavlo_app
