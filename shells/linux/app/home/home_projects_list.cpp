// Filling the projects list: every reload reads the unsaved store, the recent
// projects and the projects folder again, so the list never shows a project
// that has gone.
#include "shells/linux/app/home/home_projects_list.h"

#include <filesystem>
#include <set>

#include "editor/capi/tvu_global.h"
#include "editor/capi/tvu_home.h"
#include "shells/linux/host/host_folder_memory.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_app {
namespace {

using tavlo_host::HostFolder;
using tavlo_host::HostHome;

// Standardizing first matters for folder projects: "/home/me/Games/Chess/" loses its slash and
// gives "Games", where the raw path would give "Chess". A project directly under "/" gives an
// empty name.
std::string parentName(const std::string& path) {
  return std::filesystem::path(standardized(path)).parent_path().filename().string();
}

// The cover is attached by id, so the item has to be added before it.
void addItem(TVUViewHandle* view, const std::string& id, const std::string& title, const std::string& caption,
             std::uint32_t flags, const std::optional<tavlo_host::Bytes>& cover) {
  HostHome::add(view, TVU_HOME_PROJECTS, id, title, caption, "", flags);
  if (cover.has_value()) HostHome::setCover(view, TVU_HOME_PROJECTS, id, cover);
}

// The prefix sets these ids apart from the other items, whose ids are paths.
void addUnsaved(TVUViewHandle* view, const tavlo_host::UnsavedPlaces& store) {
  for (const tavlo_host::UnsavedPlaces::Entry& entry : store.entries()) {
    const std::string id = std::string(tavlo_host::UnsavedPlaces::referencePrefix) + entry.id;
    // A version kept because its file could not be written names that file.
    const std::string caption = entry.place.empty() ? "" : std::filesystem::path(entry.place).filename().string();
    addItem(view, id, entry.name, caption, kUnsaved, HostHome::coverOf(entry.file));
  }
}

}  // namespace

// Clears the list, then adds the unsaved projects ahead of everything listProjects adds.
void reloadHome(TVUViewHandle* view, tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults) {
  tvu_home_clear(view, TVU_HOME_PROJECTS);
  addUnsaved(view, places.unsaved());
  const HostFolder& folder = places.projectsFolder();
  const auto remembered = places.rememberedListing();
  const auto listing = listProjects(view, places.sharedRecents(), folder,
                                    folder.iCloud ? tavlo_host::kCloudDriveWords : tavlo_host::thisComputerWords(), remembered,
                                    places.otherEditionPlaces().folders());
  // Only a listing just read from an iCloud folder is stored; one that came from memory is not
  // written back.
  if (!remembered.has_value() && folder.iCloud) tavlo_host::HostFolderMemory{defaults}.remember(folder.url, listing);
}

// Adds recents first, then the projects folder, then the other folders, with seen holding the
// paths already dealt with so that a later source skips them. A recent therefore keeps its own
// flags and caption even when it also lies in the projects folder.
std::vector<HostFolder::Project> listProjects(TVUViewHandle* view, tavlo_host::HostRecents& recents,
                                              const HostFolder& folder, const std::string& caption,
                                              const std::optional<std::vector<HostFolder::Project>>& remembered,
                                              const std::vector<HostFolder>& others) {
  // There is no desktop list of recent documents to take projects from first.
  std::vector<HostFolder::Project> listing;
  // A remembered listing is used as it stands: the folder is neither read nor asked to download.
  if (remembered.has_value()) {
    listing = *remembered;
  } else {
    listing = folder.projects();
    folder.download(listing);
  }
  std::set<std::string> seen;
  const std::string folderWord = tvu_words("Folder");
  const std::string folderPath = HostFolder::canonical(folder.url);

  for (const tavlo_host::HostRecents::Recent& recent : recents.recents()) {
    // The listings are compared in standardized form, so a recent is recognised there only if its
    // stored path has that form too.
    seen.insert(recent.path);
    const tavlo_host::HostRecents::Place place = recents.resolve(recent.path);
    std::uint32_t flags = 0;
    std::string itemCaption;
    std::optional<tavlo_host::Bytes> cover;
    switch (place.kind) {
      case tavlo_host::HostRecents::Place::Kind::Here: {
        const bool inFolder = folder.contains(place.url);
        // A recent inside the projects folder gets 2 | 1 = 3, and a folder project there 3 | 128 =
        // 131. The caption is the folder's own, else the location hint, else the parent folder's
        // name; a folder project's word replaces them all.
        flags = inFolder ? kRecent | kInProjectsFolder : kRecent;
        itemCaption = inFolder ? caption : recent.locationHint.value_or("");
        if (itemCaption.empty()) itemCaption = parentName(place.url);
        if (tavlo_host::HostProjectFolder::isDirectory(place.url)) {
          flags |= kFolderProject;
          itemCaption = folderWord;
        }
        // The cover is read before stopAccessing gives up the access to the place.
        cover = HostHome::coverOf(place.url);
        recents.stopAccessing(place.url);
        break;
      }
      case tavlo_host::HostRecents::Place::Kind::Downloading:
        flags = kRecent | kNotDownloaded;
        itemCaption = recent.locationHint.value_or("");
        break;
      case tavlo_host::HostRecents::Place::Kind::Missing:
        // Taking the path out of seen lets the loop over the listing add it instead, and continue
        // skips addItem here. If the remembered listing lacks it too, it is not shown.
        if (remembered.has_value() &&
            HostFolder::canonical(std::filesystem::path(recent.path).parent_path().string()) == folderPath) {
          // The remembered listing stands for it.
          seen.erase(recent.path);
          continue;
        }
        flags = kRecent | kMissing;
        break;
    }
    addItem(view, recent.path, recent.name, itemCaption, flags, cover);
  }

  for (const HostFolder::Project& project : listing) {
    const std::string path = standardized(project.url);
    if (seen.count(path) != 0) continue;
    // A folder project not yet downloaded gets 1 | 16 | 128 = 145. Its cover is left out, as
    // covers are read only from downloaded projects.
    const std::uint32_t flags = kInProjectsFolder | (project.downloaded ? 0 : kNotDownloaded) |
                                (project.isFolder ? kFolderProject : 0);
    addItem(view, path, project.name, project.isFolder ? folderWord : caption, flags,
            project.downloaded ? HostHome::coverOf(project.url) : std::nullopt);
  }
  // Done after the loop above, which would otherwise skip its own projects; from here on the other
  // folders cannot repeat them.
  for (const HostFolder::Project& project : listing) seen.insert(standardized(project.url));

  for (const HostFolder& other : others) {
    const std::vector<HostFolder::Project> projects = other.projects();
    other.download(projects);
    for (const HostFolder::Project& project : projects) {
      const std::string path = standardized(project.url);
      // The insert both tests and records the path, so a project found through two of the other
      // folders appears once.
      if (!seen.insert(path).second) continue;
      const std::string otherCaption =
          project.isFolder ? folderWord : (other.iCloud ? tavlo_host::kCloudDriveWords : tavlo_host::thisComputerWords());
      const std::uint32_t flags = (project.downloaded ? 0 : kNotDownloaded) | (project.isFolder ? kFolderProject : 0);
      addItem(view, path, project.name, otherCaption, flags,
              project.downloaded ? HostHome::coverOf(project.url) : std::nullopt);
    }
  }
  // The whole listing, including projects already shown as recents, so reloadHome remembers the
  // folder complete.
  return listing;
}

}  // namespace tavlo_app
