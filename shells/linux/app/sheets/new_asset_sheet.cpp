/*
 * Drives the view in which a new asset is made, by polling it. make opens the window and begins
 * the flow, present starts the timer, and each tick drains the flow until a result other than none
 * closes the sheet. The font button is a side path: a posted task opens the chooser, and the
 * chosen file is read and handed to the view. The project is held weakly, so an open sheet does
 * not keep it alive, and closed_ stops work that arrives after closing.
 */
#include "shells/linux/app/sheets/new_asset_sheet.h"

#include <algorithm>
#include <filesystem>

#include "platform/files/whole_file.h"
#include "shells/linux/host/host_new_asset.h"

namespace tavlo_sheets {

std::string notAFontMessage(const std::string& file) {
  std::string message = tvu_words("\u201C{name}\u201D is not a font Tavlo can read.");
  // The name goes in after the lookup, so a name holding "{name}" stays as it is.
  const std::size_t at = message.find("{name}");
  // 6 is the length of "{name}". A looked-up text without that placeholder is shown unchanged,
  // with no file name in it.
  if (at != std::string::npos) message.replace(at, 6, file);
  return message;
}

int newAssetHeight(int parentHeight) {
  if (parentHeight <= 0) return kNewAssetTallest;
  // A parent 600 high gives 520; one 800 high would give 720 and is held to 560.
  return std::min(parentHeight - kNewAssetParentMargin, kNewAssetTallest);
}

std::shared_ptr<NewAssetSheet> NewAssetSheet::make(SheetContext& context,
                                                   std::shared_ptr<tavlo_host::HostSession> session,
                                                   SheetParent parent, const std::string& kind) {
  if (session == nullptr) return nullptr;
  int parentWidth = 0;
  int parentHeight = 0;
  if (parent) SDL_GetWindowSize(parent.port->window(), &parentWidth, &parentHeight);
  std::shared_ptr<NewAssetSheet> sheet(new NewAssetSheet(context, session));
  sheet->window_ = SheetWindow::open(context, TVU_VIEW_NEW_ASSET, "New Asset", kNewAssetWidth,
                                     newAssetHeight(parentHeight), parent,
                                     tavlo_app::SheetResize{kNewAssetMinimumWidth, kNewAssetMinimumHeight});
  if (sheet->window_ == nullptr) return nullptr;
  tavlo_host::HostNewAsset::begin(sheet->window_->view(), *session, kind);
  sheet->window_->fitNow();
  std::weak_ptr<NewAssetSheet> weak = sheet;
  sheet->window_->pane().requests().onOpen = [weak](const std::string& name) {
    if (name != "font") return;
    if (const auto alive = weak.lock()) {
      // Posted, so the chooser opens outside the view's request; the sheet may be gone when the
      // task runs, hence the second lock.
      alive->context_.loop.post([weak] {
        if (const auto still = weak.lock()) still->chooseFont();
      });
    }
  };
  return sheet;
}

NewAssetSheet::NewAssetSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session)
    : context_(context), session_(std::move(session)) {}

NewAssetSheet::~NewAssetSheet() { context_.loop.cancel(timer_); }

void NewAssetSheet::present() {
  window_->pane().unshownFrame = true;
  window_->focus();
  std::weak_ptr<NewAssetSheet> weak = weak_from_this();
  // present is to be called once per sheet, as timer_ holds a single id for close to cancel. The
  // locked pointer keeps the sheet alive through tick, even when onClose makes the owner let it
  // go.
  timer_ = context_.loop.every(kSheetPoll, [weak] {
    if (const auto sheet = weak.lock()) sheet->tick();
  });
}

void NewAssetSheet::tick() {
  if (closed_) return;
  const auto session = session_.lock();
  if (tavlo_host::HostNewAsset::drain(window_->view(), session.get()).kind != tavlo_host::HostNewAsset::Result::Kind::none) {
    close();
  }
}

void NewAssetSheet::close() {
  if (closed_) return;
  closed_ = true;
  context_.loop.cancel(timer_);
  timer_ = 0;
  tvu_view_set_game(window_->view(), nullptr);
  window_->hide();
  if (auto closed = std::move(onClose)) closed();
}

void NewAssetSheet::chooseFont() {
  if (closed_) return;
  std::weak_ptr<NewAssetSheet> weak = weak_from_this();
  context_.desktop.openPanel(window_->sdlWindow(), {"ttf", "otf"}, [weak](std::optional<std::string> path) {
    const auto sheet = weak.lock();
    if (sheet != nullptr && path.has_value()) sheet->takeFont(*path);
  });
}

void NewAssetSheet::takeFont(const std::string& path) {
  if (closed_) return;
  const auto bytes = tavlo_files::readWholeFile(path, kLargestFontFile);
  // A file that gives no bytes ends here without an alert; the alert below is for bytes the view
  // refuses.
  if (!bytes.has_value()) return;
  const std::string name = std::filesystem::path(path).filename().string();
  if (tavlo_host::HostNewAsset::importFont(window_->view(), name, *bytes)) return;
  context_.desktop.alert(window_->sdlWindow(), notAFontMessage(name));
}

}  // namespace tavlo_sheets
