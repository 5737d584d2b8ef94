/* Global calls: flags, locale and words.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_GLOBAL_H
#define TVU_GLOBAL_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Global calls. Texts returned are static, from the localisation table (valid
 * until the locale changes) or, for tvu_words, kept for the life of the process. */
const char* tvu_flags(void);
/* Test hook: "account" forwards to the account feature's override (0 in this
 * build); any other name, and null, answers 0. */
int tvu_test_flag_override(const char* name, int value);
/* The system's preferred-language tags; answers the chosen locale's code. */
const char* tvu_set_locale(const char* tags);
const char* tvu_locale(void);
/* The localised form of an English text; any thread; null gives "". */
const char* tvu_words(const char* text);

#ifdef __cplusplus
}
#endif

#endif /* TVU_GLOBAL_H */
