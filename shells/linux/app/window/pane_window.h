// A window that shows one core view through a pane view: a window of its own, or
// a sheet (a borderless child window, modal for its parent, centred on it and
// following it, taking the parent's input while it is open).
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/gpu/window_system.h"
#include "shells/linux/app/window/pane_view.h"
#include "shells/linux/app/window/sdl_window_port.h"
#include "shells/linux/app/window/shell_window.h"

namespace tavlo_app {

// The sheet's top edge this far below its parent's, clear of the title bar.
inline constexpr int kSheetTop = 40;

// A sheet the person may resize: the project window's band at its edges, down to a minimum.
struct SheetResize {
  int minimumWidth = 0;
  int minimumHeight = 0;
};

class PaneWindow final : public ShellWindow {
 public:
  // A window of a view kind; for a sheet, `parent` is the window it belongs to.
  // Null with the reason when the window cannot open; a kind the core has no view
  // for is logged ("view kind K is not in this build") and beeps. `prepare`
  // gives the view its content while the window is still hidden; a sheet then
  // lays out once and shows at its fitted height, so it never appears at one
  // height and jumps to another.
  static std::unique_ptr<PaneWindow> open(tavlo_gpu::WindowSystem& system, std::uint32_t kind,
                                          std::shared_ptr<tavlo_render::FontSet> fonts, const std::string& title,
                                          int width, int height, ShellWindow* parent, SdlWindowPort* parentPort,
                                          std::string& error, std::optional<SheetResize> resize = std::nullopt,
                                          const std::function<void(TVUViewHandle*)>& prepare = {});
  ~PaneWindow() override;

  std::uint32_t id() const override { return port_->id(); }
  bool ticking() const override { return port_->shown(); }
  void tick(double time) override { view_->step(time); }
  void handle(const SDL_Event& event, double time) override;
  void placeOnParent() override;
  // Lays the view out at `time` and gives the window the height its sheet
  // asks for, placed again on its parent.
  void fitToView(double time);
  void raise() override { SDL_RaiseWindow(port_->window()); }

  PaneView& view() { return *view_; }
  SdlWindowPort& port() { return *port_; }
  ShellWindow* parent() const { return parent_; }
  // The window's close button was pressed.
  std::function<void()> onClose;
  // The sheet no longer belongs to its parent; a parent still there takes input again.
  void leaveParent(bool parentAlive);

 private:
  PaneWindow() = default;
  static SDL_HitTestResult resizeHit(SDL_Window* window, const SDL_Point* area, void* data);
  std::unique_ptr<SdlWindowPort> port_;
  std::unique_ptr<PaneView> view_;
  ShellWindow* parent_ = nullptr;
  SdlWindowPort* parentPort_ = nullptr;
};

// The line logged when a view kind cannot be shown.
std::string missingViewLine(std::uint32_t kind);

}  // namespace tavlo_app
