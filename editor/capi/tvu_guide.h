/* The guide family of the core's C interface: a host may hand a guide pane
 * (view kind 72) a guide text of its own, and keeps the person's progress
 * through the guide per project, reading it after edits and handing it back
 * when the project opens again. Each call does nothing, or returns 0, unless
 * the handle names a guide view. Main thread only. */
#ifndef TVU_GUIDE_H
#define TVU_GUIDE_H

#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Shows the guide JSON of `length` bytes in place of the project's
 * "guide.json"; a text that is no guide changes nothing. A null text goes back
 * to the built-in guide, and the project's "guide.json" is looked for again. */
void tvu_guide_set(TVUViewHandle* view, const char* text, uint32_t length);
/* The byte length of the progress JSON. With a buffer and a capacity above 0
 * it copies as much as fits in capacity - 1 bytes and a NUL. */
uint32_t tvu_guide_progress(TVUViewHandle* view, char* buffer, uint32_t capacity);
/* Restores progress read earlier; progress of another guide, or a text that
 * does not parse, changes nothing. */
void tvu_guide_set_progress(TVUViewHandle* view, const char* text, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif /* TVU_GUIDE_H */
