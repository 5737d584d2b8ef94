/*
 * Opens a folder as a project, packs its files into one archive and builds a session from those
 * bytes, returning null at the first step that fails.
 */
#include "shells/linux/app/program/folder_session.h"

#include <filesystem>

#include "shells/linux/host/folder_project.h"

namespace tavlo_program {

std::shared_ptr<tavlo_host::HostSession> openFolderSession(const std::string& folder, const std::string& dataHome,
                                                           tavlo_host::UserDefaults* defaults,
                                                           tavlo_host::MainLoop& loop) {
  auto project = tavlo_host::HostFolderProject::open(folder, dataHome);
  if (project == nullptr) return nullptr;
  const auto bytes = project->archive();
  if (!bytes.has_value()) return nullptr;
  auto session = tavlo_host::HostSession::create(*bytes, project->url(),
                                                 std::filesystem::path(project->url()).filename().string(), defaults,
                                                 loop);
  if (session == nullptr) return nullptr;
  // The session takes the project over only now; on the earlier failures it is freed with this
  // function's locals.
  session->folder = std::move(project);
  return session;
}

}  // namespace tavlo_program
