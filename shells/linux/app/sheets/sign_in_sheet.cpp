/*
 * Shows one sign-in sheet at a time, with the context's signIn pointer both marking it as shown
 * and keeping it alive. The view reports through open requests: a link goes to the desktop, while
 * an outcome is posted to the loop and reaches end(). There the sheet hides, gives up its place in
 * the context and then calls onClose.
 */
#include "shells/linux/app/sheets/sign_in_sheet.h"

#include "platform/http/http_session.h"
#include "shells/linux/host/host_account.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_sheets {

std::shared_ptr<SignInSheet> SignInSheet::show(SheetContext& context, SheetParent parent,
                                               const std::optional<std::string>& text,
                                               tavlo_host::UserDefaults* defaults, Ended onClose) {
  if (!tavlo_host::HostAccount::built()) {
    if (context.desktop.beep) context.desktop.beep(parent ? parent.port->window() : nullptr);
    return nullptr;
  }
  return showAlways(context, parent, text, defaults, std::move(onClose));
}

std::shared_ptr<SignInSheet> SignInSheet::showAlways(SheetContext& context, SheetParent parent,
                                                     const std::optional<std::string>& text,
                                                     tavlo_host::UserDefaults* defaults, Ended onClose) {
  // The sheet already shown keeps its own parent, wording and callback; this call's are not used.
  if (context.signIn != nullptr) {
    context.signIn->window().focus();
    return context.signIn;
  }
  std::shared_ptr<SignInSheet> sheet(new SignInSheet(context, defaults));
  sheet->window_ = SheetWindow::open(context, TVU_VIEW_SIGN_IN, "Sign In", kSignInWidth, kSignInHeight, parent);
  if (sheet->window_ == nullptr) return nullptr;
  TVUViewHandle* view = sheet->view();
  if (text) tvu_view_sign_in_set_game(view, text->c_str());
  const std::optional<std::string> email = defaults != nullptr ? defaults->text(kAccountEmailKey) : std::nullopt;
  tvu_view_sign_in_set_email(view, email.value_or("").c_str());
  tvu_view_set_sheet_window(view, 1);
  sheet->window_->pane().fitsSheetWindow = true;
  // Fitted once the wording and address are in, so the frame that is measured holds them.
  sheet->window_->fitNow();
  sheet->onClose = std::move(onClose);
  // The sheet owns the window whose pane holds this callback, so a shared pointer here would keep
  // both alive forever.
  std::weak_ptr<SignInSheet> weak = sheet;
  tavlo_app::PaneView& pane = sheet->window_->pane();
  pane.requests().onOpen = [weak, &pane](const std::string& name) {
    const auto alive = weak.lock();
    if (alive == nullptr) return;
    const std::uint32_t kind = pane.requests().openKind;
    if (kind == kSignInAddressKind) {
      if (tavlo_http::isWebAddress(name) && alive->context_.desktop.openLink) alive->context_.desktop.openLink(name);
      return;
    }
    if (kind != kSignInOutcomeKind) return;
    // Posted so the sheet is not hidden and released inside its own view's callback; it may be
    // gone by then, hence the second lock.
    alive->context_.loop.post([weak, name] {
      if (const auto still = weak.lock()) still->end(name);
    });
  };
  context.signIn = sheet;
  sheet->window_->pane().unshownFrame = true;
  sheet->window_->focus();
  return sheet;
}

void SignInSheet::end(const std::string& result) {
  if (ended_) return;
  // Set before anything else, so a repeated or nested call returns at once.
  ended_ = result;
  if (result == "signed-in" && defaults_ != nullptr) {
    TVUAccountInfo info{};
    tvu_account_info(&info);
    if (info.email != nullptr && *info.email != '\0') defaults_->set(kAccountEmailKey, std::string(info.email));
  }
  window_->hide();
  // Kept alive through the callback even when the program lets it go now.
  const std::shared_ptr<SignInSheet> self = shared_from_this();
  // Cleared before the callback, which can then show a fresh sheet instead of being handed this
  // one.
  if (context_.signIn == self) context_.signIn = nullptr;
  if (auto closed = std::move(onClose)) closed(result);
}

}  // namespace tavlo_sheets
