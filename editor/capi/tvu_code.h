/* Code views and the on-screen typing bar.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_CODE_H
#define TVU_CODE_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Code views (view kind 1): other views and null handles do nothing and answer
 * 0, null or "". Null texts count as empty. */
void tvu_view_set_text(TVUViewHandle* handle, const char* text, uint32_t length);
void tvu_view_replace_text(TVUViewHandle* handle, const char* text, uint32_t length);
/* The text and undo history of `source`, another code view on the same file:
 * either view's Undo then takes back the file's newest edit. The caret stays
 * where the text around it is unchanged. */
void tvu_view_follow_text(TVUViewHandle* handle, TVUViewHandle* source);
/* The number of changed-line marks afterwards. */
uint32_t tvu_view_replace_text_by(TVUViewHandle* handle, const char* text, uint32_t length, const char* label);
uint32_t tvu_view_changed_lines(TVUViewHandle* handle);
void tvu_view_clear_changed_lines(TVUViewHandle* handle);
/* Whole length; copies at most capacity bytes, never splitting a UTF-8
 * character, and writes no terminator. */
uint32_t tvu_view_text(TVUViewHandle* handle, char* buffer, uint32_t capacity);
uint32_t tvu_view_selected_text(TVUViewHandle* handle, char* buffer, uint32_t capacity);
void tvu_view_paste(TVUViewHandle* handle, const char* text, uint32_t length);

/* TVUEditAction numbers. */
enum {
  TVU_EDIT_UNDO = 0,
  TVU_EDIT_REDO = 1,
  TVU_EDIT_DELETE = 2,
  TVU_EDIT_SELECT_ALL = 3,
  TVU_EDIT_FIND = 4,
  TVU_EDIT_COMPLETIONS = 11,
  TVU_EDIT_JUMP_TO_SYMBOL = 12,
  TVU_EDIT_JUMP_TO_DEFINITION = 13,
  TVU_EDIT_PARAMETERS = 14,
  TVU_EDIT_PICKER = 15
};
/* The file panel, then document views, then code views; 1 when taken. */
int tvu_view_edit(TVUViewHandle* handle, uint32_t action);
/* Bits: 0 undo, 1 redo, 2 selection, 3 and 4 editor states, 5 inside a call, 6 picker docked. */
uint32_t tvu_view_edit_state(TVUViewHandle* handle);
void tvu_view_go_to(TVUViewHandle* handle, int64_t line, int64_t column);
/* Null gives "main". */
void tvu_view_set_module_name(TVUViewHandle* handle, const char* name);
/* A null text removes the sibling module. */
void tvu_view_set_sibling(TVUViewHandle* handle, const char* name, const char* text, uint32_t length);
void tvu_view_set_picker_dock(TVUViewHandle* handle, int docked);
/* The docked picker's view (not owned: destroying the handle leaves the picker), or null. */
TVUViewHandle* tvu_view_picker_dock(TVUViewHandle* handle);
double tvu_view_wake_time(TVUViewHandle* handle);
void tvu_set_colour_panel(int present);
int tvu_view_colour_chosen(TVUViewHandle* handle, uint32_t request, uint32_t rgba, int final_choice);
void tvu_view_colour_cancelled(TVUViewHandle* handle, uint32_t request);

/* A key of the on-screen typing bar (64 bytes). Texts are never null. */
typedef struct TVUTypingKey {
  uint32_t type;
  const char* label;
  const char* text;
  const char* second;
  const char* title;
  const char* symbol;
  const struct TVUTypingKey* alternatives;
  uint32_t alternative_count;
} TVUTypingKey;
#ifdef __cplusplus
static_assert(sizeof(void*) != 8 || sizeof(TVUTypingKey) == 64, "TVUTypingKey is 64 bytes");
#else
_Static_assert(sizeof(void*) != 8 || sizeof(TVUTypingKey) == 64, "TVUTypingKey is 64 bytes");
#endif

/* Keys of set 0 or 1: their count, the first through keys (null when none). */
uint32_t tvu_typing_keys(uint32_t set, const TVUTypingKey** keys);
const TVUTypingKey* tvu_typing_keyboard_key(void);
int tvu_view_typing_key(TVUViewHandle* handle, const TVUTypingKey* key);
/* A drag on the typing bar moved the caret by (dx, dy) points. */
int tvu_view_caret_pad(TVUViewHandle* handle, uint32_t phase, float dx, float dy, double time);
/* The caret's spoken position, cut at a character boundary with a NUL; "" and 0 for a bad handle. */
uint32_t tvu_view_caret_label(TVUViewHandle* handle, int flag, char* buffer, uint32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TVU_CODE_H */
