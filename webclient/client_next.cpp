// The scheduler: which request goes out next, in a fixed priority order, and the
// pump that hands requests to the transport.
#include "webclient/client.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Refresh this long before the access token runs out, so no request carries a
// token that expires on the way.
constexpr double kRefreshMarginSeconds = 60;

// The step of a sign-in bit: the bits its request clears, its path and kind.
struct SignInStep {
  uint32_t bit;
  uint32_t clears;
  uint8_t kind;
};
constexpr SignInStep kStepOrder[] = {
    {kWantCode, kWantCode, kCodeRequest},
    {kWantVerify, kWantCode | kWantVerify, kVerifyRequest},
    {kWantNonce, kWantCode | kWantVerify | kWantNonce, kNonceRequest},
    {kWantProviderToken, kWantCode | kWantVerify | kWantNonce | kWantProviderToken, kProviderTokenRequest},
    {kWantBrowserExchange, kSignInSteps, kBrowserExchangeRequest},
};

constexpr uint32_t kSignedInWork = kWantDeviceSignOut | kWantDisplayName | kWantNews | kWantProfile | kWantDevices;

}  // namespace

Request* Client::next(double time) {
  now = time;
  if (inFlight) return nullptr;
  char scratch[kBodyBytes];
  JsonWriter body;
  body.init(scratch, kBodyBytes);
  char path[kPathBytes];

  bool chosen = false;
  if (wanted & kWantSignOut) {
    wanted &= ~kWantSignOut;
    if (state == kSignedIn && (web || accessToken[0] || refreshToken[0])) {
      signIn(kSignOutRequest, "/auth/sign-out");
      chosen = true;
    } else {
      signedOutHere();
    }
  }

  for (const SignInStep& step : kStepOrder) {
    if (chosen || !(wanted & step.bit)) continue;
    wanted &= ~step.clears;
    chosen = true;
    switch (step.kind) {
      case kCodeRequest:
        signIn(kCodeRequest, "/auth/code");
        body.beginObject();
        body.key("email");
        body.string(email);
        body.endObject();
        break;
      case kVerifyRequest:
        signIn(kVerifyRequest, "/auth/code/verify");
        body.beginObject();
        body.key("email");
        body.string(email);
        body.key("code");
        body.string(code);
        writeConsent(body);
        writeDevice(body);
        body.endObject();
        break;
      case kNonceRequest:
        signIn(kNonceRequest, "/auth/nonce");
        break;
      case kProviderTokenRequest:
        copy(path, kPathBytes, "/auth/");
        append(path, kPathBytes, providerName(provider));
        signIn(kProviderTokenRequest, path);
        body.beginObject();
        body.key("id_token");
        body.string(idToken);
        body.key("nonce");
        body.string(nonce);
        if (provider == kProviderApple && idName[0]) {
          body.key("name");
          body.string(idName);
        }
        writeConsent(body);
        writeDevice(body);
        body.endObject();
        break;
      default:
        copy(path, kPathBytes, "/auth/");
        append(path, kPathBytes, providerName(provider));
        append(path, kPathBytes, "/exchange");
        signIn(kBrowserExchangeRequest, path);
        body.beginObject();
        body.key("code");
        body.string(browserCode);
        body.key("state");
        body.string(browserState);
        if (pkce.verifier[0]) {
          body.key("code_verifier");
          body.string(pkce.verifier);
        }
        writeConsent(body);
        writeDevice(body);
        body.endObject();
        break;
    }
  }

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

  if (!chosen && (wanted & kSignedInWork)) {
    const uint32_t work = wanted;
    chosen = true;
    if (work & kWantDeviceSignOut) {
      wanted &= ~(kWantDeviceSignOut | kSignInSteps);
      copy(path, kPathBytes, "/me/devices/");
      appendEncoded(path, kPathBytes, deviceToDelete);
      begin(request, "DELETE", path);
      kind = kDeviceSignOutRequest;
    } else if (work & kWantDisplayName) {
      wanted &= ~(kWantDisplayName | kSignInSteps);
      begin(request, "PATCH", "/me");
      kind = kDisplayNameRequest;
      body.beginObject();
      body.key("display_name");
      body.string(newDisplayName);
      body.endObject();
    } else if (work & kWantNews) {
      wanted &= ~(kWantNews | kSignInSteps);
      begin(request, "PATCH", "/me");
      kind = kNewsRequest;
      body.beginObject();
      body.key("news");
      body.boolean(newNews);
      body.endObject();
    } else if (work & kWantProfile) {
      wanted &= ~(kWantProfile | kSignInSteps);
      begin(request, "GET", "/me");
      kind = kProfileRequest;
    } else {
      wanted &= ~(kWantDevices | kSignInSteps);
      begin(request, "GET", "/me/devices");
      kind = kDevicesRequest;
    }
  }

  if (!chosen) {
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
    const uint32_t id = out->id;
    transport.send(transport.context, *out);
    if (inFlight && request.id == id) return;
  }
}

}  // namespace rk
