// The save sheet: the core's save pane (view kind 51) as a sheet on the
// project window of a never-saved project, drained by the home window's timer.
#include <SDL2/SDL.h>

#include <cstring>

#include "editor/capi/tvu.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/app/home/home_window.h"

namespace tavlo_app {
namespace {

constexpr std::uint32_t kSaveKind = 10;
constexpr std::uint32_t kCancelKind = 12;
constexpr std::uint32_t kAsFolderValue = 4;
constexpr const char* kNameFieldKey = "home.save.name";
constexpr std::uint32_t kPressAction = 1;

// The name field takes typing at once, its text selected to be replaced: the
// core opens a field only when its control is pressed, and a person expects
// to type the name straight away.
void startNaming(TVUViewHandle* view) {
  const std::uint32_t count = tvu_view_access_build(view);
  for (std::uint32_t index = 0; index < count; ++index) {
    TVUAccessNode node{};
    if (tvu_view_access_node(view, index, &node) && node.key != nullptr && std::strcmp(node.key, kNameFieldKey) == 0) {
      tvu_view_access_do(view, node.id, kPressAction);
      return;
    }
  }
}

}  // namespace

void HomeWindow::beginSaveAs(tavlo_host::HostSession& session, bool folderForced) {
  if (saving_.sheet != nullptr) {
    // One sheet at a time: replacing it would leave the first unanswerable.
    saving_.sheet->raise();
    if (services_.beep) services_.beep();
    return;
  }
  if (!projects_.windowOf) return;
  const auto [window, port] = projects_.windowOf(session);
  if (window == nullptr || port == nullptr) return;
  std::string error;
  const bool asFolder = folderForced || actions_->defaults().boolean(kSaveAsFolderKey).value_or(false);
  const auto prepare = [&](TVUViewHandle* view) {
    tvu_home_set_platform(view, 1);
    reloadHome(view, actions_->places(), actions_->defaults());
    tvu_save_set_folder_choice(view, 1, asFolder ? 1 : 0);
    tvu_save_begin(view, session.title.c_str(), actions_->places().placeText().c_str());
    startNaming(view);
  };
  auto sheet = PaneWindow::open(system_, TVU_VIEW_HOME_PLACES, fonts_, tvu_words("Save Project"), kSaveSheetWidth,
                                kSaveSheetHeight, window, port, error, std::nullopt, prepare);
  if (sheet == nullptr) {
    if (services_.beep) services_.beep();
    return;
  }
  // Its first frame now, in this turn of the loop: the frame opens the name
  // field's editor, so no key the person types into the new sheet is lost.
  sheet->tick(loop_.now());
  saving_.session = session.weak_from_this();
  saving_.sheet = std::move(sheet);
  if (projects_.addSheet) projects_.addSheet(saving_.sheet.get());
  SDL_RaiseWindow(saving_.sheet->port().window());
}

void HomeWindow::runSaveAction(std::uint32_t kind, std::uint32_t value, const std::string& text) {
  if (saving_.sheet == nullptr) return;
  if (kind == kCancelKind) {
    endSaving();
    return;
  }
  if (kind != kSaveKind) return;
  const std::shared_ptr<tavlo_host::HostSession> session = saving_.session.lock();
  if (session != nullptr) {
    const SaveOutcome outcome = flows_->saveNewProject(*session, text, value == kAsFolderValue);
    if (!outcome.failure.empty() && services_.alert) services_.alert(outcome.failure, "");
  }
  endSaving();
}

void HomeWindow::endSaving() {
  if (saving_.sheet == nullptr) return;
  if (projects_.removeSheet) projects_.removeSheet(saving_.sheet.get());
  saving_.sheet.reset();
  saving_.session.reset();
  actions_->reload();
}

}  // namespace tavlo_app
