// The sheet for signing in to the web service: the core's sign-in view over a
// window (or free, centred), one for the program at a time. The account is
// not built into this program, so asking for it only beeps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "shells/linux/app/sheets/sheet_window.h"

namespace tavlo_host {
class UserDefaults;
}

namespace tavlo_sheets {

inline constexpr int kSignInWidth = 480;
inline constexpr int kSignInHeight = 420;
// The view's outcome ("signed-in", "cancelled"...) comes as an open request of this kind.
inline constexpr std::uint32_t kSignInOutcomeKind = 18;
// A page the view links to (the service's terms).
inline constexpr std::uint32_t kSignInAddressKind = 5;
// The last signed-in address, to fill the view with next time.
inline constexpr const char* kAccountEmailKey = "tavlo.accountEmail";

class SignInSheet : public std::enable_shared_from_this<SignInSheet> {
 public:
  using Ended = std::function<void(const std::string& result)>;

  // Without the account: the bell and none. Otherwise the sheet shown now
  // (the one already shown, brought forward) with `text` for its wording
  // and the remembered address; `onClose` gets its result once.
  static std::shared_ptr<SignInSheet> show(SheetContext& context, SheetParent parent,
                                           const std::optional<std::string>& text, tavlo_host::UserDefaults* defaults,
                                           Ended onClose);
  // As `show`, whether or not the account is built.
  static std::shared_ptr<SignInSheet> showAlways(SheetContext& context, SheetParent parent,
                                                 const std::optional<std::string>& text,
                                                 tavlo_host::UserDefaults* defaults, Ended onClose);

  // Takes the first result only: remembers the address for "signed-in",
  // hides the sheet and hands the result to `onClose`.
  void end(const std::string& result);

  SheetWindow& window() { return *window_; }
  TVUViewHandle* view() { return window_->view(); }
  // The result, once the sheet has ended.
  const std::optional<std::string>& ended() const { return ended_; }

  Ended onClose;

 private:
  SignInSheet(SheetContext& context, tavlo_host::UserDefaults* defaults) : context_(context), defaults_(defaults) {}

  SheetContext& context_;
  tavlo_host::UserDefaults* defaults_;
  std::unique_ptr<SheetWindow> window_;
  std::optional<std::string> ended_;
};

}  // namespace tavlo_sheets
