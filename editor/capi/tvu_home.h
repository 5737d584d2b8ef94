/* The home family of the core's C interface: the records the host fills the
 * home screen's lists with, and the settings of a project made from a starter.
 * Texts are NUL-terminated UTF-8, owned by the caller for the call. Main
 * thread only. */
#ifndef TVU_HOME_H
#define TVU_HOME_H

#include <stdint.h>

#include "editor/capi/tvu_view.h"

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

/* An action the home view asks the host to perform (24 bytes). Kinds: 1 open a
 * project, 2 create or open arriving (value 0 setup sheet, 1 game, 2 snippet or
 * starter; text the new-project request), 3 the open panel, 4 locate, 5 rename
 * (text the new title), 6 duplicate, 7 delete, 8 remove from recents, 10 save
 * (value 4 as a folder; text the save name), 11 discard, 12 close the save-only
 * pane, 13 download all, 14 convert, 15 show in the file browser, 16 open a link
 * (name the URL). name is an item id unless said otherwise. The texts stay valid
 * until the next tvu_home_next_action on the same view. */
typedef struct TVUHomeAction {
  uint32_t kind;
  uint32_t value;
  const char* name;
  const char* text;
} TVUHomeAction;
#ifdef __cplusplus
static_assert(sizeof(void*) != 8 || sizeof(TVUHomeAction) == 24, "TVUHomeAction is 24 bytes");
#else
_Static_assert(sizeof(void*) != 8 || sizeof(TVUHomeAction) == 24, "TVUHomeAction is 24 bytes");
#endif

/* The home view's calls (view kinds 50 and 51). Each does nothing, or answers 0
 * or false, unless the handle holds a home view. */
void tvu_home_clear(TVUViewHandle* view, uint32_t section);
void tvu_home_add(TVUViewHandle* view, uint32_t section, const TVUHomeItem* item);
/* The starters file (a JSON array); the number read, 0 when it is not one (the old starters stay). */
uint32_t tvu_home_set_starters(TVUViewHandle* view, const char* text, uint64_t length);
void tvu_home_set_cover(TVUViewHandle* view, uint32_t section, const char* id, const uint8_t* png, uint64_t length);
void tvu_home_set_app_icon(TVUViewHandle* view, const uint8_t* png, uint64_t length);
uint8_t tvu_home_has_cover(TVUViewHandle* view, uint32_t section, const char* id);
void tvu_home_set_storage_line(TVUViewHandle* view, uint8_t on);
/* kind 1: a folder became a .tavlo file too; otherwise a .tavlo file became a folder too. */
void tvu_home_show_converted(TVUViewHandle* view, uint32_t kind, const char* path, const char* made, const char* from);
void tvu_home_show_whats_new(TVUViewHandle* view);
uint8_t tvu_home_whats_new_shown(TVUViewHandle* view);
void tvu_home_set_platform(TVUViewHandle* view, uint32_t platform);
void tvu_home_set_query(TVUViewHandle* view, const char* text);
void tvu_home_new_project(TVUViewHandle* view);
/* 0 the home page, 1 new project, 2 browser, 3 can't open, 4 replace, 5 save. */
uint32_t tvu_home_sheet(TVUViewHandle* view);
void tvu_home_close_sheet(TVUViewHandle* view);
void tvu_home_arrive(TVUViewHandle* view, uint32_t value, const char* name, const char* opening);
void tvu_save_begin(TVUViewHandle* view, const char* name, const char* place);
void tvu_save_set_folder_choice(TVUViewHandle* view, uint8_t offered, uint8_t as_folder);
/* True when an action was handed out; action is left untouched otherwise. */
uint8_t tvu_home_next_action(TVUViewHandle* view, TVUHomeAction* action);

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
