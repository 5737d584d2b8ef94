// The project settings sheet: one of the core's project settings views (the
// settings page, asset packs or mechanics) in a resizable sheet, its edits
// copied into "settings.tavloproj" 30 times a second, its requests answered
// (open a project file, copy a text, fetch a pack, open a web link), Undo and
// Redo while it has the keys, and closed when the view asks.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "shells/linux/app/sheets/sheet_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

inline constexpr int kSettingsSheetWidth = 560;
inline constexpr int kSettingsParentMargin = 80;
inline constexpr int kSettingsTallest = 760;
inline constexpr int kSettingsMinimumWidth = 460;
inline constexpr int kSettingsMinimumHeight = 420;

// The open-request kinds the settings views send.
inline constexpr std::uint32_t kOpenProjectFile = 4;
inline constexpr std::uint32_t kOpenCopyText = 7;
inline constexpr std::uint32_t kOpenPackDownload = 12;

// The sheet's height over a parent this high; the tallest without one.
int settingsSheetHeight(int parentHeight);
// Whether a link is one the sheet opens: a web address.
bool isWebLink(const std::string& link);

class ProjectSettingsSheet : public std::enable_shared_from_this<ProjectSettingsSheet> {
 public:
  // A sheet of view kind 41, 42 or 44 over the session's game; none when the
  // view cannot be shown.
  static std::shared_ptr<ProjectSettingsSheet> make(SheetContext& context,
                                                    std::shared_ptr<tavlo_host::HostSession> session,
                                                    SheetParent parent, std::uint32_t kind);
  ~ProjectSettingsSheet();

  void present();
  // Copies the edits into the project, then carries out the view's actions.
  void tick();
  // "edit.undo" and "edit.redo", each followed by a tick; others beep.
  void performCommand(const std::string& command);
  bool validateCommand(const std::string& command);
  // An open request of the view, of `kind`.
  void answerOpen(std::uint32_t kind, const std::string& text);

  SheetWindow& window() { return *window_; }
  TVUViewHandle* view() { return window_->view(); }
  bool polling() const { return timer_ != 0; }

  std::function<void()> onClose;
  // Opens a project file in the project window.
  std::function<void(const std::string& name)> onOpenFile;
  // Fetches a pack the project needs and adds it once installed.
  std::function<void(const std::string& id)> downloadPack;

 private:
  ProjectSettingsSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session);
  void close();

  SheetContext& context_;
  std::weak_ptr<tavlo_host::HostSession> session_;
  std::unique_ptr<SheetWindow> window_;
  tavlo_host::MainLoop::TimerId timer_ = 0;
  std::uint32_t generation_ = 0;
  bool closed_ = false;
};

}  // namespace tavlo_sheets
