// The answer path: error codes, expired sessions, the back-off, forgetting a
// session locally, and the account answers (profile, devices, device sign-out).
#include "webclient/client.h"
#include "webclient/client_answers.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Takes the reply to the one request in flight and turns it into new client state. `answer` drops
// replies with another id, derives an error code and handles 401 and 403 for the account kinds,
// then lets the branch of the request's kind finish; sign-in and refresh replies go on to
// `answerSignIn`. `backOff` sets the `retryAt` that `next` waits for, and `signedOutHere` is the
// common end of a session.
constexpr uint32_t kUnauthorizedRunSignsOut = 2;
constexpr double kFirstBackOffSeconds = 2;
constexpr double kMaxBackOffSeconds = 300;
constexpr uint32_t kBackOffDoublings = 9;  // 2^9 s is past the ceiling already

// Empty on success. Otherwise a code in the body wins over the word for the status: a bare 503
// gives "unavailable", a bare 418 "refused".
void errorCodeOf(int32_t status, Json answer, char out[kErrorBytes]) {
  out[0] = '\0';
  if (isSuccess(status)) return;
  if (status == 0) {
    copy(out, kErrorBytes, "offline");
    return;
  }
  if (answer["error"]["code"].str(out, kErrorBytes) && out[0]) return;
  const char* word = status == 401   ? "unauthorized"
                     : status == 404 ? "not_found"
                     : status == 429 ? "rate_limited"
                     : status < 500  ? "refused"
                                     : "unavailable";
  copy(out, kErrorBytes, word);
}

// A range test, so the numeric order of the kinds matters.
bool isSignInKind(uint8_t kind) { return kind >= kSignOutRequest && kind <= kBrowserExchangeRequest; }

// Closes the gap in place: with A, B, C and B to delete, C moves to slot 1 and the count becomes
// 2. `deviceToDelete` must still hold the id that went into the request path.
void removeDevice(Client& client) {
  bool wasCurrent = false;
  uint32_t kept = 0;
  for (uint32_t i = 0; i < client.deviceCount; ++i) {
    if (same(client.devices[i].id, client.deviceToDelete)) {
      wasCurrent = wasCurrent || client.devices[i].current;
      continue;
    }
    if (kept != i) client.devices[kept] = client.devices[i];
    ++kept;
  }
  client.deviceCount = kept;
  // The id is compared as well, since the list may not be loaded when this device is signed out.
  if (wasCurrent || (client.deviceId[0] && same(client.deviceToDelete, client.deviceId))) client.signedOutHere();
}

}  // namespace

void Client::answer(uint32_t id, int32_t status, const char* body, uint32_t bodyLength, double time) {
  if (!inFlight || id != request.id) return;
  now = time;
  inFlight = false;
  const Json view = parse(body, bodyLength);
  char errorCode[kErrorBytes];
  errorCodeOf(status, view, errorCode);
  const uint8_t answered = kind;
  kind = kNoRequest;

  // Offline replies, and a 401 to a sign-in or refresh request, skip the shared steps because
  // their own branches give them a meaning.
  const bool handledByKind = status == 0 || (status == 401 && (isSignInKind(answered) || answered == kRefreshRequest));
  if (!handledByKind) {
    if (status == 401) {
      if (!web) {
        // A first 401 may only mean a stale access token, so the work is queued again behind a
        // refresh; a second one in the run signs out.
        if (++unauthorizedRun >= kUnauthorizedRunSignsOut) {
          signedOutHere();
          return;
        }
        // An emptied access token makes the next `next` refresh the session first.
        wipe(accessToken, kTokenBytes);
        switch (answered) {
          case kProfileRequest: wanted |= kWantProfile; break;
          case kDevicesRequest: wanted |= kWantDevices; break;
          case kDeviceSignOutRequest: wanted |= kWantDeviceSignOut; break;
          case kDisplayNameRequest: wanted |= kWantDisplayName; break;
          case kNewsRequest: wanted |= kWantNews; break;
          // The feature queues its own work again; `answered` is not called for this reply.
          case kFeatureRequest:
            if (featureIndex >= 0 && features[featureIndex].requeue)
              features[featureIndex].requeue(features[featureIndex].object, featureKind);
            break;
          default: break;
        }
        return;
      }
      // The web client has no refresh to try, so a 401 signs out at once, except during the
      // session check, where the profile branch decides.
      if (state != kCheckingSession) {
        ++unauthorizedRun;
        signedOutHere();
        return;
      }
    }
    if (answered == kProfileRequest || answered >= kDevicesRequest) unauthorizedRun = 0;
    // Both refusals send the client back to the session check, so `next` asks for GET /me. The
    // refused change itself is not queued again.
    if (status == 403 && web && (same(errorCode, "csrf") || same(errorCode, "origin"))) {
      me.loaded = false;
      state = kCheckingSession;
      ++revision;
    }
  }

  switch (answered) {
    case kFeatureRequest: {
      if (featureIndex >= 0 && features[featureIndex].answered) {
        features[featureIndex].answered(features[featureIndex].object, *this, featureKind, status, view.begin, view.end,
                                        errorCode);
      }
      featureIndex = -1;
      ++revision;
      break;
    }
    case kProfileRequest:
      if (isSuccess(status)) {
        readMe(view);
        if (state == kCheckingSession) state = kSignedIn;
        failures = 0;
      } else if (web && state == kCheckingSession) {
        if (status == 401) {
          signedOutHere();
        } else {
          backOff(now);
        }
      }
      ++revision;
      break;
    case kDevicesRequest:
      if (isSuccess(status)) readDevices(view);
      break;
    case kDeviceSignOutRequest:
      // A 404 counts as done, as the device is already gone.
      if (isSuccess(status) || status == 404) {
        removeDevice(*this);
        ++revision;
      }
      break;
    case kDisplayNameRequest:
    case kNewsRequest:
      if (isSuccess(status)) readMe(view);
      break;
    default:
      answerSignIn(*this, answered, status, view, errorCode);
      break;
  }
}

void Client::backOff(double time) {
  ++failures;
  double delay = kMaxBackOffSeconds;
  // The wait doubles from 2 s: the third failure gives 2 * 2 * 2 = 8 s, the eighth 256 s, and from
  // the ninth on it is 300 s.
  if (failures < kBackOffDoublings) {
    delay = kFirstBackOffSeconds;
    for (uint32_t i = 1; i < failures; ++i) delay *= 2;
    if (delay > kMaxBackOffSeconds) delay = kMaxBackOffSeconds;
  }
  retryAt = time + delay;
}

void Client::signedOutHere() {
  // Read before the wipe, so `tokenRevision` rises only when there was a token to lose.
  const bool hadRefreshToken = refreshToken[0] != '\0';
  wipe(refreshToken, kTokenBytes);
  wipe(accessToken, kTokenBytes);
  wipe(csrfToken, kCsrfBytes);
  accessExpires = 0;
  if (hadRefreshToken) ++tokenRevision;
  me = Profile{};
  deviceCount = 0;
  devicesLoaded = false;
  deviceId[0] = '\0';
  consentTerms[0] = '\0';
  consentNews = false;
  wanted = 0;
  state = kSignedOut;
  unauthorizedRun = 0;
  failures = 0;
  retryAt = 0;
  // Features are told last, when tokens, profile and queued work are already cleared.
  for (uint32_t slot = 0; slot < featureCount; ++slot) {
    if (features[slot].signedOut) features[slot].signedOut(features[slot].object);
  }
  ++revision;
}

void Client::readMe(Json json) {
  if (!json.isObject()) return;
  json["id"].str(me.id, kIdBytes);
  json["email"].str(me.email, kEmailBytes);
  json["display_name"].str(me.displayName, kNameBytes);
  json["handle"].str(me.handle, kHandleBytes);
  json["terms_version"].str(me.termsVersion, kTermsBytes);
  json["language"].str(me.language, kLanguageBytes);
  me.news = json["news"].boolean(false);
  const Json deletion = json["deletion"];
  me.deletionPending = deletion.isObject();
  me.deletionClosed = deletion["closed"].boolean(false);
  deletion["purge_after"].str(me.purgeAfter, kDateBytes);
  // Cleared first because the loop only sets them to true.
  me.hasApple = false;
  me.hasGoogle = false;
  JsonEach methods(json["methods"]);
  Json method;
  while (methods.next(method)) {
    if (method.is("apple")) me.hasApple = true;
    if (method.is("google")) me.hasGoogle = true;
  }
  me.loaded = true;
  ++revision;
}

void Client::readDevices(Json json) {
  // Reset first, so a reply without devices counts as a loaded, empty list. Entries past
  // `kMaxDevices` are dropped.
  deviceCount = 0;
  JsonEach each(json["devices"]);
  Json entry;
  while (deviceCount < kMaxDevices && each.next(entry)) {
    Device& device = devices[deviceCount++];
    entry["id"].str(device.id, kIdBytes);
    entry["name"].str(device.name, kDeviceNameBytes);
    entry["platform"].str(device.platform, kPlatformBytes);
    entry["created_at"].str(device.createdAt, kDateBytes);
    entry["last_seen_at"].str(device.lastSeenAt, kDateBytes);
    device.current = entry["current"].boolean(false);
  }
  devicesLoaded = true;
  ++revision;
}

void Client::writeDevice(JsonWriter& writer) const {
  writer.key("device");
  writer.beginObject();
  writer.key("name");
  writer.string(deviceName);
  writer.key("platform");
  writer.string(platform);
  writer.endObject();
}

void Client::writeConsent(JsonWriter& writer) const {
  // No terms means no `news` key either.
  if (!consentTerms[0]) return;
  writer.key("terms");
  writer.string(consentTerms);
  writer.key("news");
  writer.boolean(consentNews);
}

}  // namespace rk
