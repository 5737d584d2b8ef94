// The sheet for publishing a game to the web service: the core's publish view
// in a sheet over the project window, and the host side of what it asks for
// (signing in, the web export instead, saving the project, copying and
// opening the page's link, a new cover, done). The project window opens it
// only when the account is built, which this build never is.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/app/sheets/sheet_window.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

// The publish sheet's size before it fits the view's height.
inline constexpr int kPublishSheetWidth = 560;
inline constexpr int kPublishSheetHeight = 560;
// The view's requests to the host are open requests of this kind.
inline constexpr std::uint32_t kPublishRequestKind = 17;
// How long a cover run waits for the game to draw.
inline constexpr double kCoverSeconds = 5;

class PublishSheet : public std::enable_shared_from_this<PublishSheet> {
 public:
  // None when the view cannot be shown.
  static std::shared_ptr<PublishSheet> make(SheetContext& context, std::shared_ptr<tavlo_host::HostSession> session,
                                            SheetParent parent);
  ~PublishSheet();

  // Shows the sheet and gives its view the keys.
  void present();
  // Detaches the game from the view, hides the sheet and runs `onClose` once.
  void close();
  // One request of the view, by its name and target; a name outside the
  // table is recorded and does nothing.
  void act(const std::string& name, const std::string& target);

  SheetWindow& window() { return *window_; }
  TVUViewHandle* view() { return window_->view(); }

  // Asked to sign in, with the game's title.
  std::function<void(const std::string& title)> onSignIn;
  std::function<void()> onExportWeb;
  std::function<void()> onClose;
  // Every request received, as "name" or "name:target".
  std::vector<std::string> requests;
  std::function<void(const std::string& text)> copyLink;
  std::function<void(const std::string& link)> open;
  // Where to save the project: the suggested name, then the chosen path or none.
  std::function<void(const std::string& name, Chosen chosen)> destination;
  // Every project file saved from the sheet.
  std::vector<std::string> written;
  // Passed on as the cover run's tick.
  std::function<void()> coverTick;
  // The last cover run's outcome; none until one ends.
  std::optional<bool> coverSet;

 private:
  PublishSheet(SheetContext& context, std::weak_ptr<tavlo_host::HostSession> session);
  void exportProject();
  void makeCover();
  void beep();

  SheetContext& context_;
  std::weak_ptr<tavlo_host::HostSession> session_;
  std::unique_ptr<SheetWindow> window_;
  bool closed_ = false;
};

}  // namespace tavlo_sheets
