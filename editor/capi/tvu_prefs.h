/* The application settings view and the preferences.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_PREFS_H
#define TVU_PREFS_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The application settings view (kind 80). Its queued actions for the host,
 * 16 bytes: kind 1 close the settings, 2 perform the command in text, 3 open the
 * address in text, 4 the section in text is now shown, 5 copy the link in text,
 * 6 the row in text was revealed. The text belongs to the view and lasts until
 * the next tvu_app_settings_next_action on it. Every call does nothing for a
 * handle whose view is not the settings view. */
typedef struct TVUAppSettingsAction {
  uint32_t kind;
  uint32_t reserved; /* always 0 */
  const char* text;
} TVUAppSettingsAction;

/* Stores one of "version", "projects-folder", "ai-status", "ai-address" and
 * "ai-allowed" (lines of a name, a tab and seconds since 1970); a null value is
 * empty, other names are ignored. */
void tvu_app_settings_set_info(TVUViewHandle* handle, const char* name, const char* value);
/* A text with "." or "#" that names a row reveals the row; anything else opens
 * the section of that key, "general" when there is none. Drops the actions the
 * call itself queued. */
void tvu_app_settings_show(TVUViewHandle* handle, const char* target);
/* The key of the shown section; "" while a narrow view shows its section list. */
const char* tvu_app_settings_section(TVUViewHandle* handle);
/* False when the queue is empty or action is null. */
bool tvu_app_settings_next_action(TVUViewHandle* handle, TVUAppSettingsAction* action);

/* Preferences, addressed by key and crossing as text so the host can keep them
 * without knowing the table. Returned texts belong to the core: keys and words
 * are static; a number from tvu_prefs_get lasts until the next value text, one
 * from tvu_prefs_default until the next tvu_prefs_default. Main thread only. */
uint32_t tvu_prefs_count(void);
/* Null for an index of tvu_prefs_count() or more. */
const char* tvu_prefs_key(uint32_t index);
/* 0 bool, 1 choice, 2 int; 0 too for a null or unknown key. */
int tvu_prefs_kind(const char* key);
/* Null for a null or unknown key. */
const char* tvu_prefs_get(const char* key);
const char* tvu_prefs_default(const char* key);
/* True when a new value was stored. */
bool tvu_prefs_set(const char* key, const char* value);
/* Every preference but "whats_new.seen" back to its default. */
void tvu_prefs_reset(void);
uint32_t tvu_prefs_generation(void);
bool tvu_prefs_dark(int system_dark);
void tvu_set_app_active(int active);
void tvu_set_reduce_motion(int on);
/* platform: 0 Mac, 1 Windows, 2 iPad, 3 web (anything else reads as 0); memory in bytes. */
void tvu_set_device(uint32_t platform, uint64_t memory_bytes);
/* Megabytes of game history recommended for the reported device. */
uint32_t tvu_prefs_history_recommended(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_PREFS_H */
