// The home screen's changes to projects on disk: rename, duplicate, delete,
// remove from recents, discard an unsaved project, locate a missing one, and
// show one in the file browser.
#include <filesystem>

#include "platform/files/bounded_read.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/app/home/home_flows.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_app {
namespace {

// A new name a project can take in its folder: what the folder itself would
// refuse, and a leading dot, which would hide the project from every listing.
bool renameRefused(const std::string& name) {
  return name.empty() || name.front() == '.' || !tavlo_host::HostProjectFolder::refusal({name}).empty();
}

}  // namespace

void HomeFlows::rename(const HomeAction& action) {
  const std::string old = standardized(action.name);
  if (renameRefused(action.text)) {
    beep();
    return;
  }
  const bool folder = tavlo_host::HostProjectFolder::isDirectory(old);
  const std::string moved = tavlo_files::parentOf(old) + "/" + action.text + (folder ? "" : ".tavlo");
  writeOpenArchive(old);
  // Never over another project: the move fails and the list keeps the old name.
  if (!tavlo_files::moveWithoutReplacing(old, moved)) return;
  tavlo_host::HostRecents& recents = actions_.places().sharedRecents();
  if (recents.contains(old)) recents.relocate(old, moved);
  if (!projects_.sessions) return;
  for (const auto& session : projects_.sessions()) {
    if (!session->url.has_value() || standardized(*session->url) != old) continue;
    if (session->folder != nullptr) {
      auto reopened = tavlo_host::HostFolderProject::open(moved, dataHome_);
      if (reopened != nullptr) session->attach(std::move(reopened), true);
    } else {
      // Nothing moves an open archive's window with its file: left on the old
      // path, its next save would write the project there again.
      session->title = std::filesystem::path(moved).stem().string();
    }
    session->url = moved;
    session->updateTitle();
    if (projects_.placeChanged) projects_.placeChanged(*session);
  }
}

void HomeFlows::writeOpenArchive(const std::string& path) {
  if (!projects_.sessions) return;
  for (const auto& session : projects_.sessions()) {
    if (session->folder == nullptr && session->url.has_value() && standardized(*session->url) == path) {
      session->flush();
    }
  }
}

void HomeFlows::copyArchive(const tavlo_host::Bytes& bytes, const std::string& name) {
  const auto made = tavlo_host::HostHome::newProject(bytes, std::nullopt, std::nullopt);
  if (!made.has_value()) return;
  const std::string& folder = actions_.places().projectsFolder().url;
  tavlo_host::HostSession::write(made->bytes, tavlo_host::HostHome::freeURL(folder, name));
}

void HomeFlows::duplicate(const HomeAction& action) {
  const std::string& path = action.name;
  const std::string& folder = actions_.places().projectsFolder().url;
  if (tavlo_host::HostProjectFolder::isDirectory(path)) {
    tavlo_host::HostHome::duplicateFolder(path, tavlo_host::HostProjectFolder::freeSibling(folder, action.text, ""));
    return;
  }
  tavlo_host::Bytes bytes;
  if (tavlo_files::readFileBounded(path, kLargestProject, bytes) != tavlo_files::ReadOutcome::Read) return;
  copyArchive(bytes, action.text);
}

void HomeFlows::duplicateUnsaved(const HomeAction& action) {
  const auto entry = actions_.places().unsaved().lookup(action.name);
  if (!entry.has_value()) return;
  tavlo_host::Bytes bytes;
  if (tavlo_files::readFileBounded(entry->file, kLargestProject, bytes) != tavlo_files::ReadOutcome::Read) return;
  copyArchive(bytes, action.text);
}

void HomeFlows::trash(const HomeAction& action) {
  actions_.places().sharedRecents().forget(action.name);
  writeOpenArchive(standardized(action.name));
  const bool trashed = trash_ && trash_(action.name);
  // An archive's window would write the project where it was; a folder's
  // finds its folder gone by itself.
  if (trashed && projects_.sessions && projects_.archiveDeleted) {
    const std::string gone = standardized(action.name);
    for (const auto& session : projects_.sessions()) {
      if (session->folder == nullptr && session->url.has_value() && standardized(*session->url) == gone) {
        projects_.archiveDeleted(*session);
      }
    }
  }
  // The list shows the outcome, whatever it was, once the move is over.
  loop_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (!alive.expired()) actions_.reload();
  });
}

void HomeFlows::removeRecent(const HomeAction& action) {
  // There is no desktop list of recent documents to take it from too.
  actions_.places().sharedRecents().forget(action.name);
}

void HomeFlows::discard(const HomeAction& action) {
  const tavlo_host::UnsavedPlaces store = actions_.places().unsaved();
  const auto entry = store.lookup(action.name);
  if (!entry.has_value()) return;
  if (projects_.sessions && projects_.discard) {
    for (const auto& session : projects_.sessions()) {
      if (!session->url.has_value() && session->projectId() == entry->id) projects_.discard(*session);
    }
  }
  store.remove(entry->id);
}

void HomeFlows::saveUnsaved(const HomeAction& action) {
  const std::shared_ptr<tavlo_host::HostSession> session = openUnsavedProject(action.name);
  if (session != nullptr && beginSaveAs) beginSaveAs(*session, false);
}

void HomeFlows::locate(const HomeAction& action) {
  if (!services_.openPanel) return;
  HomePanelRequest request;
  request.folder = tavlo_files::parentOf(action.name);
  request.chooseFolders = !action.name.ends_with(".tavlo");
  services_.openPanel(request, [this, alive = std::weak_ptr<bool>(alive_),
                                missing = action.name](const std::optional<std::string>& chosen) {
    if (alive.expired() || !chosen.has_value()) return;
    actions_.places().sharedRecents().relocate(missing, *chosen);
    // The answer comes after the action's own reload.
    actions_.reload();
  });
}

void HomeFlows::reveal(const HomeAction& action) {
  std::string path = standardized(action.name);
  tavlo_host::HostRecents& recents = actions_.places().sharedRecents();
  bool found = false;
  if (recents.contains(path)) {
    const auto place = recents.resolve(path);
    if (place.kind == tavlo_host::HostRecents::Place::Kind::Here) {
      path = place.url;
      found = true;
      recents.stopAccessing(place.url);
    }
  }
  if (!found && !somethingAt(path)) {
    beep();
    return;
  }
  // The file browser opens the folder that holds the project.
  if (services_.openLink) services_.openLink(tavlo_files::parentOf(path));
}

}  // namespace tavlo_app
