// One core view on its own in a window or a sheet (home, help, settings, the
// sheets): it owns the core view and its renderer, draws only when the core asks,
// when a code view's wake time has come or once after its window is shown, and
// passes the keys its view leaves to the command chords and its owner.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/request_overlay.h"
#include "shells/linux/app/window/view_requests.h"
#include "shells/linux/app/window/window_port.h"
#include "shells/linux/render/font_set.h"
#include "shells/linux/render/renderer.h"

namespace tavlo_app {

class PaneView {
 public:
  // A pane view of a core view kind, measuring and drawing with the process's
  // fonts; null when its renderer cannot be made or the core has no such view.
  static std::unique_ptr<PaneView> create(std::uint32_t kind, std::shared_ptr<tavlo_render::FontSet> fonts,
                                          tavlo_gpu::Device& device, WindowPort& port,
                                          SdlPasteboard* board = nullptr);
  ~PaneView();
  PaneView(const PaneView&) = delete;
  PaneView& operator=(const PaneView&) = delete;

  // One frame tick at `time`; true when a frame was drawn.
  bool step(double time);
  // The window's size or drawable changed.
  void updateScale();
  // Input for this window at `time`; true when the core or the owner used it.
  bool handleEvent(const SDL_Event& event, double time);
  // The window gained or lost keyboard focus.
  void setFocused(bool focused);
  // The window became visible again: its next tick draws.
  void shown() { unshownFrame = true; }

  TVUViewHandle* view() const { return view_; }
  std::uint32_t kind() const { return kind_; }

  // The last frame was not shown in a visible window: the next tick draws.
  bool unshownFrame = true;
  // The window's content height follows the view's sheet height.
  bool fitsSheetWindow = false;
  // Asked to make the window's content this many points high.
  std::function<void(int height)> onFitHeight;
  // The owning window's commands, for keys the view leaves: whether one is
  // enabled now, and carrying it out.
  std::function<bool(const std::string& command)> validateCommand;
  std::function<void(const std::string& command)> performCommand;
  // Chords whose command the owner enables go to the owner before the view,
  // as a menu's key equivalents do (a sheet whose Undo is its window's).
  bool commandsFirst = false;
  // The view's go-to and open requests (`onGoTo`, `onOpen`, and the open request's kind and target).
  PaneRequests& requests() { return requests_; }
  RequestOverlay& overlay() { return overlay_; }
  // Runs work after the frame that asked for it; without it, at the start of the next tick.
  std::function<void(std::function<void()>)> post;

 private:
  PaneView(std::uint32_t kind, TVUViewHandle* view, std::unique_ptr<tavlo_render::Renderer> renderer,
           std::shared_ptr<tavlo_render::FontSet> fonts, tavlo_gpu::Device& device, WindowPort& port,
           SdlPasteboard& board);
  bool draw(const TVUFrame& frame);
  bool key(const SDL_KeyboardEvent& key, double time);
  // A key the view did not use goes to the command its chord names.
  bool passOn(const TVUEvent& record);
  void checkInput();

  std::uint32_t kind_;
  TVUViewHandle* view_;
  std::shared_ptr<tavlo_render::FontSet> fonts_;
  std::unique_ptr<tavlo_render::Renderer> renderer_;
  tavlo_gpu::Device& device_;
  WindowPort& port_;
  RequestOverlay overlay_;
  PaneRequests requests_;
  std::unique_ptr<tavlo_render::Renderer> overlayRenderer_;
  std::vector<std::function<void()>> deferred_;  // work for the next tick when nothing else posts it
  double scale_ = 1.0;
  int width_ = 0;
  int dark_ = -1;  // the appearance the core view was last given; -1 before the first frame
  int height_ = 0;
  std::uint32_t currentCursor_ = 0xFFFFFFFFu;
  std::uint32_t inputGeneration_ = 0;
  float pointerX_ = 0;
  float pointerY_ = 0;
  bool dropText_ = false;
};

}  // namespace tavlo_app
