// Giving a never-saved project its place in the projects folder, as one
// ".tavlo" file or as a project folder, under the first free name; and the
// home window's part of a project window's commands, which leads there.
#include <cerrno>
#include <cstring>
#include <filesystem>

#include "editor/capi/tvu_global.h"
#include "editor/capi/tvu_home.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/app/home/home_flows.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_app {

SaveOutcome HomeFlows::saveNewProject(tavlo_host::HostSession& session, const std::string& name, bool asFolder) {
  tavlo_host::ShellPlaces& places = actions_.places();
  actions_.defaults().set(kSaveAsFolderKey, asFolder);
  const std::string& folder = places.projectsFolder().url;
  tavlo_files::makeFolders(folder);
  const bool neverSaved = !session.url.has_value();
  const std::string projectId = session.projectId();
  std::string destination;
  if (asFolder) {
    session.syncEdits();
    destination = tavlo_host::HostProjectFolder::freeSibling(folder, name, "");
    if (tavlo_host::HostProjectFolder::write(session.contentFiles(), destination).has_value()) {
      return {{}, tvu_words(kWriteFailedText)};
    }
    auto project = tavlo_host::HostFolderProject::open(destination, dataHome_);
    if (project == nullptr) return {{}, tvu_words(kWriteFailedText)};
    session.attach(std::move(project), true);
    session.saved(destination, tavlo_files::lastComponentOf(destination));
  } else {
    destination = tavlo_host::HostHome::freeURL(folder, name);
    const int failure = session.save(destination);
    if (failure != 0) return {{}, std::string(tvu_words(kWriteFailedText)) + " " + std::strerror(failure)};
    // Called by its file's name from now on, as when it is opened from there.
    session.title = std::filesystem::path(destination).stem().string();
    session.updateTitle();
  }
  if (neverSaved) places.unsaved().remove(projectId);
  places.sharedRecents().record(destination);
  if (projects_.placeChanged) projects_.placeChanged(session);
  return {destination, {}};
}

bool HomeFlows::wrappedCommand(tavlo_host::HostSession& session, const std::string& command) {
  if (command == "app.home" || command == "file.new-project") {
    if (showHome) showHome();
    if (command == "file.new-project") tvu_home_new_project(actions_.view());
    return true;
  }
  if (command == "file.save" && session.saveCommand() == 1) {
    if (beginSaveAs) beginSaveAs(session, false);
    return true;
  }
  if (command == "file.convert" && !session.url.has_value()) {
    if (beginSaveAs) beginSaveAs(session, true);
    return true;
  }
  return false;
}

}  // namespace tavlo_app
