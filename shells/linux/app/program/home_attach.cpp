/*
 * Wires the home window and the application together in both directions. Requests from the home
 * window go through the callbacks in services_ and projects_ into the AppDelegate, which owns the
 * project windows; those about a given session first look up its controller. The application
 * reaches the home window through hooks that attach() installs once the window exists. Most
 * callbacks hold plain references to the application, the window or this object, so lifetimes
 * matter: the destructor unregisters the window and empties the single-slot hooks.
 */
#include "shells/linux/app/program/home_attach.h"

#include <SDL2/SDL_video.h>

#include <algorithm>

#include "shells/linux/app/home/home_panels.h"
#include "shells/linux/app/program/home_launch.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/window/open_panels.h"

namespace tavlo_program {

std::unique_ptr<HomeAttachment> HomeAttachment::attach(AppDelegate& app, const Arguments& arguments,
                                                       const std::string& dataHome, int& status) {
  // The constructor is private, so make_unique cannot be used. The object stays at one heap
  // address when the pointer is returned, which keeps the references captured below valid.
  std::unique_ptr<HomeAttachment> made(new HomeAttachment(app));
  HomeAttachment& it = *made;
  it.services_ = homeServicesOf(app.services(), [&app] { app.terminate(); });
  auto openers = [&app] {
    return tavlo_app::ProjectOpeners{[&app](const std::string& file) { app.openProject(file); },
                                     [&app](const std::string& folder) { app.openFolder(folder); }};
  };
  // The panel callbacks outlive this function, so each keeps its own copy of openers and builds a
  // fresh ProjectOpeners when called.
  it.services_.showOpenPanel = [openers] { tavlo_app::showOpenPanel(tavlo_app::Panels::shared(), openers()); };
  it.services_.showOpenFolderPanel = [openers] {
    tavlo_app::showOpenFolderPanel(tavlo_app::Panels::shared(), openers());
  };
  tavlo_app::useHomePanels(it.services_, tavlo_app::Panels::shared());
  it.projects_ = it.projectsOf();
  // Both members are filled before they are passed by reference. home_ is declared after them in
  // the class, so it is destroyed before them.
  it.home_ = openHomeWindow(app.system(), app.loop(), app.places(), app.defaults(), it.services_, it.projects_,
                            dataHome);
  // No hook is installed yet at this point. The destructor still runs for the half-made object,
  // which is why it checks home_ for null.
  if (it.home_ == nullptr) return nullptr;
  tavlo_app::HomeWindow& home = *it.home_;
  app.windows().add(&home);
  // Hiding the home window with no project open ends the application.
  home.onClosed = [&app] { app.windowHidden(); };
  const bool picture = arguments.screenshot.has_value() || arguments.access.has_value();
  // With a picture requested the && stops early, so the home window's firstRun() is not even
  // called.
  app.firstRun = [&home, picture] { return !picture && home.flows().firstRun(); };
  app.showHome = [&home] { home.show(); };
  app.reloadHome = [&home] { home.actions().reload(); };
  app.openUnsaved = [&it, &home](const std::string& reference) -> AppWindowController* {
    const auto session = home.flows().openUnsavedProject(reference);
    // Null either when the flow gives no session or when no open window shows the one it gave.
    return session != nullptr ? it.controllerOf(*session) : nullptr;
  };
  app.wrapCommands = [&home](AppWindowController& controller) {
    // The present handler is moved out before its replacement is stored, and the replacement falls
    // back to it with the same command and pane when the home window declines. Wrapping one
    // controller twice would ask the home window twice.
    auto perform = std::move(controller.session().onCommand);
    controller.session().onCommand = [&home, &controller, perform](
                                         const std::string& command,
                                         const std::optional<tavlo_host::HostSession::Pane>& pane) {
      if (home.flows().wrappedCommand(controller.session(), command)) return;
      if (perform) perform(command, pane);
    };
  };
  // The last project window closed: the home window comes back.
  app.onClosed.push_back([&app, &home](AppWindowController&) {
    // The list can still hold controllers that are closed, so closed() is tested rather than the
    // list's size: with one closed and one open entry home stays as it is, with only closed
    // entries it is shown.
    const auto& open = app.projects();
    if (std::none_of(open.begin(), open.end(), [](const auto& kept) { return !kept->closed(); })) home.show();
  });
  // Without a project the picture is the home window's.
  if ((arguments.screenshot.has_value() || arguments.access.has_value()) && !arguments.path.has_value()) {
    // status is kept by reference and written when the frame is drawn, after attach() has
    // returned, so the caller's variable must live until then.
    prepareHomeScreenshot(home, app.system(), app.loop(), arguments.screenshot, arguments.access.has_value(), status);
  }
  return made;
}

HomeAttachment::~HomeAttachment() {
  // The application has only a raw pointer to the window, so it is taken off the list before home_
  // is destroyed.
  if (home_ != nullptr) app_.windows().remove(home_.get());
  app_.firstRun = nullptr;
  app_.showHome = nullptr;
  app_.reloadHome = nullptr;
  app_.wrapCommands = nullptr;
  app_.openUnsaved = nullptr;
}

// Matches by the session's address, not its title or path, and passes over closed controllers;
// callers must handle null.
AppWindowController* HomeAttachment::controllerOf(tavlo_host::HostSession& session) {
  for (const auto& controller : app_.projects()) {
    if (!controller->closed() && &controller->session() == &session) return controller.get();
  }
  return nullptr;
}

tavlo_app::HomeProjects HomeAttachment::projectsOf() {
  tavlo_app::HomeProjects projects;
  // Opened, or its window brought to the front; a project that cannot open is alerted by the application.
  projects.openProject = [this](const std::string& path) {
    app_.openProject(path);
    return true;
  };
  // Adding the window comes first; if that fails, nothing is written. The early write is for a
  // session with no url that has a writer, and is skipped when archive() yields nothing.
  projects.addWindow = [this](std::shared_ptr<tavlo_host::HostSession> session) {
    AppWindowController* added = app_.addWindow(session);
    if (added == nullptr) return false;
    // Kept at once, so the home list shows it even if the program ends before the first autosave.
    if (!session->url.has_value() && session->writer) {
      if (const auto archive = session->archive()) session->writer(*archive);
    }
    return true;
  };
  projects.sessions = [this] {
    std::vector<std::shared_ptr<tavlo_host::HostSession>> sessions;
    for (const auto& controller : app_.projects()) {
      // shared_from_this() needs the session to be owned by a shared_ptr already; the returned
      // list then keeps each session alive even if its window closes meanwhile.
      if (!controller->closed()) sessions.push_back(controller->session().shared_from_this());
    }
    return sessions;
  };
  projects.raise = [this](tavlo_host::HostSession& session) {
    if (auto* controller = controllerOf(session)) controller->showInFront();
  };
  projects.discard = [this](tavlo_host::HostSession& session) {
    auto* controller = controllerOf(session);
    if (controller == nullptr) return;
    // Discarded: nothing of it is written again.
    controller->discardOnClose = true;
    session.setEdited(false);
    // Closing comes last, so that it runs with the discard flag set and the session no longer
    // marked edited.
    controller->close();
  };
  projects.placeChanged = [this](tavlo_host::HostSession& session) {
    auto* controller = controllerOf(session);
    if (controller == nullptr) return;
    // The desktop's title too: the window switcher and the task bar name the project by it.
    SDL_SetWindowTitle(controller->window().port().window(), session.title.c_str());
    controller->window().view().forceFrame = true;
  };
  projects.archiveDeleted = [this](tavlo_host::HostSession& session) {
    if (auto* controller = controllerOf(session)) controller->archiveDeleted();
  };
  projects.convertProject = [this](tavlo_host::HostSession& session) -> std::optional<std::string> {
    auto* controller = controllerOf(session);
    return controller != nullptr ? convertWindowProject(app_, *controller) : std::nullopt;
  };
  // Both pointers are null or both are set. They point into the controller, so they must not be
  // kept beyond its window.
  projects.windowOf = [this](tavlo_host::HostSession& session)
      -> std::pair<tavlo_app::ShellWindow*, tavlo_app::SdlWindowPort*> {
    auto* controller = controllerOf(session);
    if (controller == nullptr) return {nullptr, nullptr};
    return {&controller->window(), &controller->window().port()};
  };
  projects.addSheet = [this](tavlo_app::ShellWindow* sheet) { app_.windows().add(sheet); };
  projects.removeSheet = [this](tavlo_app::ShellWindow* sheet) { app_.windows().remove(sheet); };
  return projects;
}

}  // namespace tavlo_program
