// A project window as the assistant connection sees it: the live host keys
// what it keeps per project by this object, which lives as long as the
// connection holds it and answers nothing once its window has closed.
#pragma once

#include "shells/linux/app/mcp/project_window.h"
#include "shells/linux/app/program/window_controller.h"

namespace tavlo_program {

class LiveProjectWindow final : public tavlo_mcp::ProjectWindow {
 public:
  explicit LiveProjectWindow(AppWindowController& controller) : controller_(&controller) {}

  // The window closed: from now on the object stands for nothing.
  void detach() { controller_ = nullptr; }
  AppWindowController* controller() const { return controller_; }

  std::string title() const override;
  std::string projectId() const override;
  TVUGame* game() const override;
  std::optional<std::string> url() const override;
  std::optional<std::string> folderUrl() const override;
  void syncEdits() override;
  tavlo_mcp::ProjectFiles ownFiles() const override;
  void takeInFromAI(const tavlo_mcp::ChangedFiles& files, const std::string& author) override;
  TVUChrome* chrome() const override;
  std::vector<tavlo_mcp::WindowPane> readPanes() override;
  void followChangedLines() override;

 private:
  tavlo_host::HostSession* session() const { return controller_ != nullptr ? &controller_->session() : nullptr; }

  AppWindowController* controller_;
};

}  // namespace tavlo_program
