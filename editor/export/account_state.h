// The account layer: where a person's web-service account would live (sign-in by
// e-mailed code, the session secret, devices, news, deletion and data export).
// This build offers no account: every operation that would talk to the service
// answers its fixed result. What stays live is the state record with its two
// counters, the error text, the deleted notice, `reset`, and the account's own
// requests over the web client, which nothing calls yet. Main thread only.
#pragma once

#include <cstdint>

#include "editor/window/account.h"
#include "webclient/client.h"

namespace tvu::account {

inline constexpr uint32_t kAccountErrorBytes = 64;
inline constexpr uint32_t kDeletedEmailBytes = 256;
inline constexpr uint32_t kPurgeDateBytes = 40;

// Own-request pending bits: 1 << which.
enum OwnRequest : uint32_t { kOwnDelete = 1, kOwnKeep = 2, kOwnExport = 3 };

struct State {
  rk::Client client;
  char error[kAccountErrorBytes];
  bool deleted;
  char deletedEmail[kDeletedEmailBytes];
  char purgeDate[kPurgeDateBytes];
  bool purgeKnown;
  uint32_t ownPending;  // bits 1 << OwnRequest
  uint32_t exportRequestId;
  bool ownInFlight;
  uint32_t exports;
  uint32_t generation;
  uint32_t secretGeneration;
};

bool built();
void init(const char* service, const char* device, const char* platform, const char* version);
void setLanguage(const char* language);
void setCsrf(const char* token);
void restore(const char* secret);
void useAnotherEmail();
void cancel();
const char* secret();
const char* saveAs(uint32_t id);
unsigned secretGeneration();
unsigned generation();
bool next(double now);
void answer(uint32_t id, int32_t status, const char* body, uint32_t length, double now);
int view();
const State& state();
// The account's own error text, else the web client's last error code.
const char* errorCode();
bool codeExpired(double now);
bool busy();
double resendIn(double now);
bool requestCode(const char* email, bool news);
bool verifyCode(const char* code);
bool codeFromLink(const char* code, const char* email, double now);
bool resend(double now);
bool acceptTerms(bool news);
bool signOut();
bool askDevices();
bool signOutDevice(const char* id);
bool setNews(bool on);
bool deleteAccount();
bool keepAccount();
bool downloadData();
void dismissDeleted();
// Resets the publish state, then clears the account, keeping the secret
// generation; the generation moves by one.
void reset();

// The account's own requests (delete, keep, export) over the web client.
struct Own {
  // Starts the first pending one in the order delete, keep, export; false when none is pending.
  static bool build(rk::Client& client, rk::Request& request, uint32_t* which);
  static void answered(rk::Client& client, uint32_t which, int32_t status, const char* body, uint32_t length,
                       const char* error);
  static void requeue(uint32_t which);
  static void signedOut();
  // Marks an own request pending.
  static void want(uint32_t which);
};

}  // namespace tvu::account
