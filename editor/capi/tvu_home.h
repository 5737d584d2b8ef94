/* The home family of the core's C interface: the records the host fills the
 * home screen's lists with, and the settings of a project made from a starter.
 * Texts are NUL-terminated UTF-8, owned by the caller for the call. Main
 * thread only. */
#ifndef TVU_HOME_H
#define TVU_HOME_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* The home screen's lists; any other number is ignored. */
typedef enum TVUHomeSection {
  TVU_HOME_PROJECTS = 0,
  TVU_HOME_GAMES = 1,
  TVU_HOME_SNIPPETS = 2,
  TVU_HOME_STARTERS = 3
} TVUHomeSection;

/* One item of a list (40 bytes): id is required; a null title reads the id,
 * null caption and group read empty. group names a snippet's category. Flag
 * bits of a project: 1 own, 2 in recents, 4 missing, 8 unsaved, 16 no
 * conversion or file browser entry, 32 replaced by the next opened project,
 * 128 a folder project, 256 a folder project this platform cannot open. */
typedef struct TVUHomeItem {
  const char* id;
  const char* title;
  const char* caption;
  const char* group;
  uint32_t flags;
} TVUHomeItem;
#ifdef __cplusplus
static_assert(sizeof(void*) != 8 || sizeof(TVUHomeItem) == 40, "TVUHomeItem is 40 bytes");
#else
_Static_assert(sizeof(void*) != 8 || sizeof(TVUHomeItem) == 40, "TVUHomeItem is 40 bytes");
#endif

/* A new project's "settings.tavloproj" from its starter's (settings, length;
 * may be null), the new-project request, the project id and its creation time
 * (ISO 8601 UTC); null texts read empty. Copies what fits and a NUL when buffer
 * is not null and capacity is not 0; returns the full length. */
uint32_t tvu_project_settings(const char* settings, uint32_t length, const char* request, const char* project_id,
                              const char* created_at, char* buffer, uint32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TVU_HOME_H */
