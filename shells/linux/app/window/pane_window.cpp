/*
 * Builds a hidden window around a pane view, optionally ties it to a parent as a sheet, and shows
 * it once it is sized and placed. The link runs both ways by raw pointer: the parent's sheet field
 * points here, and parent_ and parentPort_ point back. Either the destructor or leaveParent must
 * undo it. Window events adjust the pane view directly, while other input reaches it only when
 * this window has no sheet of its own.
 */
#include "shells/linux/app/window/pane_window.h"

#include <cstdio>

#include "shells/linux/app/window/beep.h"
#include "shells/linux/app/window/project_window.h"
#include "shells/linux/app/window/sheet_fit.h"

namespace tavlo_app {

std::string missingViewLine(std::uint32_t kind) {
  return "Tavlo shell: view kind " + std::to_string(kind) + " is not in this build";
}

std::unique_ptr<PaneWindow> PaneWindow::open(tavlo_gpu::WindowSystem& system, std::uint32_t kind,
                                             std::shared_ptr<tavlo_render::FontSet> fonts, const std::string& title,
                                             int width, int height, ShellWindow* parent, SdlWindowPort* parentPort,
                                             std::string& error, std::optional<SheetResize> resize,
                                             const std::function<void(TVUViewHandle*)>& prepare) {
  tavlo_gpu::WindowOptions options;
  // Placed first, shown once it stands where it belongs.
  options.hidden = true;
  // A sheet needs both the parent and its port; with only one of them the window opens as an
  // ordinary one.
  if (parent != nullptr && parentPort != nullptr) {
    options.borderless = true;
    options.resizable = resize.has_value();
    options.modalFor = &parentPort->gpuWindow();
  }
  if (resize.has_value()) {
    options.minimumWidth = resize->minimumWidth;
    options.minimumHeight = resize->minimumHeight;
  }
  auto window = system.openWindow(title, width, height, options, error);
  if (window == nullptr) return nullptr;
  std::unique_ptr<PaneWindow> made(new PaneWindow());
  // The pane view keeps a reference to this port, so the port is made first and must outlive the
  // view.
  made->port_ = std::make_unique<SdlWindowPort>(std::move(window));
  made->view_ = PaneView::create(kind, std::move(fonts), system.device(), *made->port_);
  if (made->view_ == nullptr) {
    error = missingViewLine(kind);
    std::fprintf(stderr, "%s\n", error.c_str());
    beep(made->port_->window());
    // The parent is not linked yet, so destroying the half-made window leaves the parent's sheet
    // untouched.
    return nullptr;
  }
  if (parent != nullptr && parentPort != nullptr) {
    made->parent_ = parent;
    made->parentPort_ = parentPort;
    made->view_->fitsSheetWindow = true;
    tvu_view_set_sheet_window(made->view_->view(), 1);
    parent->sheet = made.get();
    made->placeOnParent();
    // Borderless, so the edges resize it as they do a project window.
    if (resize.has_value()) SDL_SetWindowHitTest(made->port_->window(), &PaneWindow::resizeHit, nullptr);
  }
  // The callback is stored in the view this window owns, so the raw pointer does not outlive the
  // window in normal use.
  PaneWindow* self = made.get();
  made->view_->onFitHeight = [self](int fitted) {
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(self->port_->window(), &width, &height);
    SDL_SetWindowSize(self->port_->window(), width, fitted);
    self->placeOnParent();
  };
  if (prepare) {
    // The view needs its size before prepare fills it and fitToView lays it out.
    made->view_->updateScale();
    prepare(made->view_->view());
    if (made->view_->fitsSheetWindow) made->fitToView(0.0);
  }
  SDL_ShowWindow(made->port_->window());
  made->view_->updateScale();
  return made;
}

SDL_HitTestResult PaneWindow::resizeHit(SDL_Window* window, const SDL_Point* area, void*) {
  if (area == nullptr) return SDL_HITTEST_NORMAL;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window, &width, &height);
  return windowHit(area->x, area->y, width, height, 0, true);
}

PaneWindow::~PaneWindow() {
  SDL_SetWindowHitTest(port_->window(), nullptr, nullptr);
  // Clears the parent's link only if it still points here, so a sheet opened since keeps its
  // place.
  if (parent_ != nullptr && parent_->sheet == this) parent_->sheet = nullptr;
  view_.reset();
}

void PaneWindow::leaveParent(bool parentAlive) {
  // With parentAlive false the parent is not dereferenced, because its pointer may already dangle.
  // Clearing parent_ afterwards keeps the destructor from touching it too.
  if (parentAlive && parent_ != nullptr && parent_->sheet == this) parent_->sheet = nullptr;
  parent_ = nullptr;
  parentPort_ = nullptr;
}

void PaneWindow::fitToView(double time) {
  // Asking for a frame makes the view lay itself out, so the sheet height read below belongs to
  // its present content. The frame itself is not drawn.
  if (tvu_view_frame(view_->view(), time) == nullptr) return;
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(port_->window(), &width, &height);
  const auto fitted = sheetFit(tvu_view_sheet_height(view_->view()), static_cast<float>(height));
  if (!fitted.has_value()) return;
  SDL_SetWindowSize(port_->window(), width, *fitted);
  placeOnParent();
  // Takes in the new size at once, without waiting for the size event.
  view_->updateScale();
}

void PaneWindow::placeOnParent() {
  if (parentPort_ == nullptr) return;
  int x = 0;
  int y = 0;
  int parentWidth = 0;
  int parentHeight = 0;
  SDL_GetWindowPosition(parentPort_->window(), &x, &y);
  SDL_GetWindowSize(parentPort_->window(), &parentWidth, &parentHeight);
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(port_->window(), &width, &height);
  // A parent at x 100, 1000 wide, with a sheet 400 wide gives 100 + 300 = 400. A sheet wider than
  // its parent gets a negative offset and overhangs both sides equally.
  SDL_SetWindowPosition(port_->window(), x + (parentWidth - width) / 2, y + kSheetTop);
}

void PaneWindow::handle(const SDL_Event& event, double time) {
  if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_SHOWN:
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_RESTORED: view_->shown(); return;
      case SDL_WINDOWEVENT_SIZE_CHANGED: view_->updateScale(); return;
      case SDL_WINDOWEVENT_FOCUS_GAINED: view_->setFocused(true); return;
      case SDL_WINDOWEVENT_FOCUS_LOST: view_->setFocused(false); return;
      case SDL_WINDOWEVENT_MOVED: moved(); return;
      case SDL_WINDOWEVENT_CLOSE:
        if (onClose) onClose();
        return;
      // Leaves the switch so that the pane view can turn it into a pointer leave, unlike the other
      // window events, which end here.
      case SDL_WINDOWEVENT_LEAVE: break;
      default: return;
    }
  }
  // While a sheet is open this window's input is dropped, and a mouse press brings the sheet
  // forward. The window events handled above still apply, so the parent keeps resizing and
  // redrawing.
  if (sheet != nullptr) {
    if (event.type == SDL_MOUSEBUTTONDOWN) sheet->raise();
    return;
  }
  view_->handleEvent(event, time);
}

}  // namespace tavlo_app
