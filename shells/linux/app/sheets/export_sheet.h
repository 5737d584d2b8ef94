// The sheet a project window shows for exporting the game for the web or
// Windows, or for an instant share: the core's export view in a sheet, the
// actions its buttons ask for carried out through the export model, the save
// chooser for the finished archive, and the link's copy and opening.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shells/linux/app/sheets/sheet_window.h"
#include "shells/linux/host/host_export_sheet.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

// The export sheet's size before it fits the view's height.
inline constexpr int kExportSheetWidth = 520;
inline constexpr int kExportSheetHeight = 560;
// The kinds of export a sheet is made for.
inline constexpr std::uint32_t kWebExport = 0;
inline constexpr std::uint32_t kWindowsExport = 1;
inline constexpr std::uint32_t kShareExport = 2;
// Suggested when the build gives the archive no name.
inline constexpr const char* kExportFallbackName = "Export.zip";

// The name the save chooser suggests for a build's proposed file name.
std::string suggestedExportName(const std::string& fileName);

class ExportSheet : public std::enable_shared_from_this<ExportSheet> {
 public:
  // Kind 0 web, 1 Windows, 2 share. None when the view cannot be shown.
  static std::shared_ptr<ExportSheet> make(SheetContext& context, std::shared_ptr<tavlo_host::HostSession> session,
                                           SheetParent parent, std::uint32_t kind);
  ~ExportSheet();

  // Shows the sheet and gives its view the keys.
  void present();
  // Forgets a share still running, hides the sheet and runs `onClose` once.
  void close();
  // One action of the view's buttons ("web", "windows", "share", "copy-link",
  // "open-link", "share-link", "reveal", "done"); others change nothing.
  void act(const std::string& action);

  tavlo_host::HostExportSheet& model() { return *host_; }
  SheetWindow& window() { return *window_; }

  std::function<void()> onClose;
  // Where to save: the suggested name, then the chosen path or none.
  std::function<void(const std::string& name, Chosen chosen)> destination;
  std::function<void(const std::string& link)> copyLink;
  std::function<void(const std::string& link)> openLink;
  // Shows a written file in the file browser.
  std::function<void(const std::string& path)> reveal;
  std::optional<tavlo_host::HostShareServer> server;
  std::function<void(tavlo_host::HostShareResult)> onShared;

 private:
  ExportSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session);
  void exportKind(std::uint32_t kind);
  void share();

  SheetContext& context_;
  std::weak_ptr<tavlo_host::HostSession> session_;
  std::unique_ptr<SheetWindow> window_;
  std::shared_ptr<tavlo_host::HostExportSheet> host_;
  bool closed_ = false;
};

}  // namespace tavlo_sheets
