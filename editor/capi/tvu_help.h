/* The help family of the core's C interface: the host hands the help files
 * and the interface locale to the process-wide help library, and asks which
 * help page documents an engine name. Texts are NUL-terminated UTF-8, valid
 * only during the call; null texts count as empty. Main thread only. */
#ifndef TVU_HELP_H
#define TVU_HELP_H

#include <stdint.h>

#include "editor/capi/tvu_game.h"
#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Stores a copy of the bytes under the path below the help folder ("Help/"
 * and leading '/' are dropped); null data removes the file; a null path does
 * nothing. */
void tvu_help_set_file(const char* path, const void* data, uint32_t size);
/* Stores every file of a ZIP archive held in memory; the number stored. */
uint32_t tvu_help_add_archive(const void* data, uint32_t size);
void tvu_help_clear(void);
uint32_t tvu_help_file_count(void);
/* A language tag such as "fr_CA"; help falls back to English per page. */
void tvu_help_set_locale(const char* locale);
/* The help target ("page" or "page#anchor") documenting name of module,
 * copied cut to fit and NUL-terminated when buffer is not null and capacity
 * is not 0; returns the target's full length, so a caller compares it with
 * the capacity. */
uint32_t tvu_help_reference_for(const char* module, const char* name, char* buffer, uint32_t capacity);

/* The help view (view kind 70). Each call does nothing, or answers 0 or "",
 * for a handle of another kind. */
/* Opens a target: a page slug with an optional "#anchor", "#anchor" on the
 * current page, "search:" and a query, "readme:", "contents" or "" for the
 * contents, or a web or mail address, which the view asks the host to open. */
void tvu_help_open(TVUViewHandle* view, const char* target);
/* The target of the shown place; valid until the next call. */
const char* tvu_help_page(TVUViewHandle* view);
/* Back for a negative direction, forward for a positive one; whether it moved. */
uint32_t tvu_help_go(TVUViewHandle* view, int32_t direction);
/* The stored name of the project's read-me for the interface language, copied
 * cut to fit and NUL-terminated when buffer is not null and capacity is not 0;
 * returns the name's full length, 0 when the project has none. */
uint32_t tvu_help_read_me_name(TVUGame* game, char* buffer, uint32_t capacity);
/* Shows the read-me text; the game, which may be null, supplies its pictures. */
void tvu_help_show_read_me(TVUViewHandle* view, const uint8_t* data, uint32_t size, TVUGame* game);

#ifdef __cplusplus
}
#endif

#endif /* TVU_HELP_H */
