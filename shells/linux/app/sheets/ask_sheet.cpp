/*
 * Shows one sheet per ask key and carries the person's choice back to whoever asked. ask picks a
 * parent, has make build the sheet and start its timer, and files it in open_; the timer's poll
 * reads the view and, once there is an answer, ends the sheet and runs the callback. The map owns
 * the sheets, and an answer, a withdrawal and the destructor all end them through finish, which
 * stops the timer and the flashing before the sheet leaves the map. install hands the live host
 * handlers that hold a plain this, so this object must outlive their use.
 */
#include "shells/linux/app/sheets/ask_sheet.h"

#include <SDL2/SDL_keyboard.h>

#include "shells/linux/app/mcp/live_host.h"
#include "shells/linux/app/window/project_window.h"

namespace tavlo_sheets {
namespace {

constexpr int kNoAnswer = 0;
constexpr int kAllowed = 1;
constexpr int kDenied = 2;

// A window an ask can be begun on: a project window or a window of its own;
// a sheet stands for the window it is on.
SheetParent asParent(tavlo_app::ShellWindow* window) {
  if (auto* project = dynamic_cast<tavlo_app::ProjectWindow*>(window)) {
    if (project->closed()) return {};
    return {project, &project->port()};
  }
  if (auto* pane = dynamic_cast<tavlo_app::PaneWindow*>(window)) {
    // A sheet may itself sit on a sheet, so this climbs until it meets a project window or a pane
    // window with no parent.
    if (pane->parent() != nullptr) return asParent(pane->parent());
    return {pane, &pane->port()};
  }
  return {};
}

}  // namespace

std::string askKey(const std::string& client, const std::optional<std::string>& detail) {
  // A detail that is present but empty still gives a key of its own: the client's name followed by
  // a newline, not the name alone.
  return detail.has_value() ? client + "\n" + *detail : client;
}

McpAskSheet::~McpAskSheet() = default;

McpAskSheets::~McpAskSheets() {
  // Freed now: the context, windows and device they draw with may go before the loop's waiting tasks do.
  while (!open_.empty()) finish(*open_.begin()->second, false);
}

McpAskSheet* McpAskSheets::find(const std::string& key) const {
  const auto found = open_.find(key);
  return found != open_.end() ? found->second.get() : nullptr;
}

void McpAskSheets::ask(const std::string& client, const std::optional<std::string>& detail, AskAnswer answer) {
  const std::string key = askKey(client, detail);
  if (McpAskSheet* showing = find(key)) {
    showing->answer_ = std::move(answer);
    showing->window_->focus();
    return;
  }
  bool free = false;
  const SheetParent parent = chooseParent(free);
  auto sheet = make(key, client, detail, free ? SheetParent{} : parent);
  if (sheet == nullptr) return;
  sheet->answer_ = std::move(answer);
  if (SDL_GetKeyboardFocus() != nullptr) {
    sheet->window_->focus();
  } else {
    // No Tavlo window has the keys: the person is elsewhere and is called back
    // rather than having the keys taken from them.
    SDL_Window* target = sheet->parent_ != nullptr ? parent.port->window() : sheet->window_->sdlWindow();
    // SDL returns 0 when the flash began; only then is the target kept, so finish cancels no flash
    // that never started.
    if (SDL_FlashWindow(target, SDL_FLASH_UNTIL_FOCUSED) == 0) sheet->flashing_ = target;
  }
  open_[key] = std::move(sheet);
}

SheetParent McpAskSheets::chooseParent(bool& free) const {
  free = false;
  tavlo_app::ShellWindow* last = context_.windows.lastFocused();
  const SheetParent main = last != nullptr && last->ticking() ? asParent(last) : SheetParent{};
  if (main) {
    // free can be true together with a filled result: the last used window is the right one but
    // already shows a sheet. ask then gives make an empty parent instead of trying another window.
    free = main.window->sheet != nullptr;
    return main;
  }
  // Without a usable last window, the frontmost one is taken that ticks, has no sheet and stands
  // for itself; a sheet yields its parent as the candidate and is passed over.
  for (tavlo_app::ShellWindow* window : context_.windows.frontToBack()) {
    const SheetParent candidate = asParent(window);
    if (candidate && candidate.window == window && window->ticking() && window->sheet == nullptr) return candidate;
  }
  free = true;
  return {};
}

std::unique_ptr<McpAskSheet> McpAskSheets::make(const std::string& key, const std::string& client,
                                                 const std::optional<std::string>& detail, SheetParent parent) {
  const int height = detail.has_value() ? kAskProjectHeight : kAskHeight;
  std::unique_ptr<McpAskSheet> sheet(new McpAskSheet());
  sheet->key_ = key;
  sheet->window_ = SheetWindow::open(context_, TVU_VIEW_ASK, "Tavlo", kAskWidth, height, parent);
  if (sheet->window_ == nullptr) return nullptr;
  sheet->parent_ = parent.window;
  TVUViewHandle* view = sheet->window_->view();
  if (detail.has_value()) {
    tvu_mcp_ask_open_project(view, client.c_str(), detail->c_str());
  } else {
    tvu_mcp_ask_open(view, client.c_str());
  }
  sheet->window_->fitNow();
  if (!parent) SDL_SetWindowPosition(sheet->window_->sdlWindow(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  // The timer finds its sheet by key: a sheet that ended is found no more.
  sheet->timer_ = context_.loop.every(kSheetPoll, [this, key] { poll(key); });
  return sheet;
}

void McpAskSheets::poll(const std::string& key) {
  McpAskSheet* sheet = find(key);
  if (sheet == nullptr) return;
  const int answer = tvu_mcp_ask_answer(sheet->view());
  // Any value but 1 or 2 leaves the sheet open until the next poll.
  if (answer != kAllowed && answer != kDenied) return;
  const bool forSession = tvu_mcp_ask_for_session(sheet->view()) != 0;
  // Moved out before finish and run after it: the key is free by then, so the callback may ask
  // again under the same key and get a new sheet.
  AskAnswer callback = std::move(sheet->answer_);
  finish(*sheet);
  if (callback) callback(answer == kAllowed, forSession);
}

void McpAskSheets::cancel(const std::string& client, const std::optional<std::string>& detail) {
  McpAskSheet* sheet = find(askKey(client, detail));
  if (sheet == nullptr) return;
  sheet->answer_ = nullptr;
  finish(*sheet);
}

void McpAskSheets::finish(McpAskSheet& sheet, bool later) {
  context_.loop.cancel(sheet.timer_);
  sheet.timer_ = 0;
  if (sheet.flashing_ != nullptr) {
    // A parent that closed meanwhile is not touched.
    if (sheet.parent_ == nullptr || context_.alive(sheet.parent_)) SDL_FlashWindow(sheet.flashing_, SDL_FLASH_CANCEL);
    sheet.flashing_ = nullptr;
  }
  sheet.window_->hide();
  // Only the sheet filed under its key is taken out. It is released before the erase, so that
  // removing the entry does not delete it while the caller still uses it.
  const auto found = open_.find(sheet.key_);
  if (found == open_.end() || found->second.get() != &sheet) return;
  // Freed once the frame or timer that ended it has returned.
  std::shared_ptr<McpAskSheet> ended(found->second.release());
  open_.erase(found);
  // With later false, ended is the last owner and the sheet is freed as this returns; otherwise
  // the empty task holds it until the loop is done with that task.
  if (later) context_.loop.post([ended] {});
}

void McpAskSheets::install(tavlo_mcp::McpLiveHost& host) {
  host.asker = [this](const std::string& client, std::function<void(bool allowed)> answer) {
    // This handler takes no session choice, so the second value is dropped.
    ask(client, std::nullopt, [answer = std::move(answer)](bool allowed, bool) { answer(allowed); });
  };
  host.cancelAsk = [this](const std::string& client) { cancel(client, std::nullopt); };
  host.openAsker = [this](const std::string& client, const std::string& detail,
                          std::function<void(bool allowed, bool forSession)> answer) {
    ask(client, detail, std::move(answer));
  };
  host.cancelOpenAsk = [this](const std::string& client, const std::string& detail) { cancel(client, detail); };
}

}  // namespace tavlo_sheets
