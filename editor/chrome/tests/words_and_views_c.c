/* The global, code-view, typing-bar and demo calls from C11, each
 * once with null arguments as a careless host would make them. Answers 0 when
 * every neutral answer holds, else the line of the first that failed. */
#include <string.h>

#include "editor/capi/tvu.h"

#define CHECK(condition) \
  do {                   \
    if (!(condition)) return __LINE__; \
  } while (0)

int tvuWordsAndViewsInC(void) {
  const TVUTypingKey* keys = NULL;
  CHECK(strncmp(tvu_flags(), "tavlo-flags ", 12) == 0);
  CHECK(tvu_test_flag_override(NULL, 1) == 0);
  CHECK(strcmp(tvu_words(NULL), "") == 0);
  CHECK(tvu_locale() != NULL);

  tvu_view_set_text(NULL, NULL, 0);
  tvu_view_replace_text(NULL, NULL, 0);
  CHECK(tvu_view_replace_text_by(NULL, NULL, 0, NULL) == 0);
  CHECK(tvu_view_changed_lines(NULL) == 0);
  tvu_view_clear_changed_lines(NULL);
  CHECK(tvu_view_text(NULL, NULL, 0) == 0);
  CHECK(tvu_view_selected_text(NULL, NULL, 0) == 0);
  tvu_view_paste(NULL, NULL, 0);
  CHECK(tvu_view_edit(NULL, TVU_EDIT_UNDO) == 0);
  CHECK(tvu_view_edit_state(NULL) == 0);
  tvu_view_go_to(NULL, 0, 0);
  tvu_view_set_module_name(NULL, NULL);
  tvu_view_set_sibling(NULL, NULL, NULL, 0);
  tvu_view_set_picker_dock(NULL, 1);
  CHECK(tvu_view_picker_dock(NULL) == NULL);
  CHECK(tvu_view_wake_time(NULL) == 0);
  tvu_set_colour_panel(0);
  CHECK(tvu_view_colour_chosen(NULL, 0, 0, 1) == 0);
  tvu_view_colour_cancelled(NULL, 0);
  /* A wired editor has keys: without a place for them the count is the same. */
  CHECK(tvu_typing_keys(0, NULL) == tvu_typing_keys(0, &keys));
  CHECK(tvu_typing_keys(5, &keys) == 0 && keys == NULL);
  CHECK(tvu_typing_keyboard_key() != NULL); /* the wired typing bar has its keyboard key */
  CHECK(tvu_view_typing_key(NULL, NULL) == 0);
  CHECK(tvu_view_caret_pad(NULL, 0, 0, 0, 0) == 0);
  CHECK(tvu_view_caret_label(NULL, 0, NULL, 0) == 0);

  tvu_chrome_demo(NULL);
  return 0;
}
