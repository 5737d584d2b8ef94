// The dormant account layer and the account's own requests.
#include "editor/export/account_state.h"

#include <memory>

#include "editor/export/publish.h"
#include "webclient/text.h"

namespace tvu::account {
namespace {

// The record holds the whole web client, too big for the stack of a reset.
std::unique_ptr<State>& holder() {
  // Built on the first call. make_unique value-initialises the record, so its flags, counters and
  // texts start at zero without initialisers in State. The pointer itself is returned by reference
  // because reset() replaces the whole record through it.
  static std::unique_ptr<State> current = std::make_unique<State>();
  return current;
}

State& mutableState() { return *holder(); }

}  // namespace

bool built() { return false; }
void init(const char*, const char*, const char*, const char*) {}
void setLanguage(const char*) {}
void setCsrf(const char*) {}
void restore(const char*) {}
void useAnotherEmail() {}
void cancel() {}
const char* secret() { return ""; }
const char* saveAs(uint32_t) { return ""; }
unsigned secretGeneration() { return state().secretGeneration; }
unsigned generation() { return state().generation; }
bool next(double) { return false; }
void answer(uint32_t, int32_t, const char*, uint32_t, double) {}
int view() { return 0; }
const State& state() { return *holder(); }

const char* errorCode() {
  // The returned pointer leads into the record, so it must not be kept across reset(), which
  // destroys that record.
  const State& s = state();
  return s.error[0] != '\0' ? s.error : s.client.error;
}

bool codeExpired(double) { return false; }
bool busy() { return false; }
double resendIn(double) { return 0; }
bool requestCode(const char*, bool) { return false; }
bool verifyCode(const char*) { return false; }
bool codeFromLink(const char*, const char*, double) { return false; }
bool resend(double) { return false; }
bool acceptTerms(bool) { return false; }
bool signOut() { return false; }
bool askDevices() { return false; }
bool signOutDevice(const char*) { return false; }
bool setNews(bool) { return false; }
bool deleteAccount() { return false; }
bool keepAccount() { return false; }
bool downloadData() { return false; }

void dismissDeleted() {
  State& s = mutableState();
  // Without a notice nothing changes, so a repeated dismissal does not move the generation.
  if (!s.deleted) return;
  s.deleted = false;
  s.deletedEmail[0] = '\0';
  s.purgeDate[0] = '\0';
  s.purgeKnown = false;
  ++s.generation;
}

void reset() {
  publish::reset();
  // A reference, so that the assignment below replaces the held record. References from state()
  // and texts inside the old record dangle afterwards.
  std::unique_ptr<State>& current = holder();
  // Both counters are saved before the old record goes. With generation 7 and secret generation 3,
  // the new record starts at 8 and 3; starting from zero could repeat a number that a poller has
  // already seen.
  const uint32_t secrets = current->secretGeneration;
  const uint32_t seen = current->generation;
  current = std::make_unique<State>();
  current->secretGeneration = secrets;
  current->generation = seen + 1;
}

bool Own::build(rk::Client& client, rk::Request& request, uint32_t* which) {
  State& s = mutableState();
  // Row order is the priority. With delete and export pending the bits are 2 and 8: the first
  // build sends DELETE and leaves 8, the next one sends the export.
  static constexpr struct {
    uint32_t which;
    const char* method;
    const char* path;
  } kOrder[] = {{kOwnDelete, "DELETE", "/me"}, {kOwnKeep, "POST", "/me/restore"}, {kOwnExport, "POST", "/me/export"}};
  for (const auto& own : kOrder) {
    if ((s.ownPending & (1u << own.which)) == 0) continue;
    // Cleared as the request starts, so one mark yields one request; sending it again takes a
    // requeue().
    s.ownPending &= ~(1u << own.which);
    client.begin(request, own.method, own.path);
    if (own.which == kOwnExport) s.exportRequestId = request.id;
    s.ownInFlight = true;
    if (which != nullptr) *which = own.which;
    return true;
  }
  return false;
}

void Own::answered(rk::Client& client, uint32_t which, int32_t status, const char* body, uint32_t length,
                   const char* error) {
  State& s = mutableState();
  // Cleared before the status is looked at, so a failed export does not leave its request id
  // behind.
  if (which == kOwnExport) s.exportRequestId = 0;
  s.ownInFlight = false;
  // Only 200 to 299 counts as success. A 404 stores the error text and leaves the deleted notice
  // as it was.
  if (status < 200 || status > 299) {
    rk::copy(s.error, sizeof s.error, error);
  } else if (which == kOwnKeep) {
    s.deleted = false;
    s.deletedEmail[0] = '\0';
    s.purgeDate[0] = '\0';
    s.purgeKnown = false;
    client.askMe();
  } else if (which == kOwnDelete) {
    s.deleted = true;
    // Copied before client.signOut() below, so the notice does not depend on what signing out does
    // to the client's fields. The profile's address is preferred over the client's own.
    rk::copy(s.deletedEmail, sizeof s.deletedEmail, client.me.email[0] != '\0' ? client.me.email : client.email);
    // Emptied first, so an answer without a body cannot show the date of an earlier deletion.
    s.purgeDate[0] = '\0';
    if (body != nullptr) rk::parse(body, length)["purge_after"].str(s.purgeDate, sizeof s.purgeDate);
    s.purgeKnown = true;
    client.signOut();
  } else if (which == kOwnExport) {
    ++s.exports;
  }
  // Failures move the generation too, which lets a poller notice the new error text.
  ++s.generation;
}

void Own::requeue(uint32_t which) {
  // Values outside 1 to 3 are ignored, which also keeps the shift in range. Marking a request
  // twice still leaves one bit, hence one request.
  if (which >= 1 && which <= 3) mutableState().ownPending |= 1u << which;
}

// Drops only requests that have not started; the in-flight flag is left for answered() to clear.
void Own::signedOut() { mutableState().ownPending = 0; }

void Own::want(uint32_t which) { requeue(which); }

}  // namespace tvu::account
