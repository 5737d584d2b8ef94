// The editor's run: set-up, one project window, the command switch, quitting and
// the --screenshot picture.
#include "shells/linux/app/program/application.h"

#include <SDL2/SDL.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iostream>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/compose/register_editor.h"
#include "platform/files/bounded_read.h"
#include "platform/gpu/window_system.h"
#include "shells/linux/app/home/home_window.h"
#include "shells/linux/app/program/home_launch.h"
#include "shells/linux/app/program/instance_channel.h"
#include "shells/linux/app/program/locale_list.h"
#include "shells/linux/app/program/services.h"
#include "shells/linux/app/window/app_windows.h"
#include "shells/linux/app/window/colour_panel.h"
#include "shells/linux/app/window/project_window.h"
#include "shells/linux/host/host_import.h"
#include "shells/linux/host/host_places.h"
#include "shells/linux/host/host_prefs.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/sdl_main_loop.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/xdg_places.h"
#include "shells/linux/render/png_file.h"

namespace tavlo_program {
namespace {

// Project archives larger than this are not opened.
constexpr std::uint64_t kLargestProject = std::uint64_t{1} << 31;
// How often a signal to quit, and a project handed over, are looked for.
constexpr double kSignalPoll = 0.1;
constexpr double kHandOverPoll = 0.1;
constexpr int kGameRunning = 1;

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

// The project windows and what the program does for them.
class Editor {
 public:
  Editor(const Arguments& arguments, tavlo_host::SdlMainLoop& loop, tavlo_gpu::WindowSystem& system,
         tavlo_host::UserDefaults& defaults, DesktopServices& services)
      : arguments_(arguments), loop_(loop), system_(system), defaults_(defaults), services_(services),
        windows_(loop) {}
  ~Editor() {
    for (const auto& window : open_) windows_.remove(window.get());
    if (home_ != nullptr) windows_.remove(home_);
  }

  // The home window: shown when no project is open, routed like the others.
  void setHome(tavlo_app::HomeWindow* home) {
    home_ = home;
    windows_.add(home);
  }
  bool anyProjectOpen() const {
    return std::any_of(open_.begin(), open_.end(), [](const auto& window) { return !window->closed(); });
  }
  // What the home flows do with the project windows.
  tavlo_app::HomeProjects homeProjects();
  std::function<bool(tavlo_host::HostSession& session, const std::string& command)> homeCommand;

  // Opens the project at `path` in a window, or raises the window that has it
  // open already; false with the reason on standard error.
  bool open(const std::string& path) {
    std::error_code error;
    // One window per file, however it is named: links and relative paths resolve to one.
    std::filesystem::path file = std::filesystem::canonical(path, error);
    if (error) file = std::filesystem::absolute(path, error);
    for (const auto& window : open_) {
      if (!window->closed() && window->session().url == file.string()) {
        window->raise();
        return true;
      }
    }
    if (std::filesystem::is_directory(file, error)) {
      std::fprintf(stderr, "tavlo: %s: folder projects open once the editor keeps folders\n", path.c_str());
      return false;
    }
    std::vector<std::uint8_t> bytes;
    const tavlo_files::ReadOutcome read = tavlo_files::readFileBounded(file, kLargestProject, bytes);
    if (read != tavlo_files::ReadOutcome::Read) {
      std::fprintf(stderr, "tavlo: %s\n", tavlo_files::readFailureText(file, read, kLargestProject).c_str());
      return false;
    }
    auto session = tavlo_host::HostSession::create(bytes, file.string(), file.stem().string(), &defaults_, loop_);
    if (session == nullptr) {
      std::fprintf(stderr, "tavlo: %s: %s\n", path.c_str(),
                   tvu_words("The file couldn't be opened because it isn't in the correct format."));
      return false;
    }
    return show(session);
  }

  // Shows a session in a new project window; false with the reason on standard error.
  bool show(const std::shared_ptr<tavlo_host::HostSession>& session) {
    std::string reason;
    auto window = tavlo_app::ProjectWindow::open(system_, session, reason);
    if (window == nullptr) {
      std::fprintf(stderr, "tavlo: cannot open a window: %s\n", reason.c_str());
      return false;
    }
    tavlo_app::ProjectWindow* shown = window.get();
    windows_.add(shown);
    open_.push_back(std::move(window));
    session->onCommand = [this, shown](const std::string& command, const std::optional<tavlo_host::HostSession::Pane>& pane) {
      // The home window's part comes first (the save sheet of a project without a place).
      if (homeCommand && homeCommand(shown->session(), command)) return;
      // The pane the command came from takes its edit and clipboard commands next.
      if (shown->session().paneCommand(command, pane, tavlo_app::SdlPasteboard::shared())) {
        shown->view().forceFrame = true;
        return;
      }
      perform(*shown, command);
    };
    shown->view().onDropFiles = [this, shown](const std::vector<std::string>& paths) { importDropped(*shown, paths); };
    shown->onClose = [this, shown] { closeWindow(*shown); };
    session->onOpenURL = [this](const std::string& link) { services_.openLink(link); };
    if (arguments_.screenshot.has_value() && open_.size() == 1) prepareScreenshot(*shown);
    return true;
  }

  void route(const SDL_Event& event) {
    if (event.type == SDL_LOCALECHANGED) {
      tvu_set_locale(localeList([](const char* name) { return std::getenv(name); }).c_str());
      for (const auto& window : open_) window->view().forceFrame = true;
      return;
    }
    windows_.route(event);
    if (event.type == SDL_WINDOWEVENT &&
        (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)) {
      activityChanged();
    }
  }

  // Saves every project before the program ends; false keeps it running.
  bool quitCheck() {
    bool all = true;
    for (const auto& window : open_) {
      if (!window->closed()) all = save(*window, false) && all;
    }
    return all;
  }
  int status() const { return status_; }

 private:
  void perform(tavlo_app::ProjectWindow& window, const std::string& command) {
    if (command == "file.save") {
      if (!save(window, true)) {
        services_.alert(window.port().window(), tvu_words("The file couldn't be saved."), lastFailure_,
                        {tvu_words("OK")});
      }
    } else if (command == "window.close") {
      closeWindow(window);
      return;
    } else if (command == "app.quit") {
      if (quitCheck()) loop_.quit();
    } else {
      std::fprintf(stderr, "Tavlo shell: the command %s has no handler in this window yet\n", command.c_str());
      services_.beep(window.port().window());
    }
    window.view().forceFrame = true;
  }

  // Files dropped on a window go into its project; what was refused is told in one alert.
  void importDropped(tavlo_app::ProjectWindow& window, const std::vector<std::string>& paths) {
    const auto result = window.session().importFiles(tavlo_host::HostImport::read(paths));
    window.view().forceFrame = true;
    if (result.report.empty()) return;
    services_.alert(window.port().window(), tavlo_host::HostImport::Result::title(), result.report, {tvu_words("OK")});
  }

  // The editor is active while one of its windows has focus; leaving it saves.
  void activityChanged() {
    bool active = false;
    for (const auto& window : open_) active = active || (!window->closed() && window->port().focused());
    if (active == active_) return;
    active_ = active;
    tvu_set_app_active(active ? 1 : 0);
    if (!active) quitCheck();
  }

  // Writes the project's archive over its file: when asked to, or when it holds
  // changes not yet written (leaving the editor, closing, quitting).
  bool save(tavlo_app::ProjectWindow& window, bool asked) {
    tavlo_host::HostSession& session = window.session();
    // A project without a place goes to its unsaved copy.
    if (!session.url.has_value()) return !session.writer || session.flush();
    if (!asked && !session.edited()) return true;
    const auto archive = session.archive();
    errno = 0;
    if (archive.has_value() && tavlo_host::HostSession::write(*archive, *session.url)) {
      session.setEdited(false);
      return true;
    }
    lastFailure_ = errno != 0 ? std::strerror(errno) : "";
    std::fprintf(stderr, "tavlo: %s: %s\n", session.url->c_str(), tvu_words("The file couldn't be saved."));
    return false;
  }

  void closeWindow(tavlo_app::ProjectWindow& window) {
    if (window.closed() || !save(window, false)) return;
    window.close();
    windows_.remove(&window);
    // Freed once the call that closed it has returned.
    loop_.post([this, gone = &window] {
      std::erase_if(open_, [gone](const auto& kept) { return kept.get() == gone; });
      // The last project closed: back to the home window, or the end without one.
      if (open_.empty() && home_ != nullptr) {
        home_->show();
      } else if (open_.empty()) {
        loop_.quit();
      }
    });
  }

  void prepareScreenshot(tavlo_app::ProjectWindow& window) {
    if (arguments_.run) tvu_game_run(window.session().game());
    // Until the picture is taken every tick draws, so the game keeps moving too.
    window.view().onPreviewFrame = [this, &window] {
      if (!pictureTaken_) window.view().forceFrame = true;
    };
    window.port().beforePresent = [this, &window](int width, int height) {
      if (pictureTaken_ || !pictureReady(window)) return;
      pictureTaken_ = true;
      const auto pixels = system_.device().readPixels(tavlo_gpu::kNoHandle, width, height);
      if (pixels.empty() || !tavlo_render::png::write(pixels, width, height, *arguments_.screenshot)) {
        std::fprintf(stderr, "tavlo: cannot write the picture %s\n", arguments_.screenshot->c_str());
        status_ = 1;
      }
      loop_.post([this] {
        if (quitCheck()) loop_.quit();
      });
    };
  }

  bool pictureReady(tavlo_app::ProjectWindow& window) const {
    if (!arguments_.run) return true;
    TVUGame* game = window.session().game();
    // A game that stopped or failed is pictured as it stands.
    return tvu_game_state(game) != kGameRunning || tvu_game_frame_number(game) >= arguments_.ticks;
  }

  const Arguments& arguments_;
  tavlo_host::SdlMainLoop& loop_;
  tavlo_gpu::WindowSystem& system_;
  tavlo_host::UserDefaults& defaults_;
  DesktopServices& services_;
  tavlo_app::AppWindows windows_;
  std::vector<std::unique_ptr<tavlo_app::ProjectWindow>> open_;  // in opening order
  tavlo_app::HomeWindow* home_ = nullptr;
  bool pictureTaken_ = false;
  bool active_ = true;
  int status_ = 0;
  std::string lastFailure_;  // why the last save failed, for its alert
};

tavlo_app::HomeProjects Editor::homeProjects() {
  tavlo_app::HomeProjects projects;
  auto windowOf = [this](tavlo_host::HostSession& session) -> tavlo_app::ProjectWindow* {
    for (const auto& window : open_) {
      if (!window->closed() && &window->session() == &session) return window.get();
    }
    return nullptr;
  };
  projects.openProject = [this](const std::string& path) { return open(path); };
  projects.addWindow = [this](std::shared_ptr<tavlo_host::HostSession> session) { return show(session); };
  projects.sessions = [this] {
    std::vector<std::shared_ptr<tavlo_host::HostSession>> sessions;
    for (const auto& window : open_) {
      if (!window->closed()) sessions.push_back(window->session().shared_from_this());
    }
    return sessions;
  };
  projects.raise = [windowOf](tavlo_host::HostSession& session) {
    if (auto* window = windowOf(session)) window->raise();
  };
  projects.discard = [this, windowOf](tavlo_host::HostSession& session) {
    auto* window = windowOf(session);
    if (window == nullptr) return;
    // Discarded: nothing of it is written again.
    session.writer = nullptr;
    session.setEdited(false);
    closeWindow(*window);
  };
  projects.placeChanged = [windowOf](tavlo_host::HostSession& session) {
    if (auto* window = windowOf(session)) window->view().forceFrame = true;
  };
  projects.windowOf = [windowOf](tavlo_host::HostSession& session) -> std::pair<tavlo_app::ShellWindow*,
                                                                                 tavlo_app::SdlWindowPort*> {
    auto* window = windowOf(session);
    if (window == nullptr) return {nullptr, nullptr};
    return {window, &window->port()};
  };
  projects.addSheet = [this](tavlo_app::ShellWindow* sheet) { windows_.add(sheet); };
  projects.removeSheet = [this](tavlo_app::ShellWindow* sheet) { windows_.remove(sheet); };
  return projects;
}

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

  // A running editor takes the project instead; a picture is always this process's own.
  const auto socketPath = instanceSocketPath([](const char* name) { return std::getenv(name); });
  std::string handed;
  if (!arguments.screenshot.has_value() && socketPath.has_value()) {
    std::error_code error;
    // Without a project the running editor is asked for its home window (an empty line).
    if (arguments.path.has_value()) handed = std::filesystem::absolute(*arguments.path, error).string();
    if (handOver(*socketPath, handed)) {
      std::printf("tavlo: handed %s to the running Tavlo\n", handed.empty() ? "the home window" : handed.c_str());
      return 0;
    }
  }

  // Signals and the last window are the program's to act on, after saving.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  tavlo_host::SdlMainLoop loop;
  if (!loop.isStarted()) {
    std::fprintf(stderr, "tavlo: cannot open a window: %s\n", SDL_GetError());
    return 1;
  }

  const tavlo_host::Environment environment = [](const char* name) { return std::getenv(name); };
  const tavlo_host::XdgPlaces places = tavlo_host::xdgPlaces(environment);
  tvu::registerEditor();
  tavlo_host::UserDefaults defaults(tavlo_host::defaultsPath(places), loop);
  tavlo_host::HostPrefs prefs(defaults, loop);
  tavlo_host::HostPrefs::sayDevice(physicalMemory());
  prefs.load();
  prefs.sayLaunch(tavlo_host::HostPlaces::recentsFile(places));
  tvu_set_locale(localeList(environment).c_str());
  prefs.start();
  std::string reason;
  auto system = tavlo_gpu::WindowSystem::create(reason);
  if (system == nullptr) {
    std::fprintf(stderr, "tavlo: cannot open a window: %s\n", reason.c_str());
    return 1;
  }
  int status = 1;
  {
    const char* answers = std::getenv("TAVLO_SCRIPTED_ANSWERS");
    DesktopServices services(answers != nullptr ? std::optional<std::string>(answers) : std::nullopt, std::cerr);
    if (services.scripted()) {
      tavlo_app::ColourPanel::shared().setAsker(tavlo_app::scriptedColourAsker(
          [&services] { return services.nextAnswer(); }, [&services](const std::string& line) { services.note(line); }));
    }
    Editor editor(arguments, loop, *system, defaults, services);
    // The home window and the places every home flow shares.
    tavlo_host::ShellPlaces shellPlaces(places, tavlo_host::HostPlaces::sandboxed(environment), defaults);
    tavlo_app::HomeServices homeServices = homeServicesOf(services, [&editor, &loop] {
      if (editor.quitCheck()) loop.quit();
    });
    tavlo_app::HomeProjects homeProjects = editor.homeProjects();
    keepUnsavedCopies(homeProjects, shellPlaces);
    std::unique_ptr<tavlo_app::HomeWindow> home =
        openHomeWindow(*system, loop, shellPlaces, defaults, homeServices, homeProjects, places.dataHome);
    if (home == nullptr) return 1;
    editor.setHome(home.get());
    editor.homeCommand = [&home](tavlo_host::HostSession& session, const std::string& command) {
      return home->flows().wrappedCommand(session, command);
    };
    int homeStatus = 0;  // 1 when the home window's picture could not be written
    // Closing the home window with no project open ends the program, as closing the last window does.
    home->onClosed = [&editor, &loop] {
      if (!editor.anyProjectOpen() && editor.quitCheck()) loop.quit();
    };
    if (arguments.path.has_value() && !editor.open(*arguments.path)) return 1;
    // Nothing opened: the very first launch makes a new game, any other shows the home window.
    if (!arguments.path.has_value() && (arguments.screenshot.has_value() || !home->flows().firstRun())) {
      if (arguments.screenshot.has_value()) {
        prepareHomeScreenshot(*home, *system, loop, *arguments.screenshot, homeStatus);
      }
      home->show();
    }
    loop.onEvent = [&editor](const SDL_Event& event) { editor.route(event); };
    struct sigaction action{};
    action.sa_handler = &noteQuitSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    loop.every(kSignalPoll, [&editor, &loop] {
      if (gQuitSignal == 0) return;
      gQuitSignal = 0;
      if (editor.quitCheck()) loop.quit();
    });
    InstanceListener listener;
    if (!arguments.screenshot.has_value() && socketPath.has_value() && listener.listen(*socketPath)) {
      loop.every(kHandOverPoll, [&listener, &editor, &home] {
        listener.poll([&editor, &home](const std::string& line) {
          if (!line.empty()) {
            editor.open(line);
          } else {
            home->show();
          }
        });
      });
    }
    loop.run();
    status = std::max(editor.status(), homeStatus);
    // The script's answers end with the run.
    tavlo_app::ColourPanel::shared().setAsker(tavlo_app::zenityColourAsker());
  }
  // The last changes of the preferences and the window's layout reach the disk.
  prefs.poll();
  defaults.flush();
  return status;
}

}  // namespace tavlo_program
