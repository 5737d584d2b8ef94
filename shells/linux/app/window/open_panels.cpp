/*
 * Asks for a path in a panel and routes the first answer to one of the caller's openers. Both
 * panels return at once with whether the request was taken, and the choice arrives later through
 * the callback. A missing opener or an empty answer does nothing.
 */
#include "shells/linux/app/window/open_panels.h"

#include <filesystem>

#include "editor/capi/tvu.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_app {

void openChosen(const std::string& path, const ProjectOpeners& openers) {
  const std::filesystem::path chosen(path);
  // Choosing /work/game/settings.tavloproj opens the folder /work/game. The branch returns even
  // without a folder opener, so the settings file never reaches openFile.
  if (chosen.filename() == tavlo_host::HostProjectFolder::settingsName) {
    if (openers.openFolder) openers.openFolder(chosen.parent_path().string());
    return;
  }
  if (openers.openFile) openers.openFile(path);
}

bool showOpenPanel(Panels& panels, ProjectOpeners openers) {
  PanelRequest request;
  request.kind = PanelKind::open;
  // The product's own words, the same in every language.
  request.message = "Open a Tavlo project (.tavlo)";
  request.applicationModal = true;
  // The callback owns the openers by move, so they remain usable after this function has returned.
  return panels.ask(request, [openers = std::move(openers)](const std::vector<std::string>& paths) {
    if (!paths.empty()) openChosen(paths.front(), openers);
  });
}

bool showOpenFolderPanel(Panels& panels, ProjectOpeners openers) {
  PanelRequest request;
  request.kind = PanelKind::folder;
  request.message = tvu_words("Choose a project folder: a folder with a settings.tavloproj in it.");
  request.applicationModal = true;
  return panels.ask(request, [openers = std::move(openers)](const std::vector<std::string>& paths) {
    if (!paths.empty() && openers.openFolder) openers.openFolder(paths.front());
  });
}

}  // namespace tavlo_app
