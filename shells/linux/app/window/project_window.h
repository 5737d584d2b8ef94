// A project window: a borderless SDL window holding the window root, which draws
// its own title bar and window buttons. The empty toolbar drags the window (a
// second press there toggles maximise), a band at the edges resizes it, and the
// window root's buttons minimise, maximise or restore, and close it.
#pragma once

#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/chrome_view.h"
#include "shells/linux/app/window/sdl_window_port.h"
#include "shells/linux/app/window/shell_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_app {

inline constexpr int kProjectWindowWidth = 1280;
inline constexpr int kProjectWindowHeight = 800;
inline constexpr int kProjectWindowMinimumWidth = 720;
inline constexpr int kProjectWindowMinimumHeight = 520;
// The band inside the window's edges that resizes it, in points.
inline constexpr int kResizeBand = 6;
// How far a second press on the toolbar may land from the first and still toggle maximise.
inline constexpr int kDoublePressSlop = 4;

// The window root's window buttons (what it queues for the host).
inline constexpr std::uint32_t kWindowMinimise = 6;
inline constexpr std::uint32_t kWindowZoom = 7;
inline constexpr std::uint32_t kWindowClose = 8;

// Where a point of a window falls: the empty toolbar, an edge band or the content.
// `toolbar` is the window root's answer for the point (1 the empty toolbar).
SDL_HitTestResult windowHit(int x, int y, int width, int height, int toolbar, bool sizable);

class ProjectWindow final : public ShellWindow {
 public:
  // A shown window for the session, drawing on the system's device; null with the reason.
  static std::unique_ptr<ProjectWindow> open(tavlo_gpu::WindowSystem& system,
                                             std::shared_ptr<tavlo_host::HostSession> session, std::string& error);
  ~ProjectWindow() override;

  std::uint32_t id() const override { return port_->id(); }
  bool ticking() const override { return !closed_ && port_->shown(); }
  void tick(double time) override { view_->step(time); }
  void handle(const SDL_Event& event, double time) override;
  void raise() override { SDL_RaiseWindow(port_->window()); }

  ChromeView& view() { return *view_; }
  SdlWindowPort& port() { return *port_; }
  tavlo_host::HostSession& session() { return view_->session(); }
  bool closed() const { return closed_; }
  // Hides and forgets the SDL window's input; the owner frees it later.
  void close();
  // A window button of the window root: 6 minimise, 7 maximise or restore, 8 close.
  void windowAction(std::uint32_t kind);

  // The controller's close path; without one, the window closes at once.
  std::function<void()> onClose;

 private:
  explicit ProjectWindow(std::unique_ptr<SdlWindowPort> port) : port_(std::move(port)) {}
  static SDL_HitTestResult hitTest(SDL_Window* window, const SDL_Point* area, void* data);
  void toolbarPressed();
  void stateChanged();

  std::unique_ptr<SdlWindowPort> port_;
  std::unique_ptr<ChromeView> view_;
  bool closed_ = false;
  SDL_Point dragPoint_{};       // where the hit test last answered the toolbar
  std::uint32_t lastPress_ = 0;  // SDL ticks of the last press on the toolbar, 0 none
  SDL_Point lastPressPoint_{};
};

}  // namespace tavlo_app
