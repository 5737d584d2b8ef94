// The home window's life: made hidden at launch, shown by the launch and by
// "app.home", hidden by its close button, its action queue drained on a timer.
#include "shells/linux/app/home/home_window.h"

#include <SDL2/SDL.h>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/help_site.h"
#include "shells/linux/host/host_home.h"

namespace tavlo_app {

const std::set<std::string>& homeCommands() {
  static const std::set<std::string> commands = {"file.new-project", "file.open", "file.open-folder",
                                                 "app.home",         "app.settings", "app.about",
                                                 "app.quit",         "app.hide",     "window.close"};
  return commands;
}

// Commands starting with help. are enabled by the site lookup alone and need no entry in
// homeCommands(); the others must be in that set. A help command without a page, such as
// help.read-me, is refused.
bool homeCommandEnabled(const std::string& command) {
  // The web pages are offered in English whatever the interface's language.
  if (command.starts_with("help.")) return helpSiteURL(command, "en").has_value();
  return homeCommands().count(command) != 0;
}

std::unique_ptr<HomeWindow> HomeWindow::open(tavlo_gpu::WindowSystem& system,
                                             std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_host::MainLoop& loop,
                                             tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults,
                                             HomeServices& services, HomeProjects& projects,
                                             const std::string& dataHome, std::string& error) {
  // The constructor is private, so make_unique cannot reach it. fonts is copied here because the
  // next statement moves it into the pane.
  std::unique_ptr<HomeWindow> made(new HomeWindow(system, fonts, loop, services, projects));
  made->pane_ = PaneWindow::open(system, TVU_VIEW_HOME, std::move(fonts), kHomeTitle, kHomeWidth, kHomeHeight,
                                 nullptr, nullptr, error);
  if (made->pane_ == nullptr) return nullptr;
  SDL_Window* window = made->pane_->port().window();
  // Shown by the launch or "app.home" only.
  SDL_HideWindow(window);
  SDL_SetWindowMinimumSize(window, kHomeMinimumWidth, kHomeMinimumHeight);
  // The callbacks below hold this raw pointer. It stays valid when the unique_ptr is returned,
  // since only the ownership moves, not the object.
  HomeWindow* self = made.get();
  PaneView& pane = made->pane_->view();
  pane.validateCommand = [self](const std::string& command) { return self->validateCommand(command); };
  pane.performCommand = [self](const std::string& command) { self->performCommand(command); };

  TVUViewHandle* home = made->view();
  tvu_home_set_platform(home, 1);
  places.installPlaceWordsHook();
  places.otherEditionPlaces().adoptRecents(places.sharedRecents(), defaults);
  // The order matters: the actions need the pane's view handle, and the flows are built on the
  // actions.
  made->actions_ = std::make_unique<HomeActions>(home, places, defaults, services);
  made->flows_ = std::make_unique<HomeFlows>(*made->actions_, projects, services, loop, dataHome);
  made->flows_->showHome = [self] { self->show(); };
  made->flows_->beginSaveAs = [self](tavlo_host::HostSession& session, bool folderForced) {
    self->beginSaveAs(session, folderForced);
  };
  // The catalogue may ask for the view again after this window is gone. The weak pointer to alive_
  // has expired by then, and null is handed back instead of a dead handle.
  tavlo_host::HostHome::fillCatalog(home, loop, [home, alive = std::weak_ptr<bool>(made->alive_)] {
    return alive.expired() ? nullptr : home;
  });
  made->actions_->reload();
  places.refineProjectsFolder(loop, [self, alive = std::weak_ptr<bool>(made->alive_)] {
    if (!alive.expired()) self->actions_->reload();
  });
  // The timer holds self without an alive_ check, so the destructor has to cancel it.
  made->timer_ = loop.every(kHomeActionInterval, [self] { self->drainActions(); });
  return made;
}

// Expiring alive_ turns away late callbacks, and cancelling the timer stops the drains. The sheet
// leaves the program's window list before the member that owns it is destroyed, so the list keeps
// no dangling pointer.
HomeWindow::~HomeWindow() {
  alive_.reset();
  loop_.cancel(timer_);
  if (saving_.sheet != nullptr && projects_.removeSheet) projects_.removeSheet(saving_.sheet.get());
}

void HomeWindow::handle(const SDL_Event& event, double time) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE) {
    performCommand("window.close");
    return;
  }
  pane_->handle(event, time);
}

// A minimised window counts as not visible, so show() centres it as well as restoring it.
bool HomeWindow::visible() const {
  const std::uint32_t flags = pane_->port().flags();
  return (flags & SDL_WINDOW_SHOWN) != 0 && (flags & SDL_WINDOW_HIDDEN) == 0 && (flags & SDL_WINDOW_MINIMIZED) == 0;
}

void HomeWindow::show() {
  actions_->reload();
  SDL_Window* window = pane_->port().window();
  if (!visible()) SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  // Restoring a window that is not minimised would map it again under the person's pointer.
  if ((SDL_GetWindowFlags(window) & SDL_WINDOW_MINIMIZED) != 0) SDL_RestoreWindow(window);
  SDL_ShowWindow(window);
  SDL_RaiseWindow(window);
  pane_->view().shown();
}

void HomeWindow::hide() { SDL_HideWindow(pane_->port().window()); }

void HomeWindow::drainActions() {
  actions_->drain();
  TVUHomeAction next{};
  // The sheet is tested again before each read because an action can close it: a cancel ends the
  // saving, and the handle goes with it.
  while (saving_.sheet != nullptr && tvu_home_next_action(saving_.sheet->view().view(), &next) != 0) {
    runSaveAction(next.kind, next.value, next.text != nullptr ? next.text : "");
  }
}

void HomeWindow::performCommand(const std::string& command) {
  // Calling an empty std::function throws, so a service the program left unset is skipped.
  auto call = [](const std::function<void()>& service) {
    if (service) service();
  };
  if (command == "file.new-project") {
    tvu_home_new_project(view());
  } else if (command == "file.open") {
    call(services_.showOpenPanel);
  } else if (command == "file.open-folder") {
    call(services_.showOpenFolderPanel);
  } else if (command == "app.home") {
    show();
  } else if (command == "app.settings" || command == "app.about") {
    if (services_.showSettings) services_.showSettings(command == "app.about" ? "about" : "");
  } else if (command == "app.quit") {
    call(services_.quit);
  } else if (command == "app.hide") {
    call(services_.hide);
  } else if (command == "window.close") {
    // Hidden first, so onClosed already finds visible() false.
    hide();
    if (onClosed) onClosed();
  } else if (command == "help.whats-new") {
    tvu_home_show_whats_new(view());
  } else if (const auto page = helpSiteURL(command, tvu_locale()); page.has_value() && services_.openLink) {
    services_.openLink(*page);
  } else {
    // Reached by unknown commands, by help commands without a page, and by help pages when no
    // openLink is set.
    call(services_.beep);
  }
}

}  // namespace tavlo_app
