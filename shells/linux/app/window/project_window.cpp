// The project window's SDL side: the hit test, the window buttons and the window
// events that change what the window root shows.
#include "shells/linux/app/window/project_window.h"

#include <cstdlib>

namespace tavlo_app {
namespace {

// The answer from tvu_chrome_hit that makes a point drag the window.
constexpr int kToolbarHit = 1;
// SDL's own default when the hint leaves the double-click time unset.
constexpr std::uint32_t kDefaultDoubleClickMs = 500;

std::uint32_t doubleClickMs() {
  const char* hint = SDL_GetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME);
  if (hint == nullptr || *hint == '\0') return kDefaultDoubleClickMs;
  // strtol gives 0 for text that is not a number, so such a hint, like a zero or negative one,
  // falls back to the default.
  const long value = std::strtol(hint, nullptr, 10);
  return value > 0 ? static_cast<std::uint32_t>(value) : kDefaultDoubleClickMs;
}

}  // namespace

// Corners are tested before edges, since a corner point lies in two bands at once. The bands win
// over the toolbar, so the very top of a sizable window resizes it rather than dragging it.
SDL_HitTestResult windowHit(int x, int y, int width, int height, int toolbar, bool sizable) {
  if (sizable) {
    const bool left = x < kResizeBand;
    const bool right = x >= width - kResizeBand;
    const bool top = y < kResizeBand;
    const bool bottom = y >= height - kResizeBand;
    if (top && left) return SDL_HITTEST_RESIZE_TOPLEFT;
    if (top && right) return SDL_HITTEST_RESIZE_TOPRIGHT;
    if (bottom && left) return SDL_HITTEST_RESIZE_BOTTOMLEFT;
    if (bottom && right) return SDL_HITTEST_RESIZE_BOTTOMRIGHT;
    if (top) return SDL_HITTEST_RESIZE_TOP;
    if (bottom) return SDL_HITTEST_RESIZE_BOTTOM;
    if (left) return SDL_HITTEST_RESIZE_LEFT;
    if (right) return SDL_HITTEST_RESIZE_RIGHT;
  }
  return toolbar == kToolbarHit ? SDL_HITTEST_DRAGGABLE : SDL_HITTEST_NORMAL;
}

std::unique_ptr<ProjectWindow> ProjectWindow::open(tavlo_gpu::WindowSystem& system,
                                                   std::shared_ptr<tavlo_host::HostSession> session,
                                                   std::string& error) {
  if (session == nullptr) {
    error = "no project";
    return nullptr;
  }
  tavlo_gpu::WindowOptions options;
  // On the desktop platform the window root draws the title bar and the window buttons.
  options.borderless = true;
  options.minimumWidth = kProjectWindowMinimumWidth;
  options.minimumHeight = kProjectWindowMinimumHeight;
  auto window = system.openWindow(session->title, kProjectWindowWidth, kProjectWindowHeight, options, error);
  if (window == nullptr) return nullptr;
  std::unique_ptr<ProjectWindow> made(new ProjectWindow(std::make_unique<SdlWindowPort>(std::move(window))));
  // Must come before the session is moved into the view on the next line; from then on it is
  // reached through `made->session()`.
  session->device = &system.device();
  made->view_ = std::make_unique<ChromeView>(std::move(session), *made->port_);
  // The callbacks keep this raw pointer. It stays valid when the unique_ptr is moved, and the
  // destructor takes both callbacks away.
  ProjectWindow* self = made.get();
  made->session().onWindowAction = [self](std::uint32_t kind) { self->windowAction(kind); };
  SDL_SetWindowHitTest(made->port_->window(), &ProjectWindow::hitTest, self);
  // Gives the chrome its first window state and asks for the first frame.
  made->stateChanged();
  return made;
}

ProjectWindow::~ProjectWindow() {
  if (view_ != nullptr) session().onWindowAction = nullptr;
  // SDL would otherwise go on calling hitTest with a pointer to a destroyed object. The port is
  // still alive here, as members are destroyed after this body.
  SDL_SetWindowHitTest(port_->window(), nullptr, nullptr);
}

SDL_HitTestResult ProjectWindow::hitTest(SDL_Window* window, const SDL_Point* area, void* data) {
  auto* self = static_cast<ProjectWindow*>(data);
  if (self == nullptr || area == nullptr || self->closed_) return SDL_HITTEST_NORMAL;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  const std::uint32_t flags = SDL_GetWindowFlags(window);
  // A maximised or full-screen window has no edges to pull, so its border points go straight to
  // the toolbar test.
  const bool sizable = (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
  // A window with a sheet open takes no press: the sheet is raised instead.
  if (self->sheet != nullptr) return SDL_HITTEST_NORMAL;
  const int toolbar =
      tvu_chrome_hit(self->session().chrome(), static_cast<float>(area->x), static_cast<float>(area->y));
  const SDL_HitTestResult hit = windowHit(area->x, area->y, width, height, toolbar, sizable);
  // SDL's hit-test window event carries no position, so the point is kept here for toolbarPressed.
  if (hit == SDL_HITTEST_DRAGGABLE) self->dragPoint_ = *area;
  return hit;
}

// SDL keeps presses on a draggable area from arriving as button events, so double presses are
// recognised here by time and distance.
void ProjectWindow::toolbarPressed() {
  const std::uint32_t now = SDL_GetTicks();
  const int dx = dragPoint_.x - lastPressPoint_.x;
  const int dy = dragPoint_.y - lastPressPoint_.y;
  const bool near = dx * dx + dy * dy <= kDoublePressSlop * kDoublePressSlop;
  if (lastPress_ != 0 && now - lastPress_ <= doubleClickMs() && near) {
    // Forgetting the press makes a third one start a new pair: with 500 ms, presses at 1000 and
    // 1400 zoom once, and one at 1700 does not zoom again.
    lastPress_ = 0;
    windowAction(kWindowZoom);
    return;
  }
  lastPress_ = now;
  lastPressPoint_ = dragPoint_;
}

// Shared by the window root's buttons, the toolbar's double press and the window manager's close
// event, so all of them behave alike.
void ProjectWindow::windowAction(std::uint32_t kind) {
  SDL_Window* window = port_->window();
  switch (kind) {
    case kWindowMinimise: SDL_MinimizeWindow(window); break;
    case kWindowZoom:
      if ((port_->flags() & SDL_WINDOW_MAXIMIZED) != 0) {
        SDL_RestoreWindow(window);
      } else {
        SDL_MaximizeWindow(window);
      }
      break;
    case kWindowClose:
      // When set, onClose takes over the decision and nothing is closed here.
      if (onClose) {
        onClose();
      } else {
        close();
      }
      break;
    default: break;
  }
}

// Only hides the window; the view and session live on until the object is destroyed. `closed_`
// makes handle and hitTest ignore whatever still arrives, and a second call does nothing.
void ProjectWindow::close() {
  if (closed_) return;
  closed_ = true;
  SDL_HideWindow(port_->window());
}

void ProjectWindow::stateChanged() {
  const std::uint32_t flags = port_->flags();
  const bool maximised = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  const bool fullScreen = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  tvu_chrome_set_window_state(session().chrome(), maximised ? 1 : 0, fullScreen ? 1 : 0);
  // The new state shows only once a frame is drawn, so one is forced.
  view_->forceFrame = true;
}

void ProjectWindow::handle(const SDL_Event& event, double time) {
  if (closed_) return;
  // Window events are dealt with before the sheet check, so resizing, redrawing and closing still
  // work while a sheet is open.
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_FOCUS_GAINED:
        // Another program may have changed the clipboard meanwhile.
        view_->pasteboard().focusGained();
        view_->forceFrame = true;
        return;
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_FOCUS_LOST: view_->forceFrame = true; return;
      case SDL_WINDOWEVENT_MINIMIZED:
      case SDL_WINDOWEVENT_MAXIMIZED:
      case SDL_WINDOWEVENT_RESTORED: stateChanged(); return;
      case SDL_WINDOWEVENT_SIZE_CHANGED: view_->resized(time); return;
      case SDL_WINDOWEVENT_MOVED:
        moved();
        return;
      case SDL_WINDOWEVENT_HIT_TEST: toolbarPressed(); return;
      case SDL_WINDOWEVENT_CLOSE: windowAction(kWindowClose); return;
      // The one window event that is passed on: it leaves the switch and reaches the view like
      // pointer input, unless a sheet is open.
      case SDL_WINDOWEVENT_LEAVE: break;
      default: return;
    }
  }
  // With a sheet open, input stops here, and a press brings the sheet to the front.
  if (sheet != nullptr) {
    if (event.type == SDL_MOUSEBUTTONDOWN) sheet->raise();
    return;
  }
  view_->handleEvent(event, time);
}

}  // namespace tavlo_app
