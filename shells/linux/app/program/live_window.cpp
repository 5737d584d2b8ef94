/*
 * Answers the assistant connection about one project window by passing each call to that window's
 * session. Every method fetches the session anew, and once detach() has cleared the controller it
 * returns an empty value or does nothing, so a holder may go on calling after the window closed.
 */
#include "shells/linux/app/program/live_window.h"

#include "shells/linux/host/folder_project.h"

namespace tavlo_program {

std::string LiveProjectWindow::title() const { return session() != nullptr ? session()->title : ""; }

std::string LiveProjectWindow::projectId() const { return session() != nullptr ? session()->projectId() : ""; }

TVUGame* LiveProjectWindow::game() const { return session() != nullptr ? session()->game() : nullptr; }

std::optional<std::string> LiveProjectWindow::url() const {
  return session() != nullptr ? session()->url : std::nullopt;
}

std::optional<std::string> LiveProjectWindow::folderUrl() const {
  // None has two causes here: the window is gone, or its project is not a folder.
  if (session() == nullptr || session()->folder == nullptr) return std::nullopt;
  return session()->folder->url();
}

void LiveProjectWindow::syncEdits() {
  if (session() != nullptr) session()->syncAllEdits();
}

tavlo_mcp::ProjectFiles LiveProjectWindow::ownFiles() const {
  return session() != nullptr ? session()->ownFiles() : tavlo_mcp::ProjectFiles{};
}

void LiveProjectWindow::takeInFromAI(const tavlo_mcp::ChangedFiles& files, const std::string& author) {
  if (session() == nullptr) return;
  session()->takeInFromAI(files, author);
  // The controller needs no check of its own, as session() is null whenever it is; the forced
  // frame lets the window show the files just taken in.
  controller_->window().view().forceFrame = true;
}

TVUChrome* LiveProjectWindow::chrome() const { return session() != nullptr ? session()->chrome() : nullptr; }

std::vector<tavlo_mcp::WindowPane> LiveProjectWindow::readPanes() {
  std::vector<tavlo_mcp::WindowPane> panes;
  if (session() == nullptr) return panes;
  for (const tavlo_host::HostSession::Pane& pane : session()->readPanes()) {
    panes.push_back(tavlo_mcp::WindowPane{pane.info.view_kind, pane.view});
  }
  return panes;
}

void LiveProjectWindow::followChangedLines() {
  if (session() != nullptr) session()->followChangedLines();
}

}  // namespace tavlo_program
