/*
 * Turns sheet commands into sheets over one project window, with one slot for each sort of sheet.
 * An opener returns early if its slot is filled, makes the sheet, wires its callbacks and stores
 * it before presenting it. When a sheet closes, its callback empties the slot through `release`,
 * which leaves the last reference to a main loop task, and then hands drawing and the keys back to
 * the window.
 */
#include "shells/linux/app/sheets/project_sheets.h"

#include "shells/linux/app/sheets/sign_in_sheet.h"
#include "shells/linux/host/host_account.h"
#include "shells/linux/host/host_packs.h"

namespace tavlo_sheets {
// The close callbacks capture `this`, so they are cleared first: a sheet that something else still
// holds must not call into a destroyed object.
ProjectSheets::~ProjectSheets() {
  if (settings != nullptr) settings->onClose = nullptr;
  if (newAsset != nullptr) newAsset->onClose = nullptr;
  if (exporting != nullptr) exporting->onClose = nullptr;
  if (publishing != nullptr) publishing->onClose = nullptr;
  context_.windowClosing(&window_);
}

bool ProjectSheets::perform(const std::string& command) {
  if (command == "file.project-settings") {
    openSettings(TVU_VIEW_SETTINGS);
  } else if (command == "file.asset-packs") {
    openSettings(TVU_VIEW_PACKS);
  } else if (command == "file.mechanics") {
    // An open sheet is not rebuilt, so it is told which mechanic to show even when the name is
    // empty. A sheet just made gets the call only with a name.
    const bool wasOpen = settings != nullptr;
    openSettings(TVU_VIEW_MECHANICS);
    const std::string& name = window_.session().commandText;
    if (settings != nullptr && (wasOpen || !name.empty())) tvu_view_show_mechanic(settings->view(), name.c_str());
  } else if (command == "file.new-asset") {
    openNewAsset();
  } else if (command == "file.export" || command == "file.export-web") {
    openExport(kWebExport);
  } else if (command == "file.export-windows") {
    openExport(kWindowsExport);
  } else if (command == "file.share") {
    openExport(kShareExport);
  } else if (command == "file.publish") {
    openPublish();
  } else {
    return false;
  }
  // Reached for every recognised command, even when its opener declined to open a sheet.
  window_.view().forceFrame = true;
  return true;
}

void ProjectSheets::openSettings(std::uint32_t page) {
  if (settings != nullptr) return;
  window_.session().syncEdits();
  tavlo_host::HostPacks::refresh(false, context_.http());
  auto sheet = ProjectSettingsSheet::make(context_, session(), parent(), page);
  if (sheet == nullptr) return;
  // `release` moves the pointer into a posted task, so the sheet outlives its own `close()` still
  // on the stack, while the slot is already null for the next command.
  sheet->onClose = [this] {
    release(settings);
    backToWindow();
  };
  sheet->onOpenFile = [this](const std::string& name) {
    tvu_chrome_open_file(window_.session().chrome(), name.c_str());
    window_.session().drain();
    window_.view().forceFrame = true;
  };
  // Stored before `present()`, so a close during presenting would find the slot filled and empty
  // it.
  settings = std::move(sheet);
  settings->present();
}

void ProjectSheets::openNewAsset() {
  if (newAsset != nullptr || settings != nullptr) return;
  auto sheet = NewAssetSheet::make(context_, session(), parent(), window_.session().commandText);
  if (sheet == nullptr) return;
  sheet->onClose = [this] {
    release(newAsset);
    backToWindow();
  };
  newAsset = std::move(sheet);
  newAsset->present();
}

void ProjectSheets::openExport(std::uint32_t kind) {
  if (exporting != nullptr) return;
  window_.session().syncEdits();
  auto sheet = ExportSheet::make(context_, session(), parent(), kind);
  if (sheet == nullptr) return;
  sheet->onClose = [this] {
    release(exporting);
    backToWindow();
  };
  exporting = std::move(sheet);
  exporting->present();
}

void ProjectSheets::openPublish() {
  if (publishing != nullptr || exporting != nullptr || !tavlo_host::HostAccount::built()) return;
  window_.session().syncEdits();
  auto sheet = PublishSheet::make(context_, session(), parent());
  if (sheet == nullptr) return;
  sheet->onClose = [this] {
    release(publishing);
    backToWindow();
  };
  sheet->onSignIn = [this](const std::string& title) {
    // The weak copy expires with this object. It has to be tested before anything reached through
    // `this`, including `window_`.
    const std::weak_ptr<int> life = life_;
    SignInSheet::show(context_, parent(), title, window_.session().defaults, [this, life](const std::string&) {
      // Back to publishing once signed in (or not): the sheet shows where the account stands.
      if (life.lock() != nullptr && !window_.closed()) perform("file.publish");
    });
  };
  // The publish sheet closes itself before it runs this.
  sheet->onExportWeb = [this] { openExport(kWebExport); };
  publishing = std::move(sheet);
  publishing->present();
}

void ProjectSheets::backToWindow() {
  window_.view().forceFrame = true;
  // The frame request above applies even to a closed window; raising and focusing do not.
  if (window_.closed()) return;
  window_.raise();
  SDL_SetWindowInputFocus(window_.port().window());
}

}  // namespace tavlo_sheets
