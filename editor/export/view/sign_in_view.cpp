// The sign-in sheet's state: the address check, the error words, the steps
// read from the account layer, Continue, code typing, the presses and keys,
// and the outcomes sent to the host.
#include "editor/export/view/sign_in_view.h"

#include <cmath>
#include <cstring>

#include "editor/base/l10n.h"
#include "editor/export/account_state.h"
#include "editor/export/age.h"
#include "editor/export/service_addresses.h"
#include "editor/export/view/sheet_drawing.h"

namespace tvu {
namespace {

using sheet_drawing::localised;

// The title is formatted into at most this many bytes.
constexpr uint32_t kSignInTitleBytes = 240;

}  // namespace

SignInView::~SignInView() = default;

const char* SignInView::errorWords(std::string_view code, bool expired) {
  // Some codes are no error to the person: the terms have a step of their own, and a session that
  // ended just leaves the sheet to sign in again. An unknown code falls through to the last
  // sentence, so a new one is never silent.
  if (code.empty() || code == "session_ended" || code == "terms_required") return "";
  if (code == "bad_email") return localised("That doesn't look like an email address.");
  if (code == "code_invalid") {
    return expired ? localised("This code has expired: codes work for 10 minutes.")
                   : localised("That code doesn't match. Check the newest mail from Tavlo, or send a new code.");
  }
  if (code == "code_attempts") return localised("Too many wrong tries, so this code no longer works.");
  if (code == "rate_limited") {
    return localised("Too many codes for this address. Try again in a few minutes, or use the newest code you have.");
  }
  if (code == "offline") {
    return localised(
        "You're offline. Signing in needs the internet. Everything else in Tavlo works, so keep making your game.");
  }
  return localised(
      "We can't reach Tavlo's server right now. Try again in a few minutes. Everything else in Tavlo works.");
}

bool SignInView::looksLikeEmail(std::string_view text) {
  const size_t at = text.find('@');
  if (at == std::string_view::npos || at == 0 || text.find('@', at + 1) != std::string_view::npos) return false;
  if (text.find_first_of(" \t\r\n") != std::string_view::npos) return false;
  const std::string_view domain = text.substr(at + 1);
  const size_t dot = domain.rfind('.');
  return dot != std::string_view::npos && dot > 0 && dot + 1 < domain.size();
}

std::string SignInView::title() const {
  if (step == kStepCode) return localised("Check your email");
  if (step == kStepTerms) return localised("The Terms have changed");
  if (game.empty()) return localised("Sign in to Tavlo");
  const L10nArg arg{"game", 0, game.c_str(), 0};
  char out[kSignInTitleBytes];
  l10nFormat(out, sizeof out, localised("Sign in to publish {game}"), &arg, 1);
  return out;
}

const char* SignInView::accessName() const {
  return localised(step == kStepCode ? "Check your email" : "Sign in to Tavlo");
}

void SignInView::setGame(const char* name) {
  game = name != nullptr ? name : "";
  markLayout();
}

void SignInView::setEmail(const char* text) {
  email = text != nullptr ? text : "";
  markLayout();
}

// Every other view counts as the e-mail step, a request under way included, so the address stays
// on show until the code has been sent.
uint32_t SignInView::stepNow() const {
  const int v = account::view();
  if (v == kViewCodeSent || v == kViewCodeWrong) return kStepCode;
  if (v == kViewTerms) return kStepTerms;
  return kStepEmail;
}

// The account layer's own time is used, not the one build is given, so the countdown and the
// expiry are judged by the same clock.
double SignInView::clock() const { return account::state().client.now; }

uint32_t SignInView::secondsLeft() const {
  const double left = account::resendIn(clock());
  // Rounds up so that the wait never reads 0 while some is left: 0.2 gives 1, and the resend link
  // appears only when the time is really over.
  return left > 0 ? static_cast<uint32_t>(std::ceil(left)) : 0;
}

// A code is spent when its time is up or when it was tried too often. Either way only a new code
// helps, so codeChanged stops sending it and layout changes the main button.
bool SignInView::spent() const {
  return account::codeExpired(clock()) || std::strcmp(account::errorCode(), "code_attempts") == 0;
}

void SignInView::ask(const char* word) {
  // Only the first outcome reaches the host: it ends the sheet.
  if (ended) return;
  ended = true;
  requestOpen(kOutcomeRequest, word, nullptr);
}

void SignInView::openField(uint32_t type) {
  // The targets have to be up to date, as the host is given the field's rectangle from them. If
  // the present step has no field of this type, nothing happens.
  ensureLayout();
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.data[0] != type) continue;
    const float rect[4] = {t.x0, t.y0, t.x1, t.y1};
    const bool isEmail = type == kTypeEmail;
    requestField(rect, isEmail ? email.c_str() : code.c_str(), targets.text(t.label),
                 isEmail ? TVU_FIELD_EMAIL : TVU_FIELD_ONE_TIME_CODE, false);
    focusedField = isEmail ? 1 : 2;
    return;
  }
}

void SignInView::pressContinue() {
  // A request is already on its way, and a second press must not send another.
  if (account::view() == kViewRequesting) return;
  if (ageTicked) {
    badEmail = !looksLikeEmail(email);
    if (!badEmail) {
      // The age gate is asked only once the address has passed, and the code is requested only if
      // the gate agrees.
      if (age::box(true)) {
        account::requestCode(email.c_str(), newsTicked);
      } else if (age::younger()) {
        ask("younger");
      }
    }
  } else if (!continuePressed) {
    // The first press without the tick only brings up the line asking for it. A second one is
    // taken as the answer that the person is too young, and ends the sheet.
    continuePressed = true;
  } else {
    age::box(false);
    ask("younger");
  }
  markLayout();
}

// Keeps the digits only and stops at six, so a pasted "123 456" becomes "123456". An unchanged
// code isn't sent again when the field reports the same text twice, as on typing and then ending;
// Return sets submit and does send it again.
void SignInView::codeChanged(const char* text, uint32_t length, bool submit) {
  std::string digits;
  for (uint32_t i = 0; text != nullptr && i < length && digits.size() < kCodeDigits; ++i) {
    if (text[i] >= '0' && text[i] <= '9') digits.push_back(text[i]);
  }
  const bool differs = digits != code;
  code = digits;
  // The sixth digit signs in without a button.
  if (code.size() == kCodeDigits && (differs || submit) && !spent()) account::verifyCode(code.c_str());
  markLayout();
}

void SignInView::fieldTyped(const char* text, uint32_t length) {
  if (step == kStepEmail) {
    // The text is taken by its length, and a null one empties the address. The error goes at once,
    // since it was about the earlier text.
    email.assign(text != nullptr ? text : "", text != nullptr ? length : 0);
    badEmail = false;
    markLayout();
  } else if (step == kStepCode) {
    codeChanged(text, length, false);
  }
}

void SignInView::fieldEnded(const char* text, uint32_t how) {
  // Cancelling keeps what fieldTyped has already stored.
  if (how == kFieldCancelled || text == nullptr) {
    markLayout();
    return;
  }
  if (step == kStepEmail) {
    if (email != text) badEmail = false;
    email = text;
    if (how == kFieldReturn) {
      pressContinue();
    } else {
      markLayout();
    }
  } else if (step == kStepCode) {
    codeChanged(text, static_cast<uint32_t>(std::strlen(text)), how == kFieldReturn);
  }
}

bool SignInView::activate(const Target& target, uint32_t) {
  // Cases that break change what the sheet shows and share the markLayout at the end. The ones
  // returning true here do without it: Continue marks the layout itself, and the others open
  // something or end the sheet.
  switch (target.data[0]) {
    case kTypeEmail:
    case kTypeCode: openField(target.data[0]); return true;
    case kTypeAge: ageTicked = !ageTicked; break;
    case kTypeNews: newsTicked = !newsTicked; break;
    case kTypeContinue: pressContinue(); return true;
    case kTypeCancel:
      account::cancel();
      ask("done");
      return true;
    case kTypeSignIn:
      if (code.size() == kCodeDigits) {
        account::verifyCode(code.c_str());
      } else {
        openField(kTypeCode);
      }
      break;
    case kTypeNewCode:
    case kTypeResend:
      // The typed digits go only if the account layer accepts the resend; if not, the old code may
      // still be in use.
      if (account::resend(clock())) code.clear();
      break;
    case kTypeAnother:
      account::useAnotherEmail();
      code.clear();
      focusedField = 0;
      break;
    case kTypeAccept: account::acceptTerms(newsTicked); break;
    case kTypeTerms:
    case kTypeTermsLink: requestOpen(kAddressRequest, std::string(services::kTermsPage).c_str(), nullptr); return true;
    default: return false;
  }
  markLayout();
  return true;
}

bool SignInView::event(const TVUEvent& ev) {
  // Escape does the same as Not Now. It is caught before the base class sees the key.
  if (ev.kind == TVU_EVENT_KEY_DOWN && ev.key == TVU_KEY_ESCAPE) {
    account::cancel();
    ask("done");
    return true;
  }
  return View::event(ev);
}

// Only compares and stores nothing; build and layout take over the new values. The clock matters
// on the code step alone, where the countdown and the expiry change without any input.
bool SignInView::wantsFrame() {
  if (account::generation() != seenAccount || age::generation() != seenAge) return true;
  return step == kStepCode && (secondsLeft() != seenSeconds || spent() != seenSpent);
}

}  // namespace tvu
