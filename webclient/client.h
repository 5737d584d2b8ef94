// The web-service client: one fixed-size record, owned by its caller, that builds
// and answers account, sign-in and feature requests one at a time through the
// caller's transport. It never allocates, blocks or does input or output; results
// are the record's fields, which a host polls through `revision`.
#pragma once

#include <cstdint>

#include "webclient/json.h"
#include "webclient/json_writer.h"
#include "webclient/request.h"

namespace rk {

inline constexpr uint32_t kBaseUrlBytes = 256;
inline constexpr uint32_t kDeviceNameBytes = 96;
inline constexpr uint32_t kPlatformBytes = 16;
inline constexpr uint32_t kClientBytes = 72;
inline constexpr uint32_t kLanguageBytes = 16;
inline constexpr uint32_t kErrorBytes = 64;
inline constexpr uint32_t kEmailBytes = 256;
inline constexpr uint32_t kCodeBytes = 16;
inline constexpr uint32_t kTermsBytes = 32;
inline constexpr uint32_t kIdBytes = 64;
inline constexpr uint32_t kNameBytes = 256;
inline constexpr uint32_t kHandleBytes = 64;
inline constexpr uint32_t kDateBytes = 40;
inline constexpr uint32_t kMaxDevices = 32;
inline constexpr uint32_t kTokenBytes = 512;
inline constexpr uint32_t kCsrfBytes = 128;
inline constexpr uint32_t kIdTokenBytes = 4096;
inline constexpr uint32_t kBrowserStateBytes = 64;
inline constexpr uint32_t kPkceTextBytes = 44;   // 43 characters
inline constexpr uint32_t kPkceStateBytes = 33;  // 32 characters
inline constexpr uint32_t kMaxFeatures = 8;
inline constexpr uint32_t kPathBytes = 256;
// One `pump` sends no more than this, so a transport that always answers at once
// cannot keep its caller in the loop.
inline constexpr uint32_t kMaxSendsPerPump = 64;

enum SignInState : uint8_t {
  kSignedOut = 0,
  kCheckingSession = 1,
  kCodeSent = 2,
  kStepUnderWay = 3,
  kNonceReady = 4,
  kInBrowser = 5,
  kTermsRequired = 6,
  kSignedIn = 7,
};

enum Provider : uint8_t { kProviderEmail = 0, kProviderApple = 1, kProviderGoogle = 2 };

// Wanted-work bits.
enum : uint32_t {
  kWantSignOut = 0x1,
  kWantCode = 0x2,
  kWantVerify = 0x4,
  kWantNonce = 0x8,
  kWantProviderToken = 0x10,
  kWantBrowserExchange = 0x20,
  kWantProfile = 0x40,
  kWantDevices = 0x80,
  kWantDeviceSignOut = 0x100,
  kWantDisplayName = 0x200,
  kWantNews = 0x400,
  kSignInSteps = 0x3E,  // the code, verify, nonce, provider token and exchange bits
};

// Request kinds.
enum RequestKind : uint8_t {
  kNoRequest = 0,
  kSignOutRequest = 1,
  kCodeRequest = 2,
  kVerifyRequest = 3,
  kNonceRequest = 4,
  kProviderTokenRequest = 5,
  kBrowserExchangeRequest = 6,
  kProfileRequest = 7,
  kRefreshRequest = 8,
  kDevicesRequest = 9,
  kDeviceSignOutRequest = 10,
  kDisplayNameRequest = 11,
  kNewsRequest = 12,
  kFeatureRequest = 13,
};

const char* providerName(uint8_t provider);

struct ClientConfig {
  const char* baseUrl;
  const char* deviceName;
  const char* platform;  // "web" selects the cookie session; "mac" and "windows" are desktops
  const char* client;
  WireProfile wire;
  RandomSource random;
};

struct Pkce {
  char verifier[kPkceTextBytes];
  char challenge[kPkceTextBytes];
  char state[kPkceStateBytes];
};

struct Profile {
  char id[kIdBytes];
  char email[kEmailBytes];
  char displayName[kNameBytes];
  char handle[kHandleBytes];
  char termsVersion[kTermsBytes];
  char language[kLanguageBytes];
  bool hasApple;
  bool hasGoogle;
  bool news;
  bool deletionPending;
  bool deletionClosed;
  char purgeAfter[kDateBytes];
  bool loaded;
};

struct Device {
  char id[kIdBytes];
  char name[kDeviceNameBytes];
  char platform[kPlatformBytes];
  char createdAt[kDateBytes];
  char lastSeenAt[kDateBytes];
  bool current;
};

struct Client;

// A feature module's place in the scheduler (publish, share).
struct FeatureSlot {
  void* object;
  // True when the module has work: it filled `request` through Client::begin and
  // wrote its own request kind to `kindOut`.
  bool (*build)(void* object, Client& client, Request& request, uint8_t* kindOut);
  void (*answered)(void* object, Client& client, uint8_t featureKind, int32_t status, const char* begin,
                   const char* end, const char* errorCode);
  void (*requeue)(void* object, uint8_t featureKind);
  void (*signedOut)(void* object);
};

struct Client {
  // configuration
  char baseUrl[kBaseUrlBytes];
  char deviceName[kDeviceNameBytes];
  char platform[kPlatformBytes];
  char client[kClientBytes];
  char language[kLanguageBytes];
  WireProfile wire;
  bool web;
  RandomSource random;
  // sign-in
  uint8_t state;     // SignInState
  uint8_t provider;  // Provider
  bool newAccount;
  char error[kErrorBytes];  // code of the last failed step, until the next one starts
  char email[kEmailBytes];
  char code[kCodeBytes];
  char consentTerms[kTermsBytes];
  bool consentNews;
  // profile
  Profile me;
  // devices
  Device devices[kMaxDevices];
  uint32_t deviceCount;
  bool devicesLoaded;
  // session
  char deviceId[kIdBytes];
  char refreshToken[kTokenBytes];
  char accessToken[kTokenBytes];
  double accessExpires;    // seconds on the caller's clock
  uint32_t tokenRevision;  // grows when the refresh token to persist changes
  char csrfToken[kCsrfBytes];
  // sign-in scratch
  char nonce[kTokenBytes];
  char idToken[kIdTokenBytes];
  char idName[kNameBytes];
  Pkce pkce;
  char browserCode[kTokenBytes];
  char browserState[kBrowserStateBytes];
  // wanted work
  uint32_t wanted;            // kWant* bits
  uint32_t resumeAfterTerms;  // sign-in bits to want again once the terms are accepted
  char deviceToDelete[kIdBytes];
  char newDisplayName[kNameBytes];
  bool newNews;
  // exchange
  bool inFlight;             // `request` was handed out and has no answer yet
  uint8_t kind;              // RequestKind of the request in flight
  uint8_t featureKind;       // the feature's own kind of a feature request
  int32_t featureIndex;      // slot of the feature request in flight, -1 for none
  uint32_t unauthorizedRun;  // consecutive 401 answers
  uint32_t failures;         // consecutive failures counted by the back-off
  double retryAt;            // no session request before this time
  double now;                // time of the latest `next` or `answer`
  uint32_t nextId;
  uint32_t revision;  // grows on every change a host would show
  // request
  Request request;
  // features
  FeatureSlot features[kMaxFeatures];
  uint32_t featureCount;

  void init(const ClientConfig& config);
  void setLanguage(const char* text);
  void setClient(const char* text);
  // Appends a feature slot; false when all are taken.
  bool addFeature(void* object, decltype(FeatureSlot::build) build, decltype(FeatureSlot::answered) answered,
                  decltype(FeatureSlot::requeue) requeue, decltype(FeatureSlot::signedOut) signedOut);

  // Work the host asks for.
  void signOut();
  void askMe();
  void askDevices();
  void signOutDevice(const char* id);
  void setDisplayName(const char* name);
  void setNews(bool on);

  // Session set-up.
  void restore(const char* refreshToken);
  void setCsrf(const char* token);
  void sessionChanged();
  void setConsent(const char* terms, bool news);

  // Sign-in steps.
  void requestCode(const char* email);
  void verifyCode(const char* code);
  void askNonce(uint8_t provider);
  void providerToken(const char* idToken, const char* name);
  void acceptTerms(const char* terms, bool news);
  bool browserStart(uint8_t provider, char* out, uint32_t capacity);
  bool browserReturned(const char* url);
  bool browserAnswer(uint8_t provider, const char* code, const char* state, const char* error);
  void cancelSignIn();

  // Building requests.
  void begin(Request& request, const char* method, const char* path);
  void bodyFrom(Request& request, const char* json);
  bool itemPath(char* out, uint32_t capacity, const char* item, const char* suffix) const;
  void signIn(uint8_t kind, const char* path);

  // The exchange.
  Request* next(double now);
  void pump(const Transport& transport, double now);
  void answer(uint32_t id, int32_t status, const char* body, uint32_t length, double now);
  void backOff(double now);
  void signedOutHere();

  // Answers and body pieces.
  void readMe(Json json);
  void readDevices(Json json);
  void tookSession(Json answer);
  void writeDevice(JsonWriter& writer) const;
  void writeConsent(JsonWriter& writer) const;
};

}  // namespace rk
