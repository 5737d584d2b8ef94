/*
 * Runs one export sheet from the button pressed to the archive written or the link shared. make
 * opens the window and wires it: a request from the view is posted to the loop and reaches act,
 * which picks exportKind, share, a link action, reveal or close. The build and its state live in
 * the model host_, while choosing a path, copying and opening go through public callbacks that
 * make fills and a caller may replace. Callbacks that can outlast the sheet hold it weakly, and
 * closed_ makes late actions and chooser answers do nothing.
 */
#include "shells/linux/app/sheets/export_sheet.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

namespace tavlo_sheets {
std::string suggestedExportName(const std::string& fileName) {
  return fileName.empty() ? kExportFallbackName : fileName;
}

std::shared_ptr<ExportSheet> ExportSheet::make(SheetContext& context,
                                               std::shared_ptr<tavlo_host::HostSession> session, SheetParent parent,
                                               std::uint32_t kind) {
  std::shared_ptr<ExportSheet> sheet(new ExportSheet(context, session));
  sheet->window_ = SheetWindow::open(context, TVU_VIEW_EXPORT, "Export", kExportSheetWidth, kExportSheetHeight, parent);
  if (sheet->window_ == nullptr) return nullptr;
  sheet->host_ = tavlo_host::HostExportSheet::over(sheet->window_->view(), kind, true);
  sheet->window_->fitNow();
  // Weak, because the handler is stored in the pane of the window this sheet owns: a shared
  // pointer there would keep the sheet alive through its own window.
  std::weak_ptr<ExportSheet> weak = sheet;
  tavlo_app::PaneView& pane = sheet->window_->pane();
  pane.requests().onOpen = [weak, &pane](const std::string& name) {
    if (pane.requests().openKind != tavlo_host::kExportRequestKind) return;
    // Out of the frame that asked: an action may close the sheet.
    if (const auto alive = weak.lock()) {
      alive->context_.loop.post([weak, name] {
        if (const auto still = weak.lock()) still->act(name);
      });
    }
  };
  // The callbacks below hold this reference, so the desktop must outlive the sheet.
  SheetDesktop& desktop = context.desktop;
  SDL_Window* window = sheet->window_->sdlWindow();
  sheet->destination = [&desktop, window](const std::string& name, Chosen chosen) {
    desktop.savePanel(window, name, {"zip"}, std::move(chosen));
  };
  sheet->copyLink = [&desktop](const std::string& link) { desktop.copyText(link); };
  sheet->openLink = [&desktop](const std::string& link) { desktop.openLink(link); };
  // Opens the folder that holds the file: for /tmp/out/Game.zip that is /tmp/out.
  sheet->reveal = [&desktop](const std::string& path) {
    desktop.openLink(std::filesystem::path(path).parent_path().string());
  };
  sheet->server = tavlo_host::HostShare::server();
  return sheet;
}

ExportSheet::ExportSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session)
    : context_(context), session_(std::move(session)) {}

ExportSheet::~ExportSheet() {
  // host_ is null when make gave up because the window did not open. After close, this forgets a
  // second time.
  if (host_ != nullptr) host_->forget();
}

void ExportSheet::present() {
  window_->pane().unshownFrame = true;
  window_->focus();
}

void ExportSheet::close() {
  if (closed_) return;
  // Set before anything else, so a close called from within onClose returns at once.
  closed_ = true;
  host_->forget();
  window_->hide();
  // Taken out first: the owner's callback usually lets this sheet go.
  if (auto closed = std::move(onClose)) closed();
}

void ExportSheet::act(const std::string& action) {
  if (closed_) return;
  const auto& link = host_->link();
  if (action == "web") {
    exportKind(kWebExport);
  } else if (action == "windows") {
    exportKind(kWindowsExport);
  } else if (action == "share") {
    share();
  } else if (action == "copy-link" || action == "share-link") {
    // Linux has no picker of sharing services: sharing the link copies it.
    if (link.has_value() && (action == "copy-link" || window_->shown())) copyLink(*link);
  } else if (action == "open-link") {
    if (link.has_value()) openLink(*link);
  } else if (action == "reveal") {
    // written is set only after a successful write, so there is nothing to reveal before that.
    if (host_->written.has_value()) reveal(*host_->written);
  } else if (action == "done") {
    close();
  }
}

void ExportSheet::exportKind(std::uint32_t kind) {
  const auto session = session_.lock();
  std::optional<std::vector<std::uint8_t>> archive;
  std::string title;
  // Edits are synced and the project id given before the archive is taken, so that it can carry
  // both. With the project gone the archive stays empty and the title blank, and the model is
  // still asked to build, so the outcome is the model's to report.
  if (session != nullptr) {
    session->syncEdits();
    session->giveProjectId();
    archive = session->archive();
    title = session->title;
  }
  const tavlo_host::HostExportBuild built = host_->build(kind, archive, title);
  // A failed build already shows its failure.
  if (!built.zip.has_value()) return;
  const std::string name = suggestedExportName(built.fileName);
  std::weak_ptr<ExportSheet> weak = weak_from_this();
  // The chooser may answer after this function has returned, so the callback owns a copy of the
  // zip. If the sheet was closed meanwhile, nothing is written even when a path was chosen.
  destination(name, [weak, zip = *built.zip](std::optional<std::string> path) {
    const auto sheet = weak.lock();
    if (sheet == nullptr || sheet->closed_) return;
    if (!path.has_value()) {
      sheet->host_->idle();
      return;
    }
    errno = 0;
    if (!tavlo_host::HostSession::write(zip, *path)) {
      sheet->host_->failed(std::strerror(errno != 0 ? errno : EIO));
      return;
    }
    // The full path is kept for reveal, while the model is told only the file name:
    // /tmp/out/Game.zip becomes Game.zip.
    sheet->host_->written = *path;
    sheet->host_->ready(std::filesystem::path(*path).filename().string());
  });
}

void ExportSheet::share() {
  const auto session = session_.lock();
  std::optional<std::vector<std::uint8_t>> archive;
  std::string title;
  // The same order as in exportKind, and the same empty archive and title when the project is
  // gone.
  if (session != nullptr) {
    session->syncEdits();
    session->giveProjectId();
    archive = session->archive();
    title = session->title;
  }
  std::weak_ptr<ExportSheet> weak = weak_from_this();
  host_->share(archive, title, server, context_.http(), context_.post, copyLink,
               [weak](tavlo_host::HostShareResult result) {
                 const auto sheet = weak.lock();
                 if (sheet != nullptr && sheet->onShared) sheet->onShared(std::move(result));
               });
}

}  // namespace tavlo_sheets
