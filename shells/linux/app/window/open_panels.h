// The application's Open and Open Folder panels, run application-modal. zenity
// cannot offer files and folders in one chooser, so a project folder is also
// opened by choosing its "settings.tavloproj" in the Open panel.
#pragma once

#include <functional>
#include <string>

#include "shells/linux/app/window/panels.h"

namespace tavlo_app {

// What a chosen path opens: `openFile` for a project file, `openFolder` for a project folder.
struct ProjectOpeners {
  std::function<void(const std::string& file)> openFile;
  std::function<void(const std::string& folder)> openFolder;
};

// Hands a path chosen in the Open panel to its opener.
void openChosen(const std::string& path, const ProjectOpeners& openers);

// A single file, every type offered; a cancel does nothing. False when another panel is open.
bool showOpenPanel(Panels& panels, ProjectOpeners openers);
// A single folder; a cancel does nothing. False when another panel is open.
bool showOpenFolderPanel(Panels& panels, ProjectOpeners openers);

}  // namespace tavlo_app
