// The sheets on the application: each project window's sheets, opened by its
// commands ahead of the shell's own and dropped with the window, and the
// assistant's questions asked through sheets on the live host. Main loop only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "shells/linux/app/sheets/ask_sheet.h"
#include "shells/linux/app/sheets/project_sheets.h"
#include "shells/linux/app/sheets/sheet_context.h"

namespace tavlo_mcp {
class McpLiveHost;
}

namespace tavlo_program {

class AppDelegate;
class AppWindowController;

// The desktop the sheets use: the application's services for the bell, links
// and alerts, the process's file panels and pasteboard.
tavlo_sheets::SheetDesktop sheetDesktop(AppDelegate& app);

class SheetLink {
 public:
  // Put on the application's hooks after the other command handlers, so the sheet commands come first.
  SheetLink(AppDelegate& app, tavlo_mcp::McpLiveHost& live);
  ~SheetLink();
  SheetLink(const SheetLink&) = delete;
  SheetLink& operator=(const SheetLink&) = delete;

  // True when the command is a sheet's and was carried out.
  bool perform(AppWindowController& controller, const std::string& command);
  tavlo_sheets::McpAskSheets& asks() { return *asks_; }
  // What the sheets share, for a sheet over a window that is not a project's.
  const std::shared_ptr<tavlo_sheets::SheetContext>& context() const { return context_; }
  // The window's sheets once a sheet command reached them, until the window closes.
  const tavlo_sheets::ProjectSheets* sheetsFor(const AppWindowController* controller) const {
    const auto found = sheets_.find(controller);
    return found != sheets_.end() ? found->second.get() : nullptr;
  }

 private:
  tavlo_sheets::ProjectSheets& sheetsOf(AppWindowController& controller);

  tavlo_mcp::McpLiveHost& live_;
  // Shared with the last task the link posts: sheets that ended wait on the loop
  // to be freed, and the context must outlive them.
  std::shared_ptr<tavlo_sheets::SheetContext> context_;
  std::map<const AppWindowController*, std::unique_ptr<tavlo_sheets::ProjectSheets>> sheets_;
  std::unique_ptr<tavlo_sheets::McpAskSheets> asks_;
};

}  // namespace tavlo_program
