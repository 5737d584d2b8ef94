// The assistant connection over the application's project windows: the live
// host lists and opens projects through them, each window's tick keeps its
// toolbar label and Assistant panes in step, the windows' "ai." commands reach
// it, and the server runs while the preference says so.
#pragma once

#include <map>
#include <memory>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/program/app_delegate.h"
#include "shells/linux/app/program/live_window.h"

namespace tavlo_program {

class AssistantLink {
 public:
  AssistantLink(AppDelegate& app, tavlo_mcp::McpLiveHost& live);
  ~AssistantLink();
  AssistantLink(const AssistantLink&) = delete;
  AssistantLink& operator=(const AssistantLink&) = delete;

  // Starts the server when "tavlo.ai.enabled" is "1", stops it otherwise; from
  // the first call on, changes of the preference are followed too.
  void followPreference();
  // The live host's object for a window; null for one it does not know.
  std::shared_ptr<LiveProjectWindow> windowFor(const AppWindowController& controller) const;

 private:
  void added(AppWindowController& controller);
  void closed(AppWindowController& controller);
  bool update(AppWindowController& controller);
  bool perform(AppWindowController& controller, const std::string& command);
  // The assistant's last change taken back as a whole, asking first when it spans several files.
  bool undo(AppWindowController& controller);
  tavlo_mcp::McpLiveHost::WindowList openProjects() const;
  // The window root's Undo row and keys follow whether the assistant's last change can be taken back.
  void showUndoTitle(AppWindowController& controller, LiveProjectWindow& window);
  void showUndoTitlesSoon();
  void report(AppWindowController* controller, const std::string& message);

  AppDelegate& app_;
  tavlo_mcp::McpLiveHost& live_;
  std::map<const AppWindowController*, std::shared_ptr<LiveProjectWindow>> windows_;
  std::size_t changeListener_ = 0;
  bool titlesPending_ = false;
  // Tasks queued on the loop hold it weakly: they do nothing once the link is gone.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace tavlo_program
