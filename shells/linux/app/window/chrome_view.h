// The whole content of a project window: every frame tick keeps the window's host
// session in step with the core (edits synced, game controllers polled, the
// preview's work done) and, when the core asks or `forceFrame` is set, composes
// the window root's, the panes' and the overlay's frames and draws them. Window
// input arrives here as SDL events and leaves as the core's records; typed text
// and compositions go to the focused pane's view. Main thread only.
#pragma once

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/file_drops.h"
#include "shells/linux/app/window/host_pasteboard.h"
#include "shells/linux/app/window/request_overlay.h"
#include "shells/linux/app/window/view_requests.h"
#include "shells/linux/app/window/window_port.h"
#include "shells/linux/host/host_gamepads.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_app {

class ChromeView {
 public:
  // `board` is the process's pasteboard unless given; `colours` the process's colour panel.
  ChromeView(std::shared_ptr<tavlo_host::HostSession> session, WindowPort& port, SdlPasteboard* board = nullptr,
             ColourPanel* colours = nullptr);
  ~ChromeView();
  ChromeView(const ChromeView&) = delete;
  ChromeView& operator=(const ChromeView&) = delete;

  // One frame tick at `time` on the session's clock.
  void step(double time);
  // The window's size or drawable changed: the scale is drawable ÷ window size,
  // and the window root takes the new size.
  void updateScale();
  // Input for this window (mouse, wheel, keys, typed text, compositions, the
  // pointer leaving) at `time` on the session's clock; true when the core used it.
  bool handleEvent(const SDL_Event& event, double time);
  // The window's size changed: a frame of the new size at once.
  void resized(double time);

  tavlo_host::HostSession& session() { return *session_; }
  double scale() const { return scale_; }
  // The pane view that has keyboard focus, or null.
  TVUViewHandle* focusedView() const;

  // The next tick composes and draws even when the core asks for no frame.
  bool forceFrame = true;
  tavlo_host::HostGamepads gamepads;
  // The popup menu and text field the views asked for, and where the other requests go.
  RequestOverlay& overlay() { return overlay_; }
  SdlPasteboard& pasteboard() { return board_; }
  ChromeRequests& requests() { return *requests_; }
  // Files dropped on the window, in order; called once per drop, after the event.
  std::function<void(const std::vector<std::string>& paths)> onDropFiles;
  // Called once a tick, after the preview's work.
  std::function<void()> onPreviewFrame;
  // A press on a sprite pane's export preview moved beyond the drag threshold:
  // that pane's chosen export is to be dragged out of the window (after the event).
  std::function<void(TVUViewHandle* view)> onExportDrag;

 private:
  bool sendRecord(const TVUEvent& record);
  bool key(const SDL_KeyboardEvent& key, double time);
  void typed(const char* text);
  void marked(const SDL_TextEditingEvent& editing);
  // Moves SDL's text input to the focused pane: on while it takes text, and the
  // candidate rectangle at its caret when its coordinates changed.
  void updateInputKey();
  // The sprite pane whose export preview the press at (x, y) is on, or null.
  TVUViewHandle* exportPreviewAt(float x, float y) const;
  // Follows a press that may become an export drag; true when the record started one.
  bool exportDrag(const TVUEvent& record);

  std::shared_ptr<tavlo_host::HostSession> session_;
  WindowPort& port_;
  SdlPasteboard& board_;
  ColourPanel& colours_;
  RequestOverlay overlay_;
  FileDrops drops_;
  std::unique_ptr<ChromeRequests> requests_;
  std::unique_ptr<tavlo_render::Renderer> overlayRenderer_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);  // held weakly by posted work
  double scale_ = 1.0;
  int width_ = 0;  // the size the window root last took, in points
  int height_ = 0;
  std::uint32_t currentCursor_ = 0xFFFFFFFFu;  // none applied yet
  std::string inputKey_;
  float pointerX_ = 0;  // where the pointer was last seen, for key records
  float pointerY_ = 0;
  // SDL also types the text of a key just sent with Ctrl or Alt: that text is dropped.
  bool dropText_ = false;
  // A press on a sprite pane's export preview, until it is released or becomes a drag.
  TVUViewHandle* exportView_ = nullptr;
  float exportX_ = 0;
  float exportY_ = 0;
};

}  // namespace tavlo_app
