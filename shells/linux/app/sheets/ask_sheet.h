// Asking the person whether an AI client may work in Tavlo, or may open a
// project: the core's ask view in a small sheet on the window the person last
// used (a free window, centred, when that one already shows a sheet or there
// is none), polled 30 times a second for the answer. Asks are keyed by client
// (and project), so asking again brings the same sheet forward with the new
// callback; a withdrawn ask closes without an answer. While no Tavlo window
// has focus the window flashes until the ask ends.
#pragma once

#include <SDL2/SDL_video.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "shells/linux/app/sheets/sheet_window.h"

namespace tavlo_mcp {
class McpLiveHost;
}

namespace tavlo_sheets {

inline constexpr int kAskWidth = 480;
inline constexpr int kAskHeight = 400;
inline constexpr int kAskProjectHeight = 240;

// The person's answer: allowed, and the "for this session" switch.
using AskAnswer = std::function<void(bool allowed, bool forSession)>;

// "client", or "client\ndetail" for a project.
std::string askKey(const std::string& client, const std::optional<std::string>& detail);

class McpAskSheets;

class McpAskSheet {
 public:
  ~McpAskSheet();
  SheetWindow& window() { return *window_; }
  TVUViewHandle* view() { return window_->view(); }
  const std::string& key() const { return key_; }
  // The window the sheet is begun on; null for a free window.
  tavlo_app::ShellWindow* parent() const { return parent_; }
  // The window whose attention was asked for, while it is.
  SDL_Window* flashing() const { return flashing_; }

 private:
  friend class McpAskSheets;
  McpAskSheet() = default;
  std::string key_;
  std::unique_ptr<SheetWindow> window_;
  tavlo_app::ShellWindow* parent_ = nullptr;
  tavlo_host::MainLoop::TimerId timer_ = 0;
  AskAnswer answer_;
  SDL_Window* flashing_ = nullptr;
};

class McpAskSheets {
 public:
  explicit McpAskSheets(SheetContext& context) : context_(context) {}
  ~McpAskSheets();
  McpAskSheets(const McpAskSheets&) = delete;
  McpAskSheets& operator=(const McpAskSheets&) = delete;

  // Shows the ask, or brings the open one of the same key forward and makes
  // `answer` its callback in place of the old one, which is never called.
  void ask(const std::string& client, const std::optional<std::string>& detail, AskAnswer answer);
  // Withdraws the ask of that key; its callback is never called.
  void cancel(const std::string& client, const std::optional<std::string>& detail);
  // One poll of a sheet: an answer ends it and reaches its callback.
  void poll(const std::string& key);

  // Makes these sheets the live host's way of asking.
  void install(tavlo_mcp::McpLiveHost& host);

  const std::map<std::string, std::unique_ptr<McpAskSheet>>& open() const { return open_; }
  McpAskSheet* find(const std::string& key) const;

 private:
  std::unique_ptr<McpAskSheet> make(const std::string& key, const std::string& client,
                                    const std::optional<std::string>& detail, SheetParent parent);
  SheetParent chooseParent(bool& free) const;
  // Ends the sheet; `later` frees it on the loop, after the call that ended it.
  void finish(McpAskSheet& sheet, bool later = true);

  SheetContext& context_;
  std::map<std::string, std::unique_ptr<McpAskSheet>> open_;
};

}  // namespace tavlo_sheets
