// tavlo_mcp::StandInWindow: a project window without a window system, for the
// tools and tests that run the live host before the application's windows do:
// a host session over an archive's project with its window root, whose layout
// holds an Assistant pane; files an assistant changed go straight into the game
// and the session's panes are brought up to date with them.
#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shells/linux/app/mcp/project_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {
class MainLoop;
}

namespace tavlo_mcp {

// The stand-in window's size in points.
inline constexpr float kStandInWidth = 1280;
inline constexpr float kStandInHeight = 800;

class StandInWindow : public ProjectWindow {
 public:
  struct TakeIn {
    ChangedFiles files;
    std::string author;
  };

  // None when the bytes are no project archive or the window's fonts are missing.
  static std::shared_ptr<StandInWindow> fromArchive(std::span<const uint8_t> archive, std::string title,
                                                    std::optional<std::string> url, tavlo_host::MainLoop& loop);
  ~StandInWindow() override;

  std::string title() const override { return title_; }
  std::string projectId() const override;
  TVUGame* game() const override { return session_->game(); }
  std::optional<std::string> url() const override { return url_; }
  std::optional<std::string> folderUrl() const override { return std::nullopt; }
  void syncEdits() override { session_->syncEdits(); }
  ProjectFiles ownFiles() const override { return gameOwnFiles(game()); }
  bool ownFilesEqual(const ProjectFiles& files) const override { return gameOwnFilesEqual(game(), files); }
  void takeInFromAI(const ChangedFiles& files, const std::string& author) override;
  TVUChrome* chrome() const override { return session_->chrome(); }
  std::vector<WindowPane> readPanes() override;
  void followChangedLines() override {
    ++followCalls;
    session_->followChangedLines();
  }

  tavlo_host::HostSession& session() const { return *session_; }
  // The project archive as it stands now; empty when it cannot be written.
  std::vector<uint8_t> archive() const;
  // Runs before the game goes, so no tool server outlives it.
  std::function<void(StandInWindow&)> onClose;

  // Every take-in, in order.
  std::vector<TakeIn> takeIns;
  int followCalls = 0;

 private:
  StandInWindow() = default;
  std::shared_ptr<tavlo_host::HostSession> session_;
  std::string title_;
  std::optional<std::string> url_;
};

}  // namespace tavlo_mcp
