// The home window: Tavlo's start screen, one for the whole run. It shows the
// core's home view (the projects list, the starters, sample games and
// snippets) in a decorated window; closing it only hides it. A timer on the
// main loop takes the home view's actions 30 times a second, and the window
// answers the command chords while it has focus.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/home/home_actions.h"
#include "shells/linux/app/home/home_flows.h"
#include "shells/linux/app/home/home_projects.h"
#include "shells/linux/app/home/home_services.h"
#include "shells/linux/app/window/pane_window.h"
#include "shells/linux/app/window/shell_window.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/render/font_set.h"

namespace tavlo_app {

inline constexpr int kHomeWidth = 1080;
inline constexpr int kHomeHeight = 780;
inline constexpr int kHomeMinimumWidth = 640;
inline constexpr int kHomeMinimumHeight = 480;
inline constexpr double kHomeActionInterval = 1.0 / 30.0;
inline constexpr const char* kHomeTitle = "Tavlo";
inline constexpr int kSaveSheetWidth = 520;
inline constexpr int kSaveSheetHeight = 460;

// The commands the home window enables besides the web-site ones.
const std::set<std::string>& homeCommands();
// Whether a menu command is enabled while the home window is in front.
bool homeCommandEnabled(const std::string& command);

class HomeWindow final : public ShellWindow {
 public:
  // Made hidden: the catalogues filled, the projects listed and the action
  // timer running. Null with the reason when the window cannot open.
  static std::unique_ptr<HomeWindow> open(tavlo_gpu::WindowSystem& system,
                                          std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_host::MainLoop& loop,
                                          tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults,
                                          HomeServices& services, HomeProjects& projects,
                                          const std::string& dataHome, std::string& error);
  ~HomeWindow() override;

  std::uint32_t id() const override { return pane_->id(); }
  bool ticking() const override { return pane_->ticking(); }
  void tick(double time) override { pane_->tick(time); }
  void handle(const SDL_Event& event, double time) override;
  void raise() override { pane_->raise(); }

  // Refills the projects list; centred first when hidden, then shown in front with focus.
  void show();
  void hide();
  bool visible() const;

  // The menu's and the chords' commands while the home window is in front.
  void performCommand(const std::string& command);
  bool validateCommand(const std::string& command) const { return homeCommandEnabled(command); }

  // One tick of the action timer: the home view's actions, then the save sheet's.
  void drainActions();

  // The save sheet over the session's window; a second one while a sheet is
  // open brings that sheet to the front instead (and beeps).
  void beginSaveAs(tavlo_host::HostSession& session, bool folderForced);
  // One action of the save sheet: 10 save (value 4 as a folder), 12 cancel.
  void runSaveAction(std::uint32_t kind, std::uint32_t value, const std::string& text);
  // Closes the sheet and reloads the projects list.
  void endSaving();
  PaneWindow* saveSheet() const { return saving_.sheet.get(); }

  // Called after the close button or "window.close" hid the window.
  std::function<void()> onClosed;

  HomeActions& actions() { return *actions_; }
  HomeFlows& flows() { return *flows_; }
  HomeServices& services() { return services_; }
  PaneWindow& pane() { return *pane_; }
  TVUViewHandle* view() const { return pane_->view().view(); }

 private:
  HomeWindow(tavlo_gpu::WindowSystem& system, std::shared_ptr<tavlo_render::FontSet> fonts,
             tavlo_host::MainLoop& loop, HomeServices& services, HomeProjects& projects)
      : system_(system), fonts_(std::move(fonts)), loop_(loop), services_(services), projects_(projects) {}

  // The save sheet in progress: its window and the project it saves.
  struct Saving {
    std::unique_ptr<PaneWindow> sheet;
    std::weak_ptr<tavlo_host::HostSession> session;
  };

  tavlo_gpu::WindowSystem& system_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;

  tavlo_host::MainLoop& loop_;
  HomeServices& services_;
  HomeProjects& projects_;
  std::unique_ptr<PaneWindow> pane_;
  std::unique_ptr<HomeActions> actions_;
  std::unique_ptr<HomeFlows> flows_;
  Saving saving_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // the catalogue's later covers hold this weakly
};

}  // namespace tavlo_app
