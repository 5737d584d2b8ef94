// The account family's C calls, as this build answers them.
#include "editor/capi/tvu_account.h"
#include "editor/export/account_state.h"

// The calls are defined inside the family's namespace, so they reach its
// functions without its names showing in the files compiled after this one.
namespace tvu::account {
extern "C" {

// Answers a C interface by forwarding to the account functions: pointers, ids and lengths pass
// through, int flags become bools on the way in, and bool results become 1 or 0 on the way out.
// Calls that fill a struct blank it first, so the caller's old contents never survive. The export
// count is the one live value such a struct receives. Times arrive as arguments; no clock is read
// here.
int tvu_account_built(void) { return built() ? 1 : 0; }
void tvu_account_init(const char* service, const char* device, const char* platform, const char* version) {
  init(service, device, platform, version);
}
void tvu_account_set_language(const char* language) { setLanguage(language); }
void tvu_account_set_csrf(const char* token) { setCsrf(token); }
void tvu_account_restore(const char* text) { restore(text); }
const char* tvu_account_secret(void) { return secret(); }
unsigned tvu_account_secret_generation(void) { return secretGeneration(); }
unsigned tvu_account_generation(void) { return generation(); }

// `out` may be null. Otherwise it is blanked although no request is handed over, and the 0 tells
// the caller there is none.
int tvu_account_next(TVUAccountRequest* out) {
  if (out != nullptr) *out = TVUAccountRequest{};
  return 0;
}

// The cast changes only the pointer's type and adds no terminator, so `length` stays the one bound
// on `body`.
void tvu_account_answer(uint32_t id, int32_t status, const void* body, uint32_t length, double now) {
  answer(id, status, static_cast<const char*>(body), length, now);
}

void tvu_account_info(TVUAccountInfo* out) {
  if (out == nullptr) return;
  *out = TVUAccountInfo{};
  // Blanking leaves these pointers null, so each is aimed at a literal that can be read as a C
  // string and needs no freeing.
  out->id = "";
  out->email = "";
  out->display_name = "";
  out->purge_after = "";
  // Own::answered raises this count on a successful export, and reset() takes it back to zero with
  // the rest of the record.
  out->exports = state().exports;
}

int tvu_account_device_count(void) { return 0; }

// The index is ignored, in step with the device count of 0.
int tvu_account_device(int, TVUAccountDevice* out) {
  if (out != nullptr) *out = TVUAccountDevice{};
  return 0;
}

int tvu_account_request_code(const char* email, int news) { return requestCode(email, news != 0) ? 1 : 0; }
int tvu_account_verify_code(const char* code) { return verifyCode(code) ? 1 : 0; }
int tvu_account_code_from_link(const char* code, const char* email, double now) {
  return codeFromLink(code, email, now) ? 1 : 0;
}
int tvu_account_resend(double now) { return resend(now) ? 1 : 0; }
int tvu_account_accept_terms(int news) { return acceptTerms(news != 0) ? 1 : 0; }
int tvu_account_sign_out(void) { return signOut() ? 1 : 0; }
int tvu_account_ask_devices(void) { return askDevices() ? 1 : 0; }
int tvu_account_sign_out_device(const char* id) { return signOutDevice(id) ? 1 : 0; }
int tvu_account_set_news(int on) { return setNews(on != 0) ? 1 : 0; }
int tvu_account_delete(void) { return deleteAccount() ? 1 : 0; }
int tvu_account_keep(void) { return keepAccount() ? 1 : 0; }
int tvu_account_download_data(void) { return downloadData() ? 1 : 0; }
void tvu_account_use_another_email(void) { useAnotherEmail(); }
void tvu_account_cancel(void) { cancel(); }
void tvu_account_dismiss_deleted(void) { dismissDeleted(); }
void tvu_account_reset(void) { reset(); }

}  // extern "C"
}  // namespace tvu::account
