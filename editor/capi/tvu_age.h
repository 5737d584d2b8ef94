/* The age gate family: the person's answer, the platform's age signal and the
 * country, kept as one state text the host stores under "tavlo.age". The host
 * acts only when tvu_age_wanted is not 0. Any thread may call. */
#ifndef TVU_AGE_H
#define TVU_AGE_H

#ifdef __cplusplus
extern "C" {
#endif

int tvu_age_wanted(void);
void tvu_age_set_state(const char* text);
/* Kept per calling thread until that thread calls the same function again. */
const char* tvu_age_state(void);
unsigned tvu_age_generation(void);
void tvu_age_set_country(const char* code);
void tvu_age_set_language_region(const char* tag);
/* Kept per calling thread until that thread calls the same function again. */
const char* tvu_age_country(void);
int tvu_age_threshold(void);
/* kind 1: the platform's declared age range; -1 for an unknown bound. */
void tvu_age_set_signal(int kind, int lower, int upper);
int tvu_age_signal_wanted(void);
int tvu_age_box(int over);
int tvu_age_younger(void);
void tvu_age_reset(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_AGE_H */
