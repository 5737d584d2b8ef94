// tavlo_mcp::StandInWindow: a project window without a window, for the tools
// and tests that run the live host before the application's windows do: the
// project's game made from an archive, edits taken straight into the game.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "shells/linux/app/mcp/project_window.h"
#include "shells/linux/host/host_game.h"

namespace tavlo_mcp {

class StandInWindow : public ProjectWindow {
 public:
  struct TakeIn {
    ChangedFiles files;
    std::string author;
  };

  // None when the bytes are no project archive.
  static std::shared_ptr<StandInWindow> fromArchive(std::span<const uint8_t> archive, std::string title,
                                                    std::optional<std::string> url);
  ~StandInWindow() override;

  std::string title() const override { return title_; }
  std::string projectId() const override;
  TVUGame* game() const override { return game_ ? game_->game() : nullptr; }
  std::optional<std::string> url() const override { return url_; }
  std::optional<std::string> folderUrl() const override { return std::nullopt; }
  void syncEdits() override {}
  ProjectFiles ownFiles() const override { return gameOwnFiles(game()); }
  void takeInFromAI(const ChangedFiles& files, const std::string& author) override;

  // The project archive as it stands now; empty when it cannot be written.
  std::vector<uint8_t> archive() const;
  // Runs before the game goes, so no tool server outlives it.
  std::function<void(StandInWindow&)> onClose;

  // Every take-in, in order.
  std::vector<TakeIn> takeIns;

 private:
  StandInWindow() = default;
  std::unique_ptr<tavlo_host::HostGame> game_;
  std::string title_;
  std::optional<std::string> url_;
};

}  // namespace tavlo_mcp
