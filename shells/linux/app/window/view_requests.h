// Answering the requests that core views write into their frames: popup menus,
// text fields, opens (choosers, links, copying, recording, screenshots, packs,
// sprite exports, colours) and go-to jumps. Each request is answered once for
// its serial however often frames repeat it. The chrome view answers the window
// root's frame and every pane frame of its window, keyed per request; a pane
// view answers its own frame. Work done outside the frame that found a request
// is posted to the main loop and holds its view weakly.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/app/window/colour_panel.h"
#include "shells/linux/app/window/request_overlay.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
class MainLoop;
}

namespace tavlo_app {

// The last serial answered under each request key; entries are never removed.
class RequestSerials {
 public:
  // True once for each new non-zero serial under a key; the serial is stored at once.
  bool isNew(const std::string& key, std::uint32_t serial);

 private:
  std::map<std::string, std::uint32_t> serials_;
};

// A pane frame's request key: the view handle's value, then ".open", ".goto", ".menu" or ".field".
std::string paneRequestKey(const TVUViewHandle* view, const char* request);

// Open kinds the shell answers.
enum OpenKind : std::uint32_t {
  kOpenChooseFile = 1,
  kOpenLink = 5,
  kOpenCopyText = 7,
  kOpenRecord = 8,
  kOpenScreenshotSave = 9,
  kOpenScreenshotCopy = 10,
  kOpenPack = 12,
  kOpenSpriteExportSave = 15,
  kOpenSpriteExportCopy = 16,
  kOpenColour = 19,
};

// Where a project window's requests go beyond the core; the window's controller sets them.
struct WindowRequestHooks {
  std::function<void(TVUViewHandle* view)> onChooseFont;
  std::function<void(TVUViewHandle* view)> onChoosePicture;
  std::function<void(TVUViewHandle* view)> onChooseSound;
  std::function<void(bool save)> onScreenshot;
  std::function<void(TVUViewHandle* view, bool save)> onSpriteExport;
};

class ChromeView;

class ChromeRequests {
 public:
  ChromeRequests(ChromeView& view, tavlo_host::HostSession& session, RequestOverlay& overlay,
                 SdlPasteboard& board, ColourPanel& colours);
  ~ChromeRequests();

  // The window root's menu and field, then each pane frame's open, go-to, menu and field.
  void answer(const TVUFrame* chromeFrame, const std::vector<tavlo_host::HostSession::PaneFrame>& paneFrames);

  WindowRequestHooks hooks;
  // Runs work after the frame that asked for it; the session's main loop unless replaced.
  std::function<void(std::function<void()>)> post;

 private:
  void answerMenu(const TVUFrame& frame, TVUViewHandle* owner, float x, float y);
  void answerField(const TVUFrame& frame, TVUViewHandle* owner, float x, float y);
  void answerOpen(const TVUFrame& frame, const tavlo_host::HostSession::Pane& pane);
  void answerGoTo(const TVUFrame& frame, TVUViewHandle* view);
  // Whether a view is still one of the window's panes.
  bool isPaneView(TVUViewHandle* view) const;
  // Posts work that runs only while the chrome view lives.
  void later(std::function<void()> work);

  ChromeView& view_;
  tavlo_host::HostSession& session_;
  RequestOverlay& overlay_;
  SdlPasteboard& board_;
  ColourPanel& colours_;
  RequestSerials serials_;
  TVUViewHandle* fieldOwner_ = nullptr;  // the pane whose field is showing; null for the window root's
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

// A pane view's own requests, answered through its owner's callbacks.
class PaneRequests {
 public:
  PaneRequests(TVUViewHandle* view, std::uint32_t kind, RequestOverlay& overlay);

  // Go-to, open, menu and field, in that order; `post` runs work after this frame.
  void answer(const TVUFrame& frame, const std::function<void(std::function<void()>)>& post);

  std::function<void(const std::string& module, std::uint32_t line, std::uint32_t column)> onGoTo;
  std::function<void(const std::string& name)> onOpen;
  // The open request being answered, read inside `onOpen`.
  std::uint32_t openKind = 0;
  std::string openTarget;

 private:
  TVUViewHandle* view_;
  std::uint32_t kind_;
  RequestOverlay& overlay_;
  std::uint32_t menuSerial_ = 0;
  std::uint32_t fieldSerial_ = 0;
  std::uint32_t gotoSerial_ = 0;
  std::uint32_t openSerial_ = 0;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_app
