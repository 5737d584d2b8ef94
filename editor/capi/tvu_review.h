/* The review prompt family: the host keeps the prompt's state text between
 * launches, counts sessions and asks whether the prompt is due. Any thread may
 * call. Texts are NUL-terminated UTF-8. */
#ifndef TVU_REVIEW_H
#define TVU_REVIEW_H

#include <stdbool.h>

#ifdef __cplusplus
extern "C" {
#endif

void tvu_review_set_state(const char* text);
/* The state text, kept per calling thread until that thread calls again. */
const char* tvu_review_state(void);
unsigned tvu_review_generation(void);
void tvu_review_session(const char* version, double now);
bool tvu_review_due(double now, unsigned hold);
void tvu_review_asked(double now);
void tvu_review_reset(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_REVIEW_H */
