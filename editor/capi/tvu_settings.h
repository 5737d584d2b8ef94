/* The project settings view.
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

#ifdef __cplusplus
}
#endif

#endif /* TVU_SETTINGS_H */
