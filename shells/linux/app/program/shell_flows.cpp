/*
 * Builds the callbacks through which window commands, project conversion and the panes' file
 * choosers reach the application. A command no earlier handler took gets a WindowCommandPlace made
 * for that one call, while connectFileFlows hangs lasting hooks on each window as it is added.
 * Since a panel may be answered after its window has closed, most callbacks keep SDL's window
 * number and look the controller up again through controllerOf.
 */
#include "shells/linux/app/program/shell_flows.h"

#include <SDL2/SDL.h>

#include <memory>

#include "editor/capi/tvu.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/deleted_files.h"
#include "shells/linux/app/program/export_drag.h"
#include "shells/linux/app/program/file_flows.h"
#include "shells/linux/app/program/project_conversion.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/app/program/window_commands.h"
#include "shells/linux/app/program/window_controller.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_program {
namespace {

// The controller of the window SDL numbers `id`, while it is open.
AppWindowController* controllerOf(AppDelegate& app, std::uint32_t id) {
  // A closed controller can still be in the list, so it is passed over before its window is asked
  // for. An unknown number gives null, which callers treat as nothing to do.
  for (const auto& controller : app.projects()) {
    if (!controller->closed() && SDL_GetWindowID(controller->window().port().window()) == id) return controller.get();
  }
  return nullptr;
}

ProjectPlace projectPlace(AppDelegate& app, AppWindowController& controller) {
  ProjectPlace place;
  place.session = controller.session().shared_from_this();
  // The number is kept instead of the pointer: SDL_GetWindowFromID answers null for a window that
  // no longer exists, where a kept pointer would dangle.
  place.window = SDL_GetWindowID(controller.window().port().window());
  place.dataHome = app.dataHome();
  place.beep = [&app, id = place.window] { app.services().beep(SDL_GetWindowFromID(id)); };
  place.alert = [&app, id = place.window](const std::string& message, const std::string& info) {
    app.services().alert(SDL_GetWindowFromID(id), message, info, {tvu_words("OK")});
  };
  place.ask = [&app, id = place.window](const std::string& message, const std::string& info,
                                        const std::vector<std::string>& buttons) {
    return app.services().alert(SDL_GetWindowFromID(id), message, info, buttons);
  };
  place.saveFailed = [&app, id = place.window] {
    // The controller is found anew when the save fails. If the window has closed by then, the
    // failure is not reported here.
    if (AppWindowController* target = controllerOf(app, id)) target->writeFailed();
  };
  place.placeChanged = [&app, id = place.window] {
    AppWindowController* target = controllerOf(app, id);
    if (target == nullptr) return;
    // The title is read from the session at the time of the call, so the session must already
    // carry its new title when placeChanged runs.
    SDL_SetWindowTitle(target->window().port().window(), target->session().title.c_str());
    target->window().view().forceFrame = true;
  };
  place.recordRecent = [&app](const std::string& path) {
    app.places().sharedRecents().record(path);
    // reloadHome may be unset, so it is tested each time. It runs after the record is written, so
    // that a reload can find the new entry.
    if (app.reloadHome) app.reloadHome();
  };
  place.forgetUnsaved = [&app](const std::string& projectId) {
    app.places().unsaved().remove(projectId);
    if (app.reloadHome) app.reloadHome();
  };
  return place;
}

WindowCommandPlace commandPlace(AppDelegate& app, AppWindowController& controller) {
  WindowCommandPlace place;
  place.window = controller.window().port().window();
  place.url = controller.session().url;
  for (const auto& open : app.projects()) {
    // Only open windows are listed, the command's own among them while it is open.
    if (!open->closed()) place.windows.push_back(open->window().port().window());
  }
  place.beep = [&app, window = place.window] { app.services().beep(window); };
  place.openLink = [&app](const std::string& target) { app.services().openLink(target); };
  place.openers = {[&app](const std::string& file) { app.openProject(file); },
                   [&app](const std::string& folder) { app.openFolder(folder); }};
  place.importFiles = [&app, id = SDL_GetWindowID(place.window)](const std::vector<std::string>& paths) {
    // The paths go the same way as files dropped on the window, provided it is still open when
    // they arrive.
    if (AppWindowController* target = controllerOf(app, id)) target->importDropped(paths);
  };
  place.project = projectPlace(app, controller);
  return place;
}

void connectFileFlows(AppDelegate& app, AppWindowController& controller) {
  FlowPlace place;
  place.session = controller.session().shared_from_this();
  place.window = SDL_GetWindowID(controller.window().port().window());
  place.alert = [&app, id = place.window](const std::string& message, const std::string& info) {
    app.services().alert(SDL_GetWindowFromID(id), message, info, {tvu_words("OK")});
  };
  place.redraw = [&app, id = place.window] {
    if (AppWindowController* target = controllerOf(app, id)) target->window().view().forceFrame = true;
  };
  // The session stores this callback, so it captures the weak pointer from the place. A strong one
  // would make the session keep itself alive. If the lock fails, nothing is moved to the Trash.
  controller.session().onDeleted = [&app, session = place.session](const auto& files) {
    if (const auto held = session.lock()) trashDeletedFiles(*held, files, app.dataHome(), tavlo_host::homeTrasher(app.dataHome()));
  };
  tavlo_app::WindowRequestHooks& hooks = controller.window().view().requests().hooks;
  // Each hook takes its own copy of the place, because the local one ends with this function while
  // the hooks stay with the view.
  hooks.onChooseFont = [place](TVUViewHandle* view) {
    chooseFile(ChooseFor::font, view, place, tavlo_app::Panels::shared());
  };
  hooks.onChoosePicture = [place](TVUViewHandle* view) {
    chooseFile(ChooseFor::picture, view, place, tavlo_app::Panels::shared());
  };
  hooks.onChooseSound = [place](TVUViewHandle* view) {
    chooseFile(ChooseFor::sound, view, place, tavlo_app::Panels::shared());
  };
  hooks.onScreenshot = [&app, place](bool save) {
    // The pasteboard is looked up at the moment of the request, and without one neither saving nor
    // copying takes place.
    if (app.pasteboard != nullptr) screenshotFlow(save, place, *app.pasteboard, tavlo_app::Panels::shared());
  };
  controller.window().view().onExportDrag = [&app, id = place.window](TVUViewHandle* view) {
    dragExportOut(app.loop(), SDL_GetWindowFromID(id), view);
  };
  hooks.onSpriteExport = [&app, place](TVUViewHandle* view, bool save) {
    if (app.pasteboard != nullptr) spriteExportFlow(view, save, place, *app.pasteboard, tavlo_app::Panels::shared());
  };
}

}  // namespace

std::optional<std::string> convertWindowProject(AppDelegate& app, AppWindowController& controller) {
  // Held by the answer too, which may come after this returns.
  const auto made = std::make_shared<std::optional<std::string>>();
  convertProject(projectPlace(app, controller), tavlo_app::Panels::shared(),
                 [made](const std::optional<std::string>& converted) { *made = converted; });
  // Holds the new place only if the conversion finished before convertProject returned. If a panel
  // is still open this copies none, and the later answer goes into the shared box, where nobody
  // reads it.
  return *made;
}

void installShellFlows(AppDelegate& app) {
  // Earlier handlers have the first say, and the short circuit means a command place is built only
  // when they decline. A handler that wraps this one afterwards, as SheetLink does, is asked
  // before both.
  app.performMore = [&app, earlier = app.performMore](AppWindowController& controller, const std::string& command) {
    return (earlier && earlier(controller, command)) ||
           performWindowCommand(command, commandPlace(app, controller), tavlo_app::Panels::shared());
  };
  // Reaches only windows added from now on, so the flows have to be installed before the first
  // project opens.
  app.onAdded.push_back([&app](AppWindowController& controller) { connectFileFlows(app, controller); });
}

}  // namespace tavlo_program
