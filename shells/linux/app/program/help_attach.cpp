/*
 * Builds the help and settings windows and ties them to the application, the home window and the
 * assistant's live host. attach() creates both with shared fonts, then installs hooks that lead
 * links, commands and language changes to them; the settings window reaches back through the
 * callbacks made in settingsActions(). Some hooks cannot be taken out again, so those test a weak
 * `alive_`, while the destructor unsets the others. The application, the live host and the home
 * services are borrowed, and must outlast the attachment.
 */
#include "shells/linux/app/program/help_attach.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "shells/linux/app/home/home_services.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/window_controller.h"
#include "shells/linux/app/sheets/sign_in_sheet.h"
#include "shells/linux/app/window/help_site.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/updates.h"

namespace tavlo_program {

std::unique_ptr<HelpAttachment> HelpAttachment::attach(AppDelegate& app, tavlo_mcp::McpLiveHost& live,
                                                       tavlo_app::HomeServices* home, bool keepTitles,
                                                       std::shared_ptr<tavlo_sheets::SheetContext> sheets) {
  std::string reason;
  auto fonts = tavlo_render::FontSet::create(false, reason);
  if (fonts == nullptr) {
    std::fprintf(stderr, "tavlo: the help and settings windows have no fonts: %s\n", reason.c_str());
    return nullptr;
  }
  std::unique_ptr<HelpAttachment> made(new HelpAttachment(app, live));
  // The closures below capture this reference, which means the heap object itself and not the
  // local `made`, so they stay valid when the pointer is returned.
  HelpAttachment& it = *made;
  it.home_ = home;
  it.sheets_ = std::move(sheets);
  // Never configured on Linux: nothing starts, and the settings show updates as unavailable.
  tavlo_host::Updates::shared().start();
  it.updater_ = std::make_unique<tavlo_app::HostSettingsUpdater>(tavlo_host::Updates::shared());

  tavlo_app::HelpWindow::Actions helpActions;
  helpActions.openLink = [&app](const std::string& link) { app.services().openLink(link); };
  helpActions.beep = [&app](SDL_Window* window) { app.services().beep(window); };
  // The settings window does not exist yet at this point; the closure looks it up when called, so
  // the help window can be built first.
  helpActions.openSettings = [&it](const std::string& section) { it.settings_->show(section); };
  helpActions.quit = [&app] { app.terminate(); };
  helpActions.closed = [&app] { app.windowHidden(); };
  it.help_ = std::make_unique<tavlo_app::HelpWindow>(app.system(), app.windows(), app.loop(), fonts, &app.defaults(),
                                                     std::move(helpActions), tavlo_host::HostResources::help());
  it.settings_ = std::make_unique<tavlo_app::SettingsWindow>(app.system(), app.windows(), app.loop(), fonts,
                                                             &app.defaults(), *it.updater_, it.settingsActions());

  // The help ships with the application: its pages open in the help window, never on a web site.
  app.services().openInside = [&it, alive = std::weak_ptr<bool>(it.alive_),
                               folder = tavlo_host::HostResources::help()](const std::string& link) {
    // False tells the caller that the link was not taken here: the attachment is gone, no help
    // folder was found, or the link names no shipped page.
    if (alive.expired() || !folder.has_value()) return false;
    const auto target = tavlo_app::shippedHelpTarget(link, *folder);
    if (!target.has_value()) return false;
    // Out of the call that asked: the help view itself may be answering its own request.
    it.app_.loop().post([&it, alive, page = *target] {
      // Tested again, since the attachment may have gone between the post and this turn of the
      // loop.
      if (!alive.expired()) it.help_->show(page);
    });
    return true;
  };

  // The project windows' way to Settings; the help and settings windows take their own.
  app.performMore = [&it, alive = std::weak_ptr<bool>(it.alive_), earlier = app.performMore](
                        AppWindowController& controller, const std::string& command) {
    // These two commands are answered before the earlier handlers are asked. Everything else goes
    // on to them, and so do these two once the attachment is gone.
    if (!alive.expired() && (command == "app.settings" || command == "app.about")) {
      it.settings_->show(command == "app.about" ? "about" : "");
      return true;
    }
    return earlier && earlier(controller, command);
  };
  // This hook and `settingsInfo` below carry no `alive_` test, so the destructor has to unset
  // them.
  if (home != nullptr) home->showSettings = [&it](const std::string& section) { it.settings_->show(section); };
  // The projects folder moved: the settings window names it again.
  app.places().settingsInfo = [&it](const std::string& placeText) { it.settings_->pushProjectsFolder(placeText); };
  // With `keepTitles` set, the windows keep their titles when the language changes.
  if (!keepTitles) {
    app.onLocaleChanged.push_back([&it, alive = std::weak_ptr<bool>(it.alive_)] {
      if (alive.expired()) return;
      it.help_->retitle();
      it.settings_->retitle();
    });
  }
  return made;
}

HelpAttachment::~HelpAttachment() {
  app_.services().openInside = nullptr;
  app_.places().settingsInfo = nullptr;
  // The hooks above stay in the application's lists, finding nothing to do from now on.
  alive_.reset();
  // Writes into the home services, which are not owned here and so must still exist at this point.
  if (home_ != nullptr) home_->showSettings = nullptr;
}

// Raises the frontmost project window and tells the application so, for what the settings window
// asks of a project to show in front. Null when there is no project window, and then nothing is
// raised.
AppWindowController* HelpAttachment::frontProject() {
  AppWindowController* front = app_.frontmostProject();
  if (front == nullptr) return nullptr;
  SDL_RaiseWindow(front->window().port().window());
  app_.broughtToFront(*front);
  return front;
}

tavlo_app::SettingsWindow::Actions HelpAttachment::settingsActions() {
  tavlo_app::SettingsWindow::Actions actions;
  // Local references let most closures capture the application or the live host directly; only
  // those that need the help window or frontProject() capture `this`.
  AppDelegate& app = app_;
  tavlo_mcp::McpLiveHost& live = live_;
  actions.openLink = [&app](const std::string& link) { app.services().openLink(link); };
  actions.beep = [&app](SDL_Window* window) { app.services().beep(window); };
  actions.log = [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); };
  actions.quit = [&app] { app.terminate(); };
  actions.closed = [&app] { app.windowHidden(); };
  actions.showHelp = [this](const std::string& target) { help_->show(target); };
  actions.copyText = [&app](const std::string& text) {
    if (app.pasteboard != nullptr) app.pasteboard->setText(text);
  };
  actions.assistant = [&live] {
    // The address is passed on only while the live host runs; otherwise that field is empty.
    return tavlo_app::AssistantValues{live.status().settingsText(), live.running() ? live.url() : "",
                                      live.allowedText()};
  };
  actions.watchAssistant = [&live](std::function<void()> listener) { live.onChange.push_back(std::move(listener)); };
  actions.newToken = [&live] { live.newToken(); };
  actions.forgetAllowed = [&live](const std::string& client) { live.forgetAllowed(client); };
  actions.clientSetupText = [&live](const std::string& command) { return live.clientSetupText(command); };
  actions.projectsFolder = [&app] { return app.places().projectsFolder().url; };
  actions.projectsFolderText = [&app] { return app.places().placeText(); };
  actions.performInProject = [this](const std::string& command) {
    AppWindowController* front = frontProject();
    if (front == nullptr) return false;
    // True means only that a project was there to receive the command; its outcome is not looked
    // at.
    front->perform(command);
    return true;
  };
  actions.searchInProject = [this](const std::string& query) {
    AppWindowController* front = frontProject();
    if (front == nullptr) return false;
    // The query travels inside the command's name: "tiles" is sent as "help.search:tiles". This
    // goes straight to the session, so a frame is asked of the view afterwards to show the result.
    front->session().perform("help.search:" + query);
    front->window().view().forceFrame = true;
    return true;
  };
  // Without a sheet context the sign-in action stays unset. With one, the closure holds its own
  // shared reference, so the context lives as long as the action does.
  if (sheets_ != nullptr) {
    actions.signIn = [sheets = sheets_, &app](tavlo_app::PaneWindow& over) {
      tavlo_sheets::SignInSheet::show(*sheets, tavlo_sheets::SheetParent{&over, &over.port()}, std::nullopt,
                                      &app.defaults(), [](const std::string&) {});
    };
  }
  return actions;
}

}  // namespace tavlo_program
