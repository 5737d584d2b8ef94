// The editor's run: the host set up in the launch's order, the application and
// its project windows, signals and SDL's quit event that quit as "app.quit"
// does, the hand-over from a later tavlo, and the --screenshot picture.
#include "shells/linux/app/program/application.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/access/menu_model.h"
#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/assistant_link.h"
#include "shells/linux/app/program/desktop_look.h"
#include "shells/linux/app/program/game_window_link.h"
#include "shells/linux/app/program/hand_overs.h"
#include "shells/linux/app/program/help_attach.h"
#include "shells/linux/app/program/home_attach.h"
#include "shells/linux/app/program/instance_channel.h"
#include "shells/linux/app/program/locale_list.h"
#include "shells/linux/app/program/recents_link.h"
#include "shells/linux/app/program/screenshot_run.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/app/program/shell_flows.h"
#include "shells/linux/app/program/sheet_link.h"
#include "shells/linux/app/sheets/account_start.h"
#include "shells/linux/app/window/colour_panel.h"
#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/panels.h"
#include "shells/linux/host/help_files.h"
#include "shells/linux/host/host_age.h"
#include "shells/linux/host/host_microphone.h"
#include "shells/linux/host/host_packs.h"
#include "shells/linux/host/host_places.h"
#include "shells/linux/host/host_prefs.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/sdl_main_loop.h"
#include "shells/linux/host/shared_http.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/resources/xdg_places.h"
#include "shells/linux/render/host_capture.h"

namespace tavlo_program {
namespace {

// How often a signal to quit is looked for.
constexpr double kSignalPoll = 0.1;

volatile std::sig_atomic_t gQuitSignal = 0;

void noteQuitSignal(int) { gQuitSignal = 1; }

std::string environmentText(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

std::uint64_t physicalMemory() {
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long pageSize = ::sysconf(_SC_PAGESIZE);
  return pages > 0 && pageSize > 0 ? static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) : 0;
}

void applyLocale(const tavlo_host::Environment& environment) { tvu_set_locale(localeList(environment).c_str()); }

}  // namespace

bool hasDisplay() { return !environmentText("DISPLAY").empty() || !environmentText("WAYLAND_DISPLAY").empty(); }

int runEditor(const Arguments& arguments) {
  if (!hasDisplay()) {
    std::fprintf(stderr,
                 "tavlo: no display (DISPLAY and WAYLAND_DISPLAY are unset); run it in a desktop session or under "
                 "xvfb-run\n");
    return 1;
  }
  if (arguments.path.has_value()) {
    std::error_code error;
    if (!std::filesystem::exists(*arguments.path, error)) {
      std::fprintf(stderr, "tavlo: no such file or folder: %s\n", arguments.path->c_str());
      return 1;
    }
  }

  // A running editor takes the project (or shows its home window) instead; a
  // picture is always this process's own. The place is held until the editor
  // ends, its last write done.
  const tavlo_host::Environment environment = [](const char* name) { return std::getenv(name); };
  const std::string socketPath = instanceSocketPath(environment);
  const bool guarded = !arguments.screenshot.has_value() && !arguments.access.has_value();
  InstancePlace place;
  if (guarded) {
    std::error_code error;
    const std::string handed =
        arguments.path.has_value() ? std::filesystem::absolute(*arguments.path, error).string() : std::string();
    const std::string named = handed.empty() ? "the home window" : handed;
    switch (joinEditor(place, socketPath, handed)) {
      case Joined::HandedOver:
        std::printf("tavlo: handed %s to the running Tavlo\n", named.c_str());
        return 0;
      case Joined::NoAnswer:
        // Opening here too would put two editors on one project.
        std::fprintf(stderr, "tavlo: the running Tavlo does not answer; %s was not opened\n", named.c_str());
        return 1;
      case Joined::LineBreak:
        std::fprintf(stderr,
                     "tavlo: %s was not opened: its path has a line break in it, which can't be handed to the running "
                     "Tavlo; rename it without one\n",
                     named.c_str());
        return 1;
      case Joined::NotPrivate:
        std::fprintf(stderr, "tavlo: %s is not a folder of your own that only you may enter; a second Tavlo may open "
                             "beside this one\n",
                     std::filesystem::path(socketPath).parent_path().c_str());
        break;
      case Joined::Unavailable:
        std::fprintf(stderr, "tavlo: cannot keep the place of the one running Tavlo (%s); a second Tavlo may open "
                             "beside this one\n",
                     place.failure().c_str());
        break;
      case Joined::Editor: break;
    }
  }
  // A process that SDL forks to show an alert dies with the editor: left
  // behind, it would keep the dead window on screen and the hand-over socket
  // open, swallowing every later start.
  childrenDieWithTheEditor();
  // Signals, SDL's quit event and the last window are the program's to act on, after saving.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  tavlo_host::SdlMainLoop loop;
  if (!loop.isStarted()) {
    std::fprintf(stderr, "tavlo: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }

  const tavlo_host::XdgPlaces xdg = tavlo_host::xdgPlaces(environment);
  tvu::registerEditor();
  // The menu bar the window root draws must match the table it is drawn from.
  if (const std::string differs = tavlo_app::menuLaunchCheck(1); !differs.empty()) std::fprintf(stderr, "%s\n", differs.c_str());
  tavlo_host::UserDefaults defaults(tavlo_host::defaultsPath(xdg), loop);
  tavlo_host::HostPrefs prefs(defaults, loop);
  tavlo_host::HostPrefs::sayDevice(physicalMemory());
  prefs.load();
  prefs.sayLaunch(tavlo_host::HostPlaces::recentsFile(xdg));
  // The pack catalogue: fetched when a pack server is named, never more often than its interval.
  tavlo_host::HostPacks::attach(&loop, &defaults);
  tavlo_host::HostPacks::fetches() = true;
  tavlo_host::HostPacks::refresh(false, tavlo_host::sharedHttpSession(loop));
  tavlo_host::HostMicrophone::announce();
  applyLocale(environment);
  // The assistant's search and read_doc answer from the help before any window
  // opens: with only the home window, nothing else would load it.
  tavlo_host::HelpFiles::loadOnce(tavlo_host::HostResources::help());
  // Dormant: the core does not want the age check in this build, so this stores nothing.
  tavlo_host::HostAge age;
  age.start(defaults, loop, environment);

  std::string reason;
  auto system = tavlo_gpu::WindowSystem::create(reason);
  if (system == nullptr) {
    std::fprintf(stderr, "tavlo: cannot open a window: %s\n", reason.c_str());
    return 1;
  }
  // Pictures of the game (screenshots, the assistant's captures) draw on the windows' context:
  // a second, windowless one cannot be made current beside it.
  tavlo_render::registerCaptureContext(&system->device(), [&system] { return system->makeCurrent(); });
  int status = 0;
  {
    const char* answers = std::getenv("TAVLO_SCRIPTED_ANSWERS");
    DesktopServices services(answers != nullptr ? std::optional<std::string>(answers) : std::nullopt, std::cerr);
    if (services.scripted()) {
      tavlo_app::ColourPanel::shared().setAsker(tavlo_app::scriptedColourAsker(
          [&services] { return services.nextAnswer(); }, [&services](const std::string& line) { services.note(line); }));
    }
    tavlo_host::ShellPlaces places(xdg, tavlo_host::HostPlaces::sandboxed(environment), defaults);
    // File choosers: the script's answers, or zenity with the bell when it is missing.
    tavlo_app::Panels::shared().setAsker(
        services.scripted()
            ? tavlo_app::scriptedPanelAsker([&services] { return services.nextAnswer(); },
                                            [&services](const std::string& line) { services.note(line); })
            : tavlo_app::zenityPanelAsker([&services](std::uint32_t window) { services.beep(SDL_GetWindowFromID(window)); }));
    AppDelegate app(loop, *system, services, defaults, places, xdg.dataHome);
    app.quitLoop = [&loop] { loop.quit(); };
    app.pasteboard = &tavlo_app::SdlPasteboard::shared();
    tavlo_mcp::McpLiveHost& live = tavlo_mcp::McpLiveHost::shared(loop);
    // An alert holds the loop until it is answered: the endpoint answers from its wait.
    live.setAlertWake([&services] { services.wakeAlert(); });
    services.serveDuringAlerts([&live] { live.serveWhileAlertUp(); });
    struct AlertWake {
      tavlo_mcp::McpLiveHost& live;
      ~AlertWake() { live.setAlertWake(nullptr); }  // the services go before the host
    } alertWake{live};
    AssistantLink assistant(app, live);
    installShellFlows(app);
    // Each project window's game window.
    GameWindowLink games(app);
    // File › Open Recent in each project window.
    RecentsLink recents(app);
    // The sheets: their commands ahead of the others, and the assistant's questions.
    SheetLink sheets(app, live);
    // The account's data is asked for from Settings: its chooser goes over that window while it shows.
    HelpAttachment* settingsHost = nullptr;
    // Dormant: the core has no account service in this build, so this starts no driver and reads no secret.
    tavlo_host::HostAccount account(loop, &defaults);
    account.store =
        std::make_unique<tavlo_host::AccountKeychain>(tavlo_secrets::SecretStore(tavlo_secrets::defaultStoreFile()));
    tavlo_sheets::startAccount(
        account, tvu_locale(),
        [desktop = sheetDesktop(app), &settingsHost](const std::string& name, const std::vector<std::uint8_t>& bytes) {
          tavlo_app::PaneWindow* settings = settingsHost != nullptr ? settingsHost->settings().window() : nullptr;
          tavlo_sheets::saveAccountData(desktop, settings != nullptr ? settings->port().window() : nullptr, name, bytes,
                                        [](const std::string& line) { std::fprintf(stderr, "%s\n", line.c_str()); });
        });
    // The home window: shown when the launch opens nothing, and when the last project closes.
    const std::unique_ptr<HomeAttachment> home = HomeAttachment::attach(app, arguments, xdg.dataHome, status);
    if (home == nullptr) {
      tavlo_app::ColourPanel::shared().setAsker(tavlo_app::zenityColourAsker());
      tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
      return 1;
    }
    // The help and settings windows, opened by the project and home windows' commands.
    const std::unique_ptr<HelpAttachment> helpWindows =
        HelpAttachment::attach(app, live, &home->window().services(), arguments.keepTitles, sheets.context());
    settingsHost = helpWindows.get();
    std::unique_ptr<ScreenshotRun> picture;
    if (arguments.screenshot.has_value() || arguments.access.has_value()) picture = std::make_unique<ScreenshotRun>(app, arguments, status);
    loop.onEvent = [&app, &environment, &account](const SDL_Event& event) {
      if (event.type == SDL_LOCALECHANGED) {
        // X11 never sends it; a desktop that does has its new languages read again.
        applyLocale(environment);
        account.setLanguage(tvu_locale());
        for (const auto& controller : app.projects()) controller->window().view().forceFrame = true;
        return;
      }
      app.windows().route(event);
      if (event.type == SDL_WINDOWEVENT &&
          (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
        app.focusChanged();
      }
    };
    loop.onQuitEvent = [&app] { app.terminate(); };
    struct sigaction action{};
    action.sa_handler = &noteQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    loop.every(kSignalPoll, [&app] {
      if (gQuitSignal == 0) return;
      gQuitSignal = 0;
      app.terminate();
    });
    // "Automatic" appearance is the desktop's colour scheme, followed while the editor runs.
    DesktopLook look(app, tavlo_host::DesktopSettings::connect());
    // Launching has finished.
    app.preferencesChanged(tavlo_host::HostPrefs::appearance(), false);
    prefs.onChange = [&app, &assistant](int appearance, bool localeChanged) {
      app.preferencesChanged(appearance, localeChanged);
      assistant.followPreference();
    };
    prefs.start();
    bool nothing = false;
    app.onNothingOpened = [&nothing] { nothing = true; };
    app.launch(arguments.path);
    // Last of the launch: the assistant's server, as the preference says.
    assistant.followPreference();
    // The project named could not be opened (the alert said why), or there is no home window to show.
    if (nothing) {
      prefs.onChange = nullptr;
      tavlo_app::ColourPanel::shared().setAsker(tavlo_app::zenityColourAsker());
      tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
      loop.discardPosted();
      return 1;
    }
    // Hand-overs are answered from now on, whatever the loop is busy with, and
    // carried out by the loop; until now a later start waited for the socket.
    HandOvers handOvers(loop, [&app](const std::string& line) { app.takeHandOver(line); });
    if (place.ours() && handOvers.listen(socketPath)) {
      app.pauseHandOvers = [&handOvers] { return handOvers.pause(); };
      app.resumeHandOvers = [&handOvers] { handOvers.resume(); };
    }
    loop.run();
    // An editor on its way out takes no more: later starts wait for its place.
    handOvers.pause();
    app.pauseHandOvers = nullptr;
    app.resumeHandOvers = nullptr;
    // A sheet or window freed by a task queued in the last turn must go before the window system does.
    loop.discardPosted();
    prefs.onChange = nullptr;
    live.stop();
    // The script's answers end with the run.
    tavlo_app::ColourPanel::shared().setAsker(tavlo_app::zenityColourAsker());
    tavlo_app::Panels::shared().setAsker(tavlo_app::zenityPanelAsker(nullptr));
  }
  // The last changes of the preferences and the windows' layout reach the disk.
  prefs.poll();
  defaults.flush();
  return status;
}

}  // namespace tavlo_program
