// The scheduler: which request goes out next, in a fixed priority order, and the
// pump that hands requests to the transport.
#include "webclient/client.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Refresh this long before the access token runs out, so no request carries a
// token that expires on the way.
constexpr double kRefreshMarginSeconds = 60;

// A sign-in bit in the order the steps go out: the bits its request clears and its kind.
struct SignInStep {
  uint32_t bit;
  uint32_t clears;
  uint8_t kind;
};
// The first row whose bit is wanted goes out. A row clears its own bit and those of the rows
// before it; later bits stay set for a later `next`.
constexpr SignInStep kStepOrder[] = {
    {kWantCode, kWantCode, kCodeRequest},
    {kWantVerify, kWantCode | kWantVerify, kVerifyRequest},
    {kWantNonce, kWantCode | kWantVerify | kWantNonce, kNonceRequest},
    {kWantProviderToken, kWantCode | kWantVerify | kWantNonce | kWantProviderToken, kProviderTokenRequest},
    {kWantBrowserExchange, kSignInSteps, kBrowserExchangeRequest},
};

// New account work needs a bit here and its own branch in `chooseAccountWork`, whose final `else`
// takes whatever is left as a device list request.
constexpr uint32_t kSignedInWork = kWantDeviceSignOut | kWantDisplayName | kWantNews | kWantProfile | kWantDevices;

// The first wanted sign-in step into the client's request; false when none is.
bool chooseSignInStep(Client& client, JsonWriter& body) {
  char path[kPathBytes];
  for (const SignInStep& step : kStepOrder) {
    if (!(client.wanted & step.bit)) continue;
    // Cleared when the request is taken, not when it is answered, so a failed step is repeated
    // only if something sets its bit again, as `acceptTerms` does.
    client.wanted &= ~step.clears;
    switch (step.kind) {
      case kCodeRequest:
        client.signIn(kCodeRequest, "/auth/code");
        body.beginObject();
        body.key("email");
        body.string(client.email);
        body.endObject();
        break;
      case kVerifyRequest:
        client.signIn(kVerifyRequest, "/auth/code/verify");
        body.beginObject();
        body.key("email");
        body.string(client.email);
        body.key("code");
        body.string(client.code);
        client.writeConsent(body);
        client.writeDevice(body);
        body.endObject();
        break;
      case kNonceRequest:
        client.signIn(kNonceRequest, "/auth/nonce");
        // No body is written, so `body.length` stays 0 and `next` attaches none.
        break;
      case kProviderTokenRequest:
        copy(path, kPathBytes, "/auth/");
        append(path, kPathBytes, providerName(client.provider));
        client.signIn(kProviderTokenRequest, path);
        body.beginObject();
        body.key("id_token");
        body.string(client.idToken);
        body.key("nonce");
        body.string(client.nonce);
        if (client.provider == kProviderApple && client.idName[0]) {
          body.key("name");
          body.string(client.idName);
        }
        client.writeConsent(body);
        client.writeDevice(body);
        body.endObject();
        break;
      // Takes the browser exchange and any kind without a case of its own, so a new row in
      // `kStepOrder` needs its own case.
      default:
        copy(path, kPathBytes, "/auth/");
        append(path, kPathBytes, providerName(client.provider));
        append(path, kPathBytes, "/exchange");
        client.signIn(kBrowserExchangeRequest, path);
        body.beginObject();
        body.key("code");
        body.string(client.browserCode);
        body.key("state");
        body.string(client.browserState);
        // `browserStart` sends a challenge for the desktop platforms only, so the verifier goes
        // along just when there is one.
        if (client.pkce.verifier[0]) {
          body.key("code_verifier");
          body.string(client.pkce.verifier);
        }
        client.writeConsent(body);
        client.writeDevice(body);
        body.endObject();
        break;
    }
    return true;
  }
  return false;
}

// The first wanted work of a signed-in account into the client's request.
bool chooseAccountWork(Client& client, JsonWriter& body) {
  char path[kPathBytes];
  const uint32_t work = client.wanted;
  if (!(work & kSignedInWork)) return false;
  // Changes go out before reads, so a profile or device list fetched afterwards can already show
  // them.
  if (work & kWantDeviceSignOut) {
    client.wanted &= ~(kWantDeviceSignOut | kSignInSteps);
    copy(path, kPathBytes, "/me/devices/");
    appendEncoded(path, kPathBytes, client.deviceToDelete);
    client.begin(client.request, "DELETE", path);
    client.kind = kDeviceSignOutRequest;
  } else if (work & kWantDisplayName) {
    client.wanted &= ~(kWantDisplayName | kSignInSteps);
    client.begin(client.request, "PATCH", "/me");
    client.kind = kDisplayNameRequest;
    body.beginObject();
    body.key("display_name");
    body.string(client.newDisplayName);
    body.endObject();
  } else if (work & kWantNews) {
    client.wanted &= ~(kWantNews | kSignInSteps);
    client.begin(client.request, "PATCH", "/me");
    client.kind = kNewsRequest;
    body.beginObject();
    body.key("news");
    body.boolean(client.newNews);
    body.endObject();
  } else if (work & kWantProfile) {
    client.wanted &= ~(kWantProfile | kSignInSteps);
    client.begin(client.request, "GET", "/me");
    client.kind = kProfileRequest;
  } else {
    client.wanted &= ~(kWantDevices | kSignInSteps);
    client.begin(client.request, "GET", "/me/devices");
    client.kind = kDevicesRequest;
  }
  return true;
}

}  // namespace

// Picks at most one request: sign-out, then sign-in steps, the web session check, a token refresh,
// account work and last the features. Returns nullptr while a request is in flight or nothing is
// due.
Request* Client::next(double time) {
  now = time;
  if (inFlight) return nullptr;
  char scratch[kBodyBytes];
  JsonWriter body;
  body.init(scratch, kBodyBytes);

  bool chosen = false;
  if (wanted & kWantSignOut) {
    wanted &= ~kWantSignOut;
    if (state == kSignedIn && (web || accessToken[0] || refreshToken[0])) {
      signIn(kSignOutRequest, "/auth/sign-out");
      chosen = true;
    } else {
      // Outside a signed-in session no request goes out; the local clean-up also empties `wanted`,
      // so queued steps go with it.
      signedOutHere();
    }
  }

  // Sign-in steps come before the `retryAt` checks, so a back-off does not hold them up.
  chosen = chosen || chooseSignInStep(*this, body);

  if (!chosen && web && state == kCheckingSession) {
    if (now < retryAt) return nullptr;
    begin(request, "GET", "/me");
    kind = kProfileRequest;
    chosen = true;
  }

  if (!chosen) {
    if (state != kSignedIn && state != kCheckingSession) return nullptr;
    if (!web) {
      if (!refreshToken[0] || now < retryAt) return nullptr;
      // An empty token comes from `restore` or from a 401 in `answer`. With `accessExpires` at
      // 1000, the refresh goes out from 940 on, ahead of queued account work, whose bits stay set.
      if (!accessToken[0] || now >= accessExpires - kRefreshMarginSeconds) {
        wipe(accessToken, kTokenBytes);
        begin(request, "POST", "/auth/refresh");
        kind = kRefreshRequest;
        body.beginObject();
        body.key("refresh_token");
        body.string(refreshToken);
        body.endObject();
        chosen = true;
      } else if (state == kCheckingSession) {
        return nullptr;
      }
    } else if (now < retryAt) {
      return nullptr;
    }
  }

  chosen = chosen || chooseAccountWork(*this, body);

  if (!chosen) {
    // Slot order is priority: the first `build` that returns true has filled `request`, and its
    // kind is kept for `answered`. `scratch` is unused on this path.
    for (uint32_t slot = 0; slot < featureCount; ++slot) {
      const FeatureSlot& feature = features[slot];
      uint8_t featureWrote = 0;
      if (!feature.build || !feature.build(feature.object, *this, request, &featureWrote)) continue;
      kind = kFeatureRequest;
      featureIndex = static_cast<int32_t>(slot);
      featureKind = featureWrote;
      inFlight = true;
      return &request;
    }
    return nullptr;
  }

  // A body that did not fit is not sent in part: `inFlight` stays false and the caller gets
  // nullptr.
  const bool fitted = !body.failed;
  if (fitted && body.length > 0) bodyFrom(request, scratch);
  // Bodies carry tokens and codes: none stays behind on the stack.
  wipe(scratch, body.length + 1);
  if (!fitted) {
    kind = kNoRequest;
    return nullptr;
  }
  featureIndex = -1;
  inFlight = true;
  return &request;
}

void Client::pump(const Transport& transport, double time) {
  // Checked before each `next`, which marks what it returns as in flight: a request
  // taken out must also be sent.
  for (uint32_t sent = 0; sent < kMaxSendsPerPump; ++sent) {
    Request* out = next(time);
    if (!out) return;
    // Copied before the send, because a transport may answer at once and `request` may then hold
    // another.
    const uint32_t id = out->id;
    transport.send(transport.context, *out);
    // Still waiting for the reply, so stop. If `answer` already ran inside `send`, the loop goes
    // on to the next request, up to `kMaxSendsPerPump`.
    if (inFlight && request.id == id) return;
  }
}

}  // namespace rk
