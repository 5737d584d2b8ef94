// Signing in and keeping the session: the step operations, the answers of the
// sign-in and refresh requests, and taking a new session.
#include <cstring>

#include "webclient/client.h"
#include "webclient/client_answers.h"
#include "webclient/text.h"

namespace rk {
namespace {

// A step replaces whatever sign-in step was pending by its own.
void startStep(Client& client, uint32_t bits) {
  client.error[0] = '\0';
  client.wanted = (client.wanted & ~kSignInSteps) | bits;
  client.state = kStepUnderWay;
  ++client.revision;
}

// Leaves `code` alone; callers that are done with it wipe it themselves.
void forgetSignInSecrets(Client& client) {
  wipe(client.nonce, kTokenBytes);
  wipe(client.idToken, kIdTokenBytes);
  wipe(client.browserCode, kTokenBytes);
  wipe(&client.pkce, sizeof client.pkce);
}

// Names the bit that sends the refused request again. Expects one of the three kinds that create a
// session; anything else maps to the exchange.
uint32_t resumeBitOf(uint8_t kind) {
  if (kind == kVerifyRequest) return kWantVerify;
  if (kind == kProviderTokenRequest) return kWantProviderToken;
  return kWantBrowserExchange;
}

}  // namespace

// Only for clients that hold tokens. The empty access token makes `next` refresh first; that reply
// moves the state to `kSignedIn`, and then the wanted profile goes out.
void Client::restore(const char* token) {
  if (web || !token || !token[0]) return;
  copy(refreshToken, kTokenBytes, token);
  wipe(accessToken, kTokenBytes);
  accessExpires = 0;
  state = kCheckingSession;
  wanted |= kWantProfile;
  ++revision;
}

void Client::setCsrf(const char* token) { copy(csrfToken, kCsrfBytes, token); }

void Client::sessionChanged() {
  if (!web) return;
  me.loaded = false;
  // `next` repeats GET /me from this state; a back-off already running still delays it.
  state = kCheckingSession;
  ++revision;
}

// Kept until `signedOutHere`, and written into the bodies that create a session.
void Client::setConsent(const char* terms, bool news) {
  copy(consentTerms, kTermsBytes, terms);
  consentNews = news;
}

void Client::requestCode(const char* address) {
  copy(email, kEmailBytes, address);
  wipe(code, kCodeBytes);
  provider = kProviderEmail;
  startStep(*this, kWantCode);
}

void Client::verifyCode(const char* typed) {
  if (!email[0]) return;
  copy(code, kCodeBytes, typed);
  startStep(*this, kWantVerify);
}

void Client::askNonce(uint8_t which) {
  provider = which;
  // An old nonce must not be left for `providerToken`, which sends the token and nonce as a pair.
  wipe(nonce, kTokenBytes);
  startStep(*this, kWantNonce);
}

void Client::providerToken(const char* token, const char* name) {
  if (state != kNonceReady || !nonce[0]) return;
  copy(idToken, kIdTokenBytes, token);
  copy(idName, kNameBytes, name);
  startStep(*this, kWantProviderToken);
}

void Client::acceptTerms(const char* terms, bool news) {
  if (state != kTermsRequired || resumeAfterTerms == 0) return;
  copy(consentTerms, kTermsBytes, terms);
  consentNews = news;
  // Saved and cleared first, so one refusal is resumed once. After a refused verify, `kWantVerify`
  // goes out again with the same code, now with the terms.
  const uint32_t resume = resumeAfterTerms;
  resumeAfterTerms = 0;
  startStep(*this, resume);
}

void Client::cancelSignIn() {
  if (state == kSignedOut || state == kSignedIn) return;
  wanted &= ~kSignInSteps;
  resumeAfterTerms = 0;
  forgetSignInSecrets(*this);
  wipe(code, kCodeBytes);
  // A reply that comes in after this, with no new step begun, finds the state no longer
  // `kStepUnderWay` and is ignored.
  state = kSignedOut;
  ++revision;
}

void Client::tookSession(Json answer) {
  readMe(answer["account"]);
  answer["device_id"].str(deviceId, kIdBytes);
  newAccount = answer["new_account"].boolean(false);
  if (web) {
    char token[kCsrfBytes];
    // Read into a buffer first, so a reply without a token keeps the current one.
    if (answer["csrf_token"].str(token, kCsrfBytes)) copy(csrfToken, kCsrfBytes, token);
    wipe(token, kCsrfBytes);
  } else {
    answer["access_token"].str(accessToken, kTokenBytes);
    // `answer` has just set `now`: at 1000 with 900 s the token ends at 1900. A missing lifetime
    // counts as 0, so `next` refreshes right away.
    accessExpires = now + static_cast<double>(answer["access_expires_in"].integer(0));
    answer["refresh_token"].str(refreshToken, kTokenBytes);
    ++tokenRevision;
  }
  forgetSignInSecrets(*this);
  wipe(code, kCodeBytes);
  resumeAfterTerms = 0;
  error[0] = '\0';
  unauthorizedRun = 0;
  failures = 0;
  state = kSignedIn;
  ++revision;
}

void answerSignIn(Client& client, uint8_t kind, int32_t status, Json answer, const char* errorCode) {
  switch (kind) {
    case kSignOutRequest:
      // Whatever the status, even offline, the session ends on this device.
      client.signedOutHere();
      return;
    case kCodeRequest:
      if (client.state != kStepUnderWay) return;
      if (isSuccess(status)) {
        client.state = kCodeSent;
      } else {
        copy(client.error, kErrorBytes, errorCode);
        client.state = kSignedOut;
      }
      ++client.revision;
      return;
    case kNonceRequest:
      if (client.state != kStepUnderWay) return;
      if (!isSuccess(status)) {
        copy(client.error, kErrorBytes, errorCode);
        client.state = kSignedOut;
      } else if (answer["nonce"].str(client.nonce, kTokenBytes) && client.nonce[0]) {
        client.state = kNonceReady;
      } else {
        // A success without a usable nonce is treated as a refusal, as `providerToken` could not
        // go on.
        copy(client.error, kErrorBytes, "refused");
        client.state = kSignedOut;
      }
      ++client.revision;
      return;
    case kVerifyRequest:
    case kProviderTokenRequest:
    case kBrowserExchangeRequest:
      if (client.state != kStepUnderWay) return;
      if (isSuccess(status)) {
        client.tookSession(answer);
        client.wanted |= kWantProfile;
        return;
      }
      copy(client.error, kErrorBytes, errorCode);
      if (same(errorCode, "terms_required")) {
        // Code, tokens and nonce are kept here, because `acceptTerms` sends the same request
        // again.
        client.resumeAfterTerms = resumeBitOf(kind);
        client.state = kTermsRequired;
      } else if (kind == kVerifyRequest) {
        // Back to code entry: the address is kept, so another try needs no new code request.
        client.state = kCodeSent;
      } else {
        // The identity token, nonce and browser code cannot be used again.
        forgetSignInSecrets(client);
        client.state = kSignedOut;
      }
      ++client.revision;
      return;
    case kRefreshRequest:
      if (isSuccess(status)) {
        answer["access_token"].str(client.accessToken, kTokenBytes);
        client.accessExpires = client.now + static_cast<double>(answer["access_expires_in"].integer(0));
        char token[kTokenBytes];
        // `tokenRevision` rises only for a token that really changed; without a new one the old
        // stays in use.
        if (answer["refresh_token"].str(token, kTokenBytes) && token[0] && !same(token, client.refreshToken)) {
          copy(client.refreshToken, kTokenBytes, token);
          ++client.tokenRevision;
        }
        wipe(token, kTokenBytes);
        answer["device_id"].str(client.deviceId, kIdBytes);
        client.failures = 0;
        if (client.state == kCheckingSession) {
          client.state = kSignedIn;
          client.wanted |= kWantProfile;
        }
        ++client.revision;
      } else if (status == 401) {
        client.signedOutHere();
      } else {
        // The refresh token is kept, so `next` tries again after `retryAt`; a 401 above drops it
        // instead.
        client.backOff(client.now);
        ++client.revision;
      }
      return;
    default:
      return;
  }
}

}  // namespace rk
