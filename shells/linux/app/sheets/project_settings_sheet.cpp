/*
 * Edits the project's settings in a view and carries them to the session through
 * HostSettings::sync. make loads the view and notes its document generation, each tick syncs and
 * then reads the view's actions, and close syncs a last time. Undo and redo act on the view's
 * document and are followed by a tick, while open requests are posted to the loop and sorted by
 * kind in answerOpen. The session is held weakly, so sync is given null once the project is gone.
 */
#include "shells/linux/app/sheets/project_settings_sheet.h"

#include <algorithm>

#include "shells/linux/host/host_settings.h"

namespace tavlo_sheets {
namespace {

constexpr int kCloseAction = 1;
// kUndo and kRedo tell tvu_view_edit what to do, while kCanUndo and kCanRedo are bits of
// tvu_view_edit_state: a state of 3 allows both, a state of 2 only redo.
constexpr std::uint32_t kUndo = 0;
constexpr std::uint32_t kRedo = 1;
constexpr std::uint32_t kCanUndo = 1;
constexpr std::uint32_t kCanRedo = 2;

}  // namespace

int settingsSheetHeight(int parentHeight) {
  // Zero stands for no parent: make leaves the height at 0 when there is no window to measure.
  if (parentHeight <= 0) return kSettingsTallest;
  return std::min(parentHeight - kSettingsParentMargin, kSettingsTallest);
}

// The match is on exact lower-case prefixes, so other schemes, plain paths and empty text do not
// count as web links.
bool isWebLink(const std::string& link) { return link.starts_with("https://") || link.starts_with("http://"); }

std::shared_ptr<ProjectSettingsSheet> ProjectSettingsSheet::make(SheetContext& context,
                                                                 std::shared_ptr<tavlo_host::HostSession> session,
                                                                 SheetParent parent, std::uint32_t kind) {
  if (session == nullptr) return nullptr;
  int parentWidth = 0;
  int parentHeight = 0;
  if (parent) SDL_GetWindowSize(parent.port->window(), &parentWidth, &parentHeight);
  std::shared_ptr<ProjectSettingsSheet> sheet(new ProjectSettingsSheet(context, session));
  sheet->window_ = SheetWindow::open(context, kind, "Project Settings", kSettingsSheetWidth,
                                     settingsSheetHeight(parentHeight), parent,
                                     tavlo_app::SheetResize{kSettingsMinimumWidth, kSettingsMinimumHeight});
  if (sheet->window_ == nullptr) return nullptr;
  TVUViewHandle* view = sheet->window_->view();
  tvu_view_set_game(view, session->game());
  tavlo_host::HostSettings::load(view, *session);
  // Read after load, so that the generation sync starts from is that of the loaded settings and
  // not of the view before them.
  sheet->generation_ = tvu_view_document_generation(view);
  sheet->window_->fitNow();
  std::weak_ptr<ProjectSettingsSheet> weak = sheet;
  tavlo_app::PaneView& pane = sheet->window_->pane();
  pane.requests().onOpen = [weak, &pane](const std::string& text) {
    // Read now and copied into the task, since another request may have changed openKind by the
    // time the loop runs it.
    const std::uint32_t kind = pane.requests().openKind;
    if (const auto alive = weak.lock()) {
      alive->context_.loop.post([weak, kind, text] {
        if (const auto still = weak.lock()) still->answerOpen(kind, text);
      });
    }
  };
  pane.validateCommand = [weak](const std::string& command) {
    const auto alive = weak.lock();
    return alive != nullptr && alive->validateCommand(command);
  };
  pane.performCommand = [weak](const std::string& command) {
    if (const auto alive = weak.lock()) alive->performCommand(command);
  };
  // Undo and Redo are the sheet's commands, so the project follows at once.
  pane.commandsFirst = true;
  // Held weakly, so that the callback stored in the sheet does not keep a closed project alive.
  std::weak_ptr<tavlo_host::HostSession> owner = session;
  sheet->downloadPack = [owner](const std::string& id) {
    if (const auto alive = owner.lock()) alive->downloadPack(id);
  };
  return sheet;
}

ProjectSettingsSheet::ProjectSettingsSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session)
    : context_(context), session_(std::move(session)) {}

ProjectSettingsSheet::~ProjectSettingsSheet() { context_.loop.cancel(timer_); }

void ProjectSettingsSheet::present() {
  window_->pane().unshownFrame = true;
  window_->focus();
  std::weak_ptr<ProjectSettingsSheet> weak = weak_from_this();
  // The locked pointer keeps the sheet alive through tick, where a close action may run onClose
  // and drop the owner's hold on it.
  timer_ = context_.loop.every(kSheetPoll, [weak] {
    if (const auto sheet = weak.lock()) sheet->tick();
  });
}

void ProjectSettingsSheet::tick() {
  if (closed_) return;
  const auto session = session_.lock();
  // Synced before the actions are read, so settings changed just ahead of a close are carried over
  // first.
  tavlo_host::HostSettings::sync(view(), session.get(), generation_);
  // Takes actions until the view reports 0, so several made between two polls are handled in one
  // tick. Those other than close are read and dropped.
  for (int action; (action = tvu_view_settings_action(view())) != 0;) {
    if (action == kCloseAction) {
      close();
      return;
    }
  }
}

void ProjectSettingsSheet::close() {
  if (closed_) return;
  closed_ = true;
  context_.loop.cancel(timer_);
  timer_ = 0;
  const auto session = session_.lock();
  // The last sync, as the timer is already stopped. It comes before onClose, after which the owner
  // may have let the sheet go.
  tavlo_host::HostSettings::sync(view(), session.get(), generation_);
  window_->hide();
  if (auto closed = std::move(onClose)) closed();
}

void ProjectSettingsSheet::performCommand(const std::string& command) {
  if (closed_) return;
  if (command != "edit.undo" && command != "edit.redo") {
    context_.desktop.beep(window_->sdlWindow());
    return;
  }
  tvu_view_edit(view(), command == "edit.undo" ? kUndo : kRedo);
  // Carries the undone or redone settings to the project now instead of at the next poll.
  tick();
}

bool ProjectSettingsSheet::validateCommand(const std::string& command) {
  const std::uint32_t state = tvu_view_edit_state(view());
  if (command == "edit.undo") return (state & kCanUndo) != 0;
  if (command == "edit.redo") return (state & kCanRedo) != 0;
  return false;
}

void ProjectSettingsSheet::answerOpen(std::uint32_t kind, const std::string& text) {
  // Checked again here because the request was posted and the sheet may have closed before the
  // loop reached it.
  if (closed_) return;
  switch (kind) {
    case kOpenPackDownload:
      if (!session_.expired() && downloadPack) downloadPack(text);
      return;
    case kOpenCopyText: context_.desktop.copyText(text); return;
    case kOpenProjectFile:
      if (onOpenFile) onOpenFile(text);
      return;
    default:
      // Any kind without a case of its own is taken as a link, and text that is not a web link is
      // ignored.
      if (isWebLink(text)) context_.desktop.openLink(text);
      return;
  }
}

}  // namespace tavlo_sheets
