/*
 * Opens a pane window for a sheet and keeps two lists in step with its life: the context's open
 * sheets, joined in the constructor and left in the destructor, and the ticked windows, left as
 * soon as the sheet hides. A sheet can outlive its parent window. So windowClosing has to run
 * while that parent still exists, after which the sheet keeps no pointer to it.
 */
#include "shells/linux/app/sheets/sheet_window.h"

#include <algorithm>

#include "shells/linux/host/shared_http.h"

namespace tavlo_sheets {

bool SheetContext::alive(const tavlo_app::ShellWindow* window) const {
  const auto& all = windows.windows();
  // Only the pointer is compared, so a window that has already been destroyed can be asked about.
  return window != nullptr && std::find(all.begin(), all.end(), window) != all.end();
}

tavlo_http::Session& SheetContext::http() {
  return httpSession != nullptr ? *httpSession : tavlo_host::sharedHttpSession(loop);
}

void SheetContext::windowClosing(const tavlo_app::ShellWindow* window) {
  // Walks a copy, so a change to `open` during the loop cannot upset the iteration.
  for (SheetWindow* sheet : std::vector<SheetWindow*>(open)) {
    if (sheet->parent() == window) sheet->parentClosing();
  }
}

std::unique_ptr<SheetWindow> SheetWindow::open(SheetContext& context, std::uint32_t kind, const std::string& title,
                                               int width, int height, SheetParent parent,
                                               std::optional<tavlo_app::SheetResize> resize) {
  std::string error;
  auto window = tavlo_app::PaneWindow::open(context.system, kind, context.fonts, title, width, height,
                                            parent ? parent.window : nullptr, parent ? parent.port : nullptr, error,
                                            resize);
  if (window == nullptr) return nullptr;
  // A parent lacking either its window or its port counts as none.
  if (!parent) {
    // A free window still follows the view's height.
    window->view().fitsSheetWindow = true;
    tvu_view_set_sheet_window(window->view().view(), 1);
  }
  window->view().unshownFrame = true;
  context.windows.add(window.get());
  return std::unique_ptr<SheetWindow>(new SheetWindow(context, std::move(window), parent));
}

SheetWindow::SheetWindow(SheetContext& context, std::unique_ptr<tavlo_app::PaneWindow> window, SheetParent parent)
    : context_(context), window_(std::move(window)), parent_(parent) {
  context_.open.push_back(this);
}

SheetWindow::~SheetWindow() {
  hide();
  std::erase(context_.open, this);
}

void SheetWindow::fitNow() { window_->fitToView(context_.loop.now()); }

void SheetWindow::focus() {
  SDL_RaiseWindow(sdlWindow());
  SDL_SetWindowInputFocus(sdlWindow());
  window_->view().setFocused(true);
}

void SheetWindow::hide() {
  // The destructor hides again, so a second call has to do nothing.
  if (hidden_) return;
  hidden_ = true;
  // The parent may have gone already; the check reads parent_, so it comes before the reset.
  window_->leaveParent(context_.alive(parent_.window));
  parent_ = {};
  context_.windows.remove(window_.get());
  SDL_HideWindow(sdlWindow());
}

void SheetWindow::parentClosing() {
  window_->leaveParent(true);
  parent_ = {};
}

}  // namespace tavlo_sheets
