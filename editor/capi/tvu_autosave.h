/* The autosave timer and the atomic file write.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_AUTOSAVE_H
#define TVU_AUTOSAVE_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The autosave timer: times are seconds on the host's monotonic clock. A null
 * timer does nothing and answers 0, except tvu_autosave_save_command. */
typedef struct TVUAutosave TVUAutosave;

TVUAutosave* tvu_autosave_create(void);
void tvu_autosave_destroy(TVUAutosave* timer);
void tvu_autosave_changed(TVUAutosave* timer, double now);
void tvu_autosave_set_busy(TVUAutosave* timer, int busy);
bool tvu_autosave_due(TVUAutosave* timer, double now);
double tvu_autosave_wake_time(TVUAutosave* timer, double now);
bool tvu_autosave_pending(TVUAutosave* timer);
uint32_t tvu_autosave_begin(TVUAutosave* timer);
void tvu_autosave_written(TVUAutosave* timer, uint32_t generation);
void tvu_autosave_failed(TVUAutosave* timer, uint32_t generation, double now);
/* The Save command: 1 without a place to save to (also for a null timer), else 2
 * when edits are pending, else 0. */
int tvu_autosave_save_command(TVUAutosave* timer, int has_location);
/* Writes the whole file through "path.saving"; false leaves the target as it was. */
bool tvu_write_file_atomic(const char* path, const uint8_t* data, uint32_t length);

#ifdef __cplusplus
}
#endif

#endif /* TVU_AUTOSAVE_H */
