// One sheet's window: a core view in a pane window, begun as a sheet on a
// parent window (borderless, modal for it, centred below its title bar) or,
// without one, a free decorated window centred on the screen. Its first frame
// is built as it opens, so its height already follows the view's sheet height;
// it ticks with the program's windows until it is closed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "shells/linux/app/sheets/sheet_context.h"
#include "shells/linux/app/window/pane_window.h"

namespace tavlo_sheets {

// A window a sheet can be begun on.
struct SheetParent {
  tavlo_app::ShellWindow* window = nullptr;
  tavlo_app::SdlWindowPort* port = nullptr;
  explicit operator bool() const { return window != nullptr && port != nullptr; }
};

class SheetWindow {
 public:
  // The window shown at once; null when it cannot open, and for a view kind
  // the core does not build also the log line "view kind K is not in this
  // build" and a beep.
  static std::unique_ptr<SheetWindow> open(SheetContext& context, std::uint32_t kind, const std::string& title,
                                           int width, int height, SheetParent parent,
                                           std::optional<tavlo_app::SheetResize> resize = std::nullopt);
  ~SheetWindow();
  SheetWindow(const SheetWindow&) = delete;
  SheetWindow& operator=(const SheetWindow&) = delete;

  tavlo_app::PaneWindow& window() { return *window_; }
  tavlo_app::PaneView& pane() { return window_->view(); }
  TVUViewHandle* view() { return window_->view().view(); }
  tavlo_app::ShellWindow* parent() const { return parent_.window; }
  SDL_Window* sdlWindow() { return window_->port().window(); }
  bool shown() const { return !hidden_; }

  // Builds one frame now and makes the content as high as the view asks.
  void fitNow();
  // Gives the window keyboard focus, so its view takes the keys.
  void focus();
  // Hides the window and takes it out of the tick; its parent takes input again.
  void hide();
  // The parent window is going: the sheet stays, attached to nothing.
  void parentClosing();

 private:
  SheetWindow(SheetContext& context, std::unique_ptr<tavlo_app::PaneWindow> window, SheetParent parent);
  SheetContext& context_;
  std::unique_ptr<tavlo_app::PaneWindow> window_;
  SheetParent parent_;
  bool hidden_ = false;
};

}  // namespace tavlo_sheets
