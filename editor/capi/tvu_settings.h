/* The project settings view and the instant share.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_SETTINGS_H
#define TVU_SETTINGS_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The project settings view (view kinds 41, 42 and 44). Each call does nothing
 * and returns 0 for a handle of any other view, except that a code view also
 * takes the settings text. */
bool tvu_view_set_project_settings(TVUViewHandle* handle, const uint8_t* bytes, uint32_t length);
/* Script names, one a line; empty lines are skipped. */
void tvu_view_set_project_scripts(TVUViewHandle* handle, const char* text);
void tvu_view_show_mechanic(TVUViewHandle* handle, const char* name);
void tvu_view_set_project_name(TVUViewHandle* handle, const char* name);
/* The settings text's full length; the text is copied, without a terminating
 * zero, only when it fits the buffer whole. */
uint32_t tvu_view_project_settings(TVUViewHandle* handle, char* buffer, uint32_t capacity);
/* The next action the view asks of the host (1: close the settings), 0 when none. */
int tvu_view_settings_action(TVUViewHandle* handle);

/* Instant share. Result codes: 0 shared, 1 service not reachable, 2 too large
 * (over 20 MB, or a 413 answer), 3 refused (403), 4 too many shares (429),
 * 5 bad request (400, or a missing body of non-zero length), 6 other failure,
 * 7 sharing unavailable (no key). */

/* Signs an upload body with HMAC-SHA256 under the host's key; on 0, `out`
 * (65 bytes, may be null) holds 64 lowercase hex digits and a NUL, otherwise
 * an empty text. */
uint32_t tvu_share_sign(const uint8_t* body, uint32_t length, const uint8_t* key, uint32_t keyLength, char* out);
/* The code of the service's answer; the game's link (or an empty text) is
 * copied with its NUL into `link` when its capacity is above 0. A link that
 * does not fit gives an empty text and code 6. */
uint32_t tvu_share_answer(const char* base, int status, const uint8_t* answer, uint32_t length, char* link,
                          uint32_t capacity);
/* The localised words for a code (empty for 0); valid until the next call on
 * the same thread. */
const char* tvu_share_words(uint32_t code, int status);

#ifdef __cplusplus
}
#endif

#endif /* TVU_SETTINGS_H */
