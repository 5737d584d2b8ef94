/* The account family: the web-service account the host would pump requests out
 * of and answer back into. This build has no account: tvu_account_built is 0 and
 * the host calls nothing more. Main thread only. */
#ifndef TVU_ACCOUNT_H
#define TVU_ACCOUNT_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define TVU_ACCOUNT_MAX_HEADERS 8

typedef struct TVUAccountHeader {
  const char* name;
  const char* value;
} TVUAccountHeader;

/* One web request for the host to send; texts stay valid until the next call. */
typedef struct TVUAccountRequest {
  uint32_t id;
  uint32_t header_count;
  const char* method; /* GET when null */
  const char* url;
  TVUAccountHeader headers[TVU_ACCOUNT_MAX_HEADERS];
  const uint8_t* body;
  uint32_t body_length;
  uint32_t reserved;
  const char* save_as; /* the name the answer is saved under, or null */
} TVUAccountRequest;

typedef struct TVUAccountInfo {
  const char* id;
  const char* email;
  const char* display_name;
  const char* purge_after;
  uint32_t news;
  uint32_t deletion_pending;
  uint32_t exports;
  uint32_t reserved;
} TVUAccountInfo;

typedef struct TVUAccountDevice {
  const char* id;
  const char* name;
  const char* platform;
  const char* first_seen;
  const char* last_seen;
  uint32_t current;
  uint32_t reserved;
} TVUAccountDevice;

int tvu_account_built(void);
void tvu_account_init(const char* service, const char* device, const char* platform, const char* version);
void tvu_account_set_language(const char* language);
void tvu_account_set_csrf(const char* token);
void tvu_account_restore(const char* secret);
const char* tvu_account_secret(void);
unsigned tvu_account_secret_generation(void);
unsigned tvu_account_generation(void);
/* Clears *out when not null; 0: nothing to send. */
int tvu_account_next(TVUAccountRequest* out);
void tvu_account_answer(uint32_t id, int32_t status, const void* body, uint32_t length, double now);
void tvu_account_info(TVUAccountInfo* out);
int tvu_account_device_count(void);
int tvu_account_device(int index, TVUAccountDevice* out);
int tvu_account_request_code(const char* email, int news);
int tvu_account_verify_code(const char* code);
int tvu_account_code_from_link(const char* code, const char* email, double now);
int tvu_account_resend(double now);
int tvu_account_accept_terms(int news);
int tvu_account_sign_out(void);
int tvu_account_ask_devices(void);
int tvu_account_sign_out_device(const char* id);
int tvu_account_set_news(int on);
int tvu_account_delete(void);
int tvu_account_keep(void);
int tvu_account_download_data(void);
void tvu_account_use_another_email(void);
void tvu_account_cancel(void);
void tvu_account_dismiss_deleted(void);
void tvu_account_reset(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_ACCOUNT_H */
