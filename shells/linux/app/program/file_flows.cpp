#include "shells/linux/app/program/file_flows.h"

#include <filesystem>

#include "editor/capi/tvu_files.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/host_import.h"

namespace tavlo_program {
namespace {

bool paneAlive(tavlo_host::HostSession& session, TVUViewHandle* view) {
  for (const auto& pane : session.readPanes()) {
    if (pane.view == view) return true;
  }
  return false;
}

}  // namespace

bool chooseFile(ChooseFor what, TVUViewHandle* view, const FlowPlace& place, tavlo_app::Panels& panels) {
  tavlo_app::PanelRequest request;
  request.kind = tavlo_app::PanelKind::open;
  request.window = place.window;
  request.types = what == ChooseFor::font      ? tavlo_app::FileTypes::fonts
                  : what == ChooseFor::picture ? tavlo_app::FileTypes::pictures
                                               : tavlo_app::FileTypes::sounds;
  return panels.ask(request, [what, view, place](const std::vector<std::string>& paths) {
    const std::shared_ptr<tavlo_host::HostSession> session = place.session.lock();
    if (paths.empty() || session == nullptr || !paneAlive(*session, view)) return;
    takeChosenFile(what, view, paths.front(), *session, place);
  });
}

void takeChosenFile(ChooseFor what, TVUViewHandle* view, const std::string& path, tavlo_host::HostSession& session,
                    const FlowPlace& place) {
  const std::string name = std::filesystem::path(path).filename().string();
  const std::optional<std::vector<std::uint8_t>> bytes = tavlo_files::readWholeFile(path);
  bool taken = false;
  switch (what) {
    case ChooseFor::font:
      if (!bytes.has_value()) return;
      if (!session.importFont(view, name, *bytes) && place.alert) {
        // The product's own sentence, shown as it stands in every language.
        place.alert("\u201C" + name + "\u201D is not a font Tavlo can read.", "");
      }
      if (place.redraw) place.redraw();
      return;
    case ChooseFor::picture: taken = bytes.has_value() && session.replacePicture(view, name, *bytes); break;
    case ChooseFor::sound: taken = bytes.has_value() && session.importSound(view, name, *bytes); break;
  }
  if (!taken && place.alert) place.alert(tvu_import_title(), name);
  if (place.redraw) place.redraw();
}

}  // namespace tavlo_program
