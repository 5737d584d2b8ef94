/* The project find pane.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_FIND_H
#define TVU_FIND_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The project find pane (view kind 71). Flags: bit 0 match case, bit 1 whole
 * words; null texts are empty. Each call does nothing and answers 0 for a view
 * of another kind. */
void tvu_find_set(TVUViewHandle* view, const char* query, const char* replacement, uint32_t flags);
/* Matches in all scripts, searching first when the results are stale. */
uint32_t tvu_find_result_count(TVUViewHandle* view);
/* Replaces every match in every listed script through its code view; the files changed. */
uint32_t tvu_find_replace_all(TVUViewHandle* view);

#ifdef __cplusplus
}
#endif

#endif /* TVU_FIND_H */
