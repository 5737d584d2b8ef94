// Setting a client up, the work a host asks of it, and composing requests.
#include <cstring>
#include <type_traits>

#include "webclient/client.h"
#include "webclient/text.h"

namespace rk {
namespace {

// Prepares a `Client` and composes the requests it sends. `init` puts the object in its starting
// state; host calls such as `askMe` or `signOut` then only store operands and set bits in
// `wanted`, without composing a request themselves. `begin` starts a request with its id, address
// and headers, and `bodyFrom` has to follow it, since `begin` empties the body and the header
// list.
constexpr uint32_t kBearerBytes = 528;  // "Bearer " and a whole access token

void addHeader(Request& request, const char* name, const char* value) {
  if (request.headerCount >= kMaxHeaders) return;
  Header& header = request.headers[request.headerCount++];
  copy(header.name, kHeaderNameBytes, name);
  copy(header.value, kHeaderValueBytes, value);
}

}  // namespace

// `init` clears the whole object with `memset`, which is only defined for a trivially copyable
// type.
static_assert(std::is_trivially_copyable_v<Client>, "the client is plain data its caller owns");

const char* providerName(uint8_t provider) {
  if (provider == kProviderApple) return "apple";
  if (provider == kProviderGoogle) return "google";
  return "email";
}

void Client::init(const ClientConfig& config) {
  // This has to come first: it also empties the feature slots, so features are added after `init`.
  std::memset(static_cast<void*>(this), 0, sizeof *this);
  copy(baseUrl, kBaseUrlBytes, config.baseUrl);
  // Paths such as "/me/handle" bring their own slash, so trailing ones go here: "host/api//"
  // becomes "host/api".
  for (uint32_t n = length(baseUrl); n > 0 && baseUrl[n - 1] == '/'; --n) baseUrl[n - 1] = '\0';
  copy(deviceName, kDeviceNameBytes, config.deviceName);
  copy(platform, kPlatformBytes, config.platform);
  copy(client, kClientBytes, config.client);
  wire = config.wire;
  web = same(platform, "web");
  random = config.random;
  featureIndex = -1;
  nextId = 1;
  state = web ? kCheckingSession : kSignedOut;
}

void Client::setLanguage(const char* text) { copy(language, kLanguageBytes, text); }
void Client::setClient(const char* text) { copy(client, kClientBytes, text); }

bool Client::addFeature(void* object, decltype(FeatureSlot::build) build, decltype(FeatureSlot::answered) answered,
                        decltype(FeatureSlot::requeue) requeue, decltype(FeatureSlot::signedOut) signedOut) {
  if (featureCount >= kMaxFeatures) return false;
  // Only the pointer to the module is kept, so `object` must outlive the client's use of the slot.
  features[featureCount++] = {object, build, answered, requeue, signedOut};
  return true;
}

void Client::signOut() {
  // Sign-in steps still waiting are dropped, so that they don't follow the sign-out; bits outside
  // the two masks stay.
  wanted = (wanted & ~(kWantSignOut | kSignInSteps)) | kWantSignOut;
  ++revision;
}

void Client::askMe() { wanted |= kWantProfile; }
void Client::askDevices() { wanted |= kWantDevices; }

void Client::signOutDevice(const char* id) {
  copy(deviceToDelete, kIdBytes, id);
  wanted |= kWantDeviceSignOut;
}

void Client::setDisplayName(const char* name) {
  copy(newDisplayName, kNameBytes, name);
  wanted |= kWantDisplayName;
}

void Client::setNews(bool on) {
  newNews = on;
  wanted |= kWantNews;
}

void Client::begin(Request& out, const char* method, const char* path) {
  out.id = nextId++;
  copy(out.method, kMethodBytes, method);
  copy(out.url, kUrlBytes, baseUrl);
  append(out.url, kUrlBytes, path);
  out.headerCount = 0;
  out.bodyLength = 0;
  out.body[0] = '\0';
  addHeader(out, "Accept", "application/json");
  // The token goes out only for a signed-in client off the web; the local copy is wiped once the
  // header holds it.
  if (!web && accessToken[0] && state == kSignedIn) {
    char bearer[kBearerBytes] = "Bearer ";
    append(bearer, kBearerBytes, accessToken);
    addHeader(out, "Authorization", bearer);
    wipe(bearer, kBearerBytes);
  }
  if (wire.clientHeader[0] && client[0]) addHeader(out, wire.clientHeader, client);
  if (wire.languageHeader[0] && language[0]) addHeader(out, wire.languageHeader, language);
  // Only web requests with a method other than GET carry the CSRF token.
  if (web && csrfToken[0] && !same(method, "GET") && wire.csrfHeader[0]) addHeader(out, wire.csrfHeader, csrfToken);
}

void Client::bodyFrom(Request& out, const char* json) {
  if (!copy(out.body, kBodyBytes, json)) {
    // A shortened body is no JSON; nothing of it goes out.
    out.body[0] = '\0';
    out.bodyLength = 0;
    return;
  }
  out.bodyLength = length(out.body);
  addHeader(out, "Content-Type", "application/json");
}

bool Client::itemPath(char* out, uint32_t capacity, const char* item, const char* suffix) const {
  // Stops at the first part that does not fit, which leaves `out` partly written.
  if (!copy(out, capacity, wire.collectionPath)) return false;
  return append(out, capacity, "/") && appendEncoded(out, capacity, item) && append(out, capacity, suffix);
}

void Client::signIn(uint8_t signInKind, const char* path) {
  begin(request, "POST", path);
  kind = signInKind;
}

}  // namespace rk
