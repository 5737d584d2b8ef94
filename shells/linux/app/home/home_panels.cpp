/*
 * Connects the home flows' open and save questions to the program's file choosers. Each handler
 * translates a HomePanelRequest into a PanelRequest and hands it to one shared helper, which
 * reduces the chooser's list of paths to a single optional path.
 */
#include "shells/linux/app/home/home_panels.h"

#include <vector>

namespace tavlo_app {
namespace {

constexpr const char* kProjectExtension = ".tavlo";

// Only the first chosen path is passed on, and an empty list becomes nullopt, the same answer as a
// panel that could not be asked.
void ask(Panels& panels, const PanelRequest& request, const HomePanelAnswer& answer) {
  const bool asked = panels.ask(request, [answer](const std::vector<std::string>& paths) {
    if (answer) answer(paths.empty() ? std::nullopt : std::optional<std::string>(paths.front()));
  });
  if (!asked && answer) answer(std::nullopt);
}

}  // namespace

void useHomePanels(HomeServices& services, Panels& panels) {
  services.openPanel = [&panels](const HomePanelRequest& request, HomePanelAnswer answer) {
    PanelRequest asked;
    // A project folder is chosen as a folder, a project file among ".tavlo" files only.
    asked.kind = request.chooseFolders ? PanelKind::folder : PanelKind::open;
    asked.types = request.chooseFolders ? FileTypes::any : FileTypes::project;
    asked.directory = request.folder;
    asked.applicationModal = true;
    ask(panels, asked, answer);
  };
  services.savePanel = [&panels](const HomePanelRequest& request, HomePanelAnswer answer) {
    PanelRequest asked;
    asked.kind = PanelKind::save;
    // The suggested name decides the type: "Chess.tavlo" asks for a project file, "Chess" for any.
    asked.types = request.name.ends_with(kProjectExtension) ? FileTypes::project : FileTypes::any;
    asked.directory = request.folder;
    asked.name = request.name;
    asked.applicationModal = true;
    ask(panels, asked, answer);
  };
}

}  // namespace tavlo_app
