/* The window-root, layout, command, menu, view, files, import and global calls
 * from C11 that the other C units leave out, each once with null or zero
 * arguments as a careless host would make them. Answers 0 when every neutral
 * answer holds (0, -1 for finding, a null pointer, the empty text), else the
 * line of the first that failed. */
#include <stddef.h>
#include <string.h>

#include "editor/capi/tvu.h"

/* The do and while wrapper makes the macro a single statement that takes a semicolon. It returns
   from the function around it, so it fits only in functions that return int, and __LINE__ gives
   the line where the macro is used. */
#define CHECK(condition)               \
  do {                                 \
    if (!(condition)) return __LINE__; \
  } while (0)

/* A null pointer does not count as empty. Calls checked with this must return a readable,
   terminated text, while those compared with NULL must return no pointer at all. */
static int empty(const char* text) { return text != NULL && text[0] == '\0'; }

/* The checks run in order and stop at the first failure, so a returned line says nothing about the
   calls after it. The function has external linkage and takes no arguments, so a test in another
   unit can call it and compare the result with 0. */
int tvuChromeCallsInC(void) {
  TVUChrome* chrome = NULL;
  TVUViewHandle* view = NULL;
  TVULayout* layout = NULL;

  /* The makers answer a real handle even without a platform; freeing null does nothing. */
  chrome = tvu_chrome_create(NULL);
  CHECK(chrome != NULL);
  tvu_chrome_destroy(chrome);
  tvu_chrome_destroy(NULL);
  view = tvu_view_create(0xFFFFFFFFu, NULL);
  /* An unknown view kind gives a null handle, so the destroy call below also covers freeing a null
     view. */
  CHECK(view == NULL);
  tvu_view_destroy(view);
  layout = tvu_layout_preset(0, 0);
  CHECK(layout != NULL);
  tvu_layout_destroy(layout);
  tvu_layout_destroy(NULL);

  /* Tables without a handle keep their rows; a null name finds nothing. */
  CHECK(tvu_command_count() > 0);
  /* The find calls that return a signed number report a miss as -1, so a caller must test for a
     negative answer and not for zero. */
  CHECK(tvu_command_find(NULL) == -1);
  CHECK(tvu_command_for_chord(4, 0, 0, 0, 0) == -1);
  CHECK(tvu_menu_count(0) > 0);
  CHECK(tvu_menu_find(0, NULL) == -1);
  /* Only a negative answer fails here. Zero and positive answers both pass. */
  CHECK(tvu_menu_check(0, NULL, 0, NULL, 0) >= 0);
  CHECK(!empty(tvu_convert_title(0)));
  /* These two texts only have to exist. An empty one would pass, unlike the conversion title
     above. */
  CHECK(tvu_import_title() != NULL);
  CHECK(tvu_import_types() != NULL);
  CHECK(tvu_chrome_pane_at(NULL, 0.0f, 0.0f) == -1);
  /* The calls in this group take no handle, so what they set does not belong to a window that
     could be destroyed to undo it. */
  tvu_set_system_colors(NULL);
  tvu_set_accent(0, 0); /* the built-in accent */
  /* A null locale falls back to English. strcmp reads the answer, so the call must return a
     terminated text even for null. */
  CHECK(strcmp(tvu_set_locale(NULL), "en") == 0);
  tvu_text_metrics_changed();

  CHECK(tvu_chrome_access_build(NULL) == 0);
  CHECK(tvu_chrome_access_count(NULL) == 0);
  CHECK(tvu_chrome_access_cycle(NULL, 0) == 0);
  CHECK(tvu_chrome_access_do(NULL, 0, 0) == 0);
  /* This find call returns an unsigned index, so a miss is 0xFFFFFFFF here rather than the -1 used
     by the command and menu tables. */
  CHECK(tvu_chrome_access_find(NULL, 0) == 0xFFFFFFFFu);
  CHECK(tvu_chrome_access_focus(NULL) == 0);
  CHECK(tvu_chrome_access_has_keyboard(NULL) == 0);
  CHECK(tvu_chrome_access_node(NULL, 0, NULL) == 0);
  CHECK(tvu_chrome_access_text(NULL, NULL, 0) == 0);
  /* The reason is an empty text rather than null, so a host can show or compare it without a null
     test. */
  CHECK(empty(tvu_chrome_command_reason(NULL, NULL)));
  CHECK(tvu_chrome_command_state(NULL, NULL) == 0);
  /* Calls that return nothing have no answer to check. They pass by coming back at all, since a
     crash would end the program before any line number is returned. */
  tvu_chrome_field_end(NULL, 0, NULL, 0);
  CHECK(tvu_chrome_frame(NULL, 0.0) == NULL);
  CHECK(tvu_chrome_handle_event(NULL, NULL) == 0);
  CHECK(tvu_chrome_hint(NULL) == 0);
  CHECK(tvu_chrome_hit(NULL, 0.0f, 0.0f) == 0);
  CHECK(tvu_chrome_layout(NULL) == NULL);
  tvu_chrome_menu_select(NULL, 0, 0);
  CHECK(tvu_chrome_needs_frame(NULL) == 0);
  CHECK(tvu_chrome_next_action(NULL, NULL) == 0);
  CHECK(tvu_chrome_open_asset(NULL, NULL, 0) == 0);
  CHECK(tvu_chrome_open_file(NULL, NULL) == 0);
  CHECK(tvu_chrome_pane(NULL, 0, NULL) == 0);
  CHECK(tvu_chrome_pane_count(NULL) == 0);
  CHECK(tvu_chrome_pane_view(NULL, 0) == NULL);
  CHECK(tvu_chrome_perform(NULL, NULL) == 0);
  tvu_chrome_pick_entity(NULL, 0, NULL);
  CHECK(tvu_chrome_project_json(NULL, NULL, 0) == 0);
  /* Zero from the restore calls means that nothing was restored, which is the right answer for a
     null text of length 0 as well as for a null window. */
  CHECK(tvu_chrome_restore_project(NULL, NULL, 0) == 0);
  CHECK(tvu_chrome_restore_workspaces(NULL, NULL, 0) == 0);
  tvu_chrome_set_ai(NULL, NULL, 0);
  tvu_chrome_set_code_changed(NULL, 0);
  tvu_chrome_set_dark(NULL, 0);
  tvu_chrome_set_first_launch(NULL, 0);
  tvu_chrome_set_game(NULL, NULL);
  tvu_chrome_set_installable(NULL, 0);
  tvu_chrome_set_keyboard(NULL, 0, 0.0f);
  CHECK(tvu_chrome_set_layout(NULL, NULL, 0) == 0);
  tvu_chrome_set_pane_changed(NULL, 0, NULL);
  tvu_chrome_set_pane_chip(NULL, 0, NULL);
  tvu_chrome_set_pane_view_kind(NULL, 0, 0);
  tvu_chrome_set_platform(NULL, 0);
  tvu_chrome_set_project(NULL, 0, NULL);
  tvu_chrome_set_run_state(NULL, 0);
  tvu_chrome_set_size(NULL, 0.0f, 0.0f);
  tvu_chrome_set_title(NULL, NULL, NULL);
  tvu_chrome_set_touch(NULL, 0);
  tvu_chrome_set_undo_title(NULL, NULL);
  tvu_chrome_set_updates(NULL, 0);
  tvu_chrome_set_window_state(NULL, 0, 0);
  tvu_chrome_set_workspace(NULL, 0);
  tvu_chrome_show_assistant(NULL);
  tvu_chrome_show_converted(NULL, 0, NULL, NULL);
  tvu_chrome_show_help(NULL, NULL);
  tvu_chrome_show_guide(NULL, 0);
  tvu_chrome_show_hint(NULL, 0);
  CHECK(tvu_chrome_top_frame(NULL) == NULL);
  CHECK(tvu_chrome_tray(NULL, NULL) == 0);
  CHECK(tvu_chrome_workspace(NULL) == 0);
  CHECK(tvu_chrome_workspace_changed(NULL) == 0);
  CHECK(tvu_chrome_workspaces_json(NULL, NULL, 0) == 0);
  /* There is no handle in this call, so the null argument under test is the record to be filled. */
  CHECK(tvu_command_info(0, 0, NULL) == 0);
  CHECK(tvu_command_keys_text(NULL, 0, NULL, 0) == 0);
  CHECK(tvu_files_delete(NULL, NULL) == 0);
  /* Missing bytes and names of deleted files come back as null pointers, while the rename refusal
     further down is an empty text. A caller has to treat the two differently. */
  CHECK(tvu_files_deleted_bytes(NULL, 0, NULL) == NULL);
  tvu_files_deleted_clear(NULL);
  CHECK(tvu_files_deleted_count(NULL) == 0);
  CHECK(tvu_files_deleted_name(NULL, 0) == NULL);
  CHECK(tvu_files_duplicate(NULL, NULL, NULL, 0) == 0);
  CHECK(tvu_files_edit_state(NULL) == 0);
  CHECK(tvu_files_redo(NULL) == 0);
  CHECK(tvu_files_rename(NULL, NULL, NULL) == 0);
  CHECK(empty(tvu_files_rename_refusal(NULL, NULL, NULL)));
  CHECK(tvu_files_undo(NULL) == 0);
  tvu_game_capture_done(NULL, 0, NULL, 0, 0, 0);
  CHECK(tvu_game_set_cover(NULL, NULL, 0) == 0);
  CHECK(tvu_import_added(NULL, 0) == NULL);
  CHECK(tvu_import_begin(NULL) == NULL);
  CHECK(tvu_import_end(NULL) == 0);
  /* This is the exception among the calls that answer with a number: a refused import is 3, so
     testing the result for zero would not detect it. */
  CHECK(tvu_import_file(NULL, NULL, NULL, 0) == 3); /* refused */
  tvu_import_free(NULL);
  CHECK(tvu_import_pixels(NULL, NULL, NULL, 0, 0) == 0);
  CHECK(empty(tvu_import_report(NULL)));
  CHECK(tvu_layout_close(NULL, 0) == 0);
  CHECK(tvu_layout_decode(NULL, NULL, 0) == 0);
  CHECK(tvu_layout_dock(NULL, 0, 0, 0) == 0);
  CHECK(tvu_layout_encode(NULL, NULL, 0) == 0);
  CHECK(tvu_layout_pane(NULL, 0, NULL) == 0);
  CHECK(tvu_layout_pane_count(NULL) == 0);
  /* A missing tab name is an empty text, whereas a missing deleted file name above is null. */
  CHECK(empty(tvu_layout_pane_tab(NULL, 0, 0)));
  CHECK(tvu_layout_set_focused(NULL, 0) == 0);
  CHECK(tvu_layout_set_kind(NULL, 0, 0) == 0);
  CHECK(tvu_layout_set_maximized(NULL, 0) == 0);
  CHECK(tvu_layout_set_share(NULL, 0, 0, 0.0) == 0);
  CHECK(tvu_layout_split(NULL, 0, 0, 0) == 0);
  /* As with the command record, the layout calls above need a handle but this one does not, and
     the null is the place for the result. */
  CHECK(tvu_menu_entry(0, 0, NULL) == 0);
  tvu_text_metrics_changed();
  CHECK(tvu_view_access_build(NULL) == 0);
  CHECK(tvu_view_access_count(NULL) == 0);
  CHECK(tvu_view_access_do(NULL, 0, 0) == 0);
  CHECK(tvu_view_access_find(NULL, 0) == 0xFFFFFFFFu);
  CHECK(tvu_view_access_focus(NULL) == 0);
  CHECK(tvu_view_access_generation(NULL) == 0);
  CHECK(tvu_view_access_node(NULL, 0, NULL) == 0);
  CHECK(tvu_view_access_text(NULL, NULL, 0) == 0);
  CHECK(tvu_view_document_generation(NULL) == 0);
  tvu_view_field_end(NULL, 0, NULL, 0);
  CHECK(tvu_view_frame(NULL, 0.0) == NULL);
  CHECK(tvu_view_handle_event(NULL, NULL) == 0);
  tvu_view_insert_text(NULL, NULL, 0);
  CHECK(tvu_view_instance(NULL) == 0);
  tvu_view_menu_select(NULL, 0, 0);
  CHECK(tvu_view_needs_frame(NULL) == 0);
  CHECK(tvu_view_pixels(NULL, 0) == NULL);
  CHECK(tvu_view_project_settings(NULL, NULL, 0) == 0);
  tvu_view_set_dark(NULL, 0);
  tvu_view_set_find_query(NULL, NULL, 0);
  tvu_view_set_find_replacement(NULL, NULL, 0);
  tvu_view_set_focused(NULL, 0);
  tvu_view_set_game(NULL, NULL);
  tvu_view_set_marked_text(NULL, NULL, 0, 0, 0);
  tvu_view_set_platform(NULL, 0);
  tvu_view_set_project_name(NULL, NULL);
  tvu_view_set_project_scripts(NULL, NULL);
  CHECK(tvu_view_set_project_settings(NULL, NULL, 0) == 0);
  tvu_view_set_selection(NULL, 0, 0);
  tvu_view_set_sheet_window(NULL, 0);
  tvu_view_set_size(NULL, 0.0f, 0.0f);
  tvu_view_set_touch(NULL, 0);
  CHECK(tvu_view_settings_action(NULL) == 0);
  /* Comparing floats exactly is fine here, because the neutral answer is a plain zero and not a
     computed height. */
  CHECK(tvu_view_sheet_height(NULL) == 0.0f);
  tvu_view_show_mechanic(NULL, NULL);
  CHECK(tvu_view_text_in_range(NULL, 0, 0, NULL, 0) == 0);
  {
    /* A record of zeros rather than a null pointer. */
    static const TVUTextInput none;
    /* The record named none has static storage, so C sets it to zero without an initialiser,
       padding included. That matters because memcmp compares the padding bytes too. The null test
       comes first in the condition, so memcmp never reads through a null pointer. */
    const TVUTextInput* input = tvu_view_text_input(NULL);
    CHECK(input != NULL && memcmp(input, &none, sizeof none) == 0);
  }
  tvu_view_unmark_text(NULL);
  /* No source line is numbered 0, so this answer cannot be confused with a failed check. */
  return 0;
}
