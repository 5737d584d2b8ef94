/*
 * Hosts the core's publish view in a sheet and carries out what the view asks for. A request
 * arrives through the pane's `onOpen`, is filtered by kind, posted to the main loop and ends in
 * `act`. The save panel and the cover run answer later, so their callbacks hold the sheet weakly
 * and do nothing once it is gone. The session is held weakly too, and each use checks whether it
 * still exists.
 */
#include "shells/linux/app/sheets/publish_sheet.h"

#include "platform/http/http_session.h"
#include "shells/linux/host/host_publish.h"

namespace tavlo_sheets {

namespace host_publish = tavlo_host::host_publish;

std::shared_ptr<PublishSheet> PublishSheet::make(SheetContext& context,
                                                 std::shared_ptr<tavlo_host::HostSession> session,
                                                 SheetParent parent) {
  std::shared_ptr<PublishSheet> sheet(new PublishSheet(context, session));
  sheet->window_ =
      SheetWindow::open(context, TVU_VIEW_PUBLISH, "Publish", kPublishSheetWidth, kPublishSheetHeight, parent);
  if (sheet->window_ == nullptr) return nullptr;
  host_publish::set(sheet->view(), session.get());
  tvu_view_set_sheet_window(sheet->view(), 1);
  // Fitted after the project is set, so the height follows the view's real content.
  sheet->window_->fitNow();
  std::weak_ptr<PublishSheet> weak = sheet;
  tavlo_app::PaneView& pane = sheet->window_->pane();
  // `pane` belongs to the sheet's own window, so it can be captured by reference. The target is
  // copied at once, because another request could replace `openTarget` before the posted task
  // runs.
  pane.requests().onOpen = [weak, &pane](const std::string& name) {
    if (pane.requests().openKind != kPublishRequestKind) return;
    // Out of the frame that asked: a request may close the sheet.
    if (const auto alive = weak.lock()) {
      alive->context_.loop.post([weak, name, target = pane.requests().openTarget] {
        if (const auto still = weak.lock()) still->act(name, target);
      });
    }
  };
  // The desktop is captured by reference: the context outlives its sheets.
  SheetDesktop& desktop = context.desktop;
  SDL_Window* window = sheet->window_->sdlWindow();
  sheet->copyLink = [&desktop](const std::string& text) { desktop.copyText(text); };
  sheet->open = [&desktop](const std::string& link) { desktop.openLink(link); };
  sheet->destination = [&desktop, window](const std::string& name, Chosen chosen) {
    desktop.savePanel(window, name, {"tavlo"}, std::move(chosen));
  };
  return sheet;
}

PublishSheet::PublishSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session)
    : context_(context), session_(std::move(session)) {}

// `window_` is null when `make` could not open one, and `view()` would then dereference it.
PublishSheet::~PublishSheet() {
  if (window_ != nullptr) tvu_view_publish_set_project(view(), nullptr);
}

void PublishSheet::present() {
  window_->pane().unshownFrame = true;
  window_->focus();
}

void PublishSheet::close() {
  // `closed_` is set before anything else, so a `close()` made from within the callback returns
  // here and `onClose` runs once.
  if (closed_) return;
  closed_ = true;
  tvu_view_publish_set_project(view(), nullptr);
  window_->hide();
  // Taken out first: the owner's callback usually lets this sheet go.
  if (auto closed = std::move(onClose)) closed();
}

void PublishSheet::act(const std::string& name, const std::string& target) {
  // Requests are posted, so one may still arrive after closing. If "done" and a copy are queued
  // together, the copy is dropped and not recorded.
  if (closed_) return;
  requests.push_back(target.empty() ? name : name + ":" + target);
  const std::optional<host_publish::Request> request = host_publish::requestOf(name);
  if (!request) return;
  switch (*request) {
    case host_publish::Request::exportWeb: {
      // Copied before `close()`, whose callback may let go of the sheet, so the call afterwards
      // reads no field of it. Closing first also empties the owner's slot before the export sheet
      // opens.
      auto exportWeb = onExportWeb;
      close();
      if (exportWeb) exportWeb();
      break;
    }
    case host_publish::Request::exportProject: exportProject(); break;
    case host_publish::Request::copyLink:
      if (!target.empty() && copyLink) copyLink(target);
      break;
    case host_publish::Request::openPage:
      // Only a web page: a mail, file or program link from the service opens nothing.
      if (tavlo_http::isWebAddress(target) && open) open(target);
      break;
    case host_publish::Request::cover: makeCover(); break;
    case host_publish::Request::done: close(); break;
    case host_publish::Request::signIn: {
      // The title is read before closing; without a session it is empty.
      const auto session = session_.lock();
      const std::string title = session != nullptr ? host_publish::gameName(*session) : std::string();
      auto signIn = onSignIn;
      close();
      if (signIn) signIn(title);
      break;
    }
  }
}

void PublishSheet::exportProject() {
  const auto session = session_.lock();
  // The archive is taken before the panel opens, so the saved file holds the project as it was
  // when asked for, whatever is edited while the panel is up. An archive exists only if the
  // session did, which is why `*session` can be used after the check.
  std::optional<std::vector<std::uint8_t>> archive;
  if (session != nullptr) archive = session->archive();
  if (!archive || !destination) return beep();
  std::weak_ptr<PublishSheet> weak = weak_from_this();
  destination(host_publish::projectFileName(*session),
              [weak, archive = std::move(*archive)](std::optional<std::string> path) {
                const auto sheet = weak.lock();
                // A cancelled panel gives no path and stays silent; only a failed write beeps, and
                // it adds nothing to `written`.
                if (sheet == nullptr || !path) return;
                if (!tavlo_host::HostSession::write(archive, *path)) return sheet->beep();
                sheet->written.push_back(*path);
              });
}

void PublishSheet::makeCover() {
  const auto session = session_.lock();
  if (session == nullptr) return beep();
  std::weak_ptr<PublishSheet> weak = weak_from_this();
  session->publishCover(kCoverSeconds, coverTick, [weak](bool made) {
    const auto sheet = weak.lock();
    if (sheet == nullptr) return;
    // Recorded even when the sheet has closed, as long as something still holds it.
    sheet->coverSet = made;
    if (!made) sheet->beep();
    // The view shows the new cover; a closed sheet keeps no game.
    if (!sheet->closed_) host_publish::set(sheet->view(), sheet->session_.lock().get());
  });
}

void PublishSheet::beep() {
  // The desktop's beep may be left unset.
  if (context_.desktop.beep) context_.desktop.beep(window_->sdlWindow());
}

}  // namespace tavlo_sheets
