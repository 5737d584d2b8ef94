// A project window's sheets and the commands that open them: project
// settings, asset packs and mechanics, new asset, the exports and share, and
// publishing (which waits for the account this build leaves out).
// One sheet of each at a time; while the project settings sheet is open no
// new-asset sheet opens.
#pragma once

#include <memory>
#include <string>

#include "shells/linux/app/sheets/export_sheet.h"
#include "shells/linux/app/sheets/new_asset_sheet.h"
#include "shells/linux/app/sheets/project_settings_sheet.h"
#include "shells/linux/app/sheets/publish_sheet.h"
#include "shells/linux/app/window/project_window.h"

namespace tavlo_sheets {

class ProjectSheets {
 public:
  ProjectSheets(SheetContext& context, tavlo_app::ProjectWindow& window) : context_(context), window_(window) {}
  // The window is going: its sheets close without their callbacks.
  ~ProjectSheets();
  ProjectSheets(const ProjectSheets&) = delete;
  ProjectSheets& operator=(const ProjectSheets&) = delete;

  // Carries out a sheet command ("file.project-settings", "file.asset-packs",
  // "file.mechanics", "file.new-asset", "file.export", "file.export-web",
  // "file.export-windows", "file.share", "file.publish"); false for any other.
  bool perform(const std::string& command);

  std::shared_ptr<ProjectSettingsSheet> settings;
  std::shared_ptr<NewAssetSheet> newAsset;
  std::shared_ptr<ExportSheet> exporting;
  std::shared_ptr<PublishSheet> publishing;

 private:
  void openSettings(std::uint32_t page);
  void openNewAsset();
  void openExport(std::uint32_t kind);
  // Only with the account built, and while neither an export nor a publish sheet is open.
  void openPublish();
  // A sheet closed: the window draws and takes the keys again.
  void backToWindow();
  SheetParent parent() { return {&window_, &window_.port()}; }
  std::shared_ptr<tavlo_host::HostSession> session() { return window_.session().shared_from_this(); }
  // Lets a closed sheet go once the call that closed it has returned.
  template <typename Sheet>
  void release(std::shared_ptr<Sheet>& field) {
    context_.loop.post([gone = std::move(field)] {});
    field = nullptr;
  }

  SheetContext& context_;
  tavlo_app::ProjectWindow& window_;
  // The program's sign-in sheet may end after this window's sheets are gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace tavlo_sheets
