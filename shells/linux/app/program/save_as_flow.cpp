/*
 * Asks for a path, then saves the session there and tells the window and the unsaved store. The
 * panel's answer locks the session again, and an empty answer or a closed window saves nothing.
 */
#include "shells/linux/app/program/save_as_flow.h"

#include <cstring>

#include "editor/capi/tvu.h"

namespace tavlo_program {

bool saveProjectTo(tavlo_host::HostSession& session, const std::string& path, const ProjectPlace& place) {
  // Read before the save, which gives the session a place; afterwards a project that had none
  // could not be told apart.
  const bool hadPlace = session.url.has_value();
  const std::string projectId = session.projectId();
  const int failure = session.save(path);
  // The save returns an errno value, 0 for success, which strerror turns into the alert's reason.
  if (failure != 0) {
    if (place.alert) place.alert(tvu_words("The file couldn't be saved."), std::strerror(failure));
    return false;
  }
  if (!hadPlace && place.forgetUnsaved) place.forgetUnsaved(projectId);
  if (place.placeChanged) place.placeChanged();
  return true;
}

bool saveProjectAs(const ProjectPlace& place, tavlo_app::Panels& panels) {
  const std::shared_ptr<tavlo_host::HostSession> session = place.session.lock();
  if (session == nullptr) return false;
  tavlo_app::PanelRequest request;
  request.kind = tavlo_app::PanelKind::save;
  request.name = session->title + ".tavlo";
  request.window = place.window;
  request.applicationModal = true;
  return panels.ask(request, [place](const std::vector<std::string>& paths) {
    const std::shared_ptr<tavlo_host::HostSession> chosen = place.session.lock();
    if (paths.empty() || chosen == nullptr) return;
    saveProjectTo(*chosen, paths.front(), place);
  });
}

}  // namespace tavlo_program
