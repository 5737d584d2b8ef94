/* The window-root family.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_CHROME_H
#define TVU_CHROME_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"
#include "editor/capi/tvu_game.h"
#include "editor/capi/tvu_layout.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The window-root family: a TVUChrome is the root view of one project window
 * (view kind 192) with its panes, layout, workspaces and host action queue. */
typedef struct TVUChrome TVUChrome;

/* One pane slot, 40 bytes. The rectangle is the pane's content rectangle, where
 * the host draws the pane's view; its bar belongs to the window root's frame. */
typedef struct TVUChromePane {
  uint32_t id;
  uint32_t kind;      /* pane kind */
  int32_t view_kind;  /* -1 for a placeholder */
  uint32_t focused;
  uint32_t visible;   /* placed: not hidden behind a maximized pane */
  uint32_t main;
  float x;
  float y;
  float width;
  float height;
} TVUChromePane;

/* The compact arrangement's open tools tray, 40 bytes. y lies 50 points below
 * the tray's top edge; the title stays valid until the next call. */
typedef struct TVUChromeTray {
  uint32_t shown; /* 1 */
  uint32_t pane;  /* the pane whose tray is open */
  uint32_t tab;   /* the chosen tool */
  uint32_t size;  /* 0 closed, 1 compact, 2 full */
  float x;
  float y;
  float width;
  float height; /* never negative */
  const char* title; /* the chosen tool's localised name */
} TVUChromeTray;

/* One action for the host, 32 bytes; the texts stay valid until the next call
 * that takes an action. */
typedef struct TVUChromeAction {
  uint32_t kind;  /* 1 command, 2 layout changed, 3 workspaces changed, 4 panes changed, 5 pane shows a file,
                     6 minimise, 7 zoom, 8 close window, 9 focus leaves, 10 hint closed, 11 files changed,
                     12 hint action, 13 open URL */
  int32_t pane;
  int32_t value;
  uint32_t _pad0;
  const char* name; /* at most 63 bytes */
  const char* text; /* at most 159 bytes */
} TVUChromeAction;

TVUChrome* tvu_chrome_create(const TVUPlatform* platform);
void tvu_chrome_destroy(TVUChrome* chrome);
void tvu_chrome_set_size(TVUChrome* chrome, float width, float height);
void tvu_chrome_set_dark(TVUChrome* chrome, uint32_t dark);
void tvu_chrome_set_touch(TVUChrome* chrome, uint32_t touch);
void tvu_chrome_set_platform(TVUChrome* chrome, uint32_t platform_kind);
void tvu_chrome_set_window_state(TVUChrome* chrome, uint32_t first, uint32_t second);
void tvu_chrome_set_title(TVUChrome* chrome, const char* title, const char* second);
void tvu_chrome_set_project(TVUChrome* chrome, uint32_t kind, const char* place);
/* 1 "Convert to Folder", 2 "Convert to .tavlo File", others "Save as Folder…" (localised). */
const char* tvu_convert_title(uint32_t kind);
void tvu_chrome_set_updates(TVUChrome* chrome, uint32_t flag);
void tvu_chrome_set_installable(TVUChrome* chrome, uint32_t flag);
void tvu_chrome_set_run_state(TVUChrome* chrome, uint32_t state);
void tvu_chrome_set_first_launch(TVUChrome* chrome, uint32_t flag);
/* Hint cards: 1 first steps, 2 made with a newer Tavlo, 3 after the first change; above 4 ignored. */
void tvu_chrome_show_hint(TVUChrome* chrome, uint32_t hint);
/* The card of a converted project: kind 1 now a .tavlo file, otherwise now a folder; the
   name made and the name it was converted from (null counts as empty). */
void tvu_chrome_show_converted(TVUChrome* chrome, uint32_t kind, const char* name, const char* from);
/* The hint card shown now (4 for a converted project), or 0. */
int tvu_chrome_hint(TVUChrome* chrome);
void tvu_chrome_set_code_changed(TVUChrome* chrome, uint32_t flag);
void tvu_chrome_set_pane_chip(TVUChrome* chrome, uint32_t pane, const char* text);
void tvu_chrome_set_pane_changed(TVUChrome* chrome, uint32_t pane, const char* text);
void tvu_chrome_set_pane_view_kind(TVUChrome* chrome, uint32_t pane_kind, int32_t view_kind);
/* 1 when the layout text decoded and replaced the window's layout. */
int tvu_chrome_set_layout(TVUChrome* chrome, const char* json, uint32_t length);
/* The window's own layout; the host never frees it. */
TVULayout* tvu_chrome_layout(TVUChrome* chrome);
void tvu_chrome_set_workspace(TVUChrome* chrome, uint32_t workspace);
int tvu_chrome_workspace(TVUChrome* chrome);
int tvu_chrome_workspace_changed(TVUChrome* chrome);
/* Truncating copies with a NUL; the full length. */
int tvu_chrome_project_json(TVUChrome* chrome, char* buffer, uint32_t capacity);
int tvu_chrome_restore_project(TVUChrome* chrome, const char* json, uint32_t length);
int tvu_chrome_workspaces_json(TVUChrome* chrome, char* buffer, uint32_t capacity);
int tvu_chrome_restore_workspaces(TVUChrome* chrome, const char* json, uint32_t length);
/* The pane that now shows the file, or 0. */
int tvu_chrome_open_asset(TVUChrome* chrome, const char* name, uint32_t kind);
int tvu_chrome_open_file(TVUChrome* chrome, const char* name);
/* A project file renamed outside the editor: the tabs and editors of `name`
 * show `new_name` from now on; with an empty or null `new_name` the file left
 * the project and its tabs close. 1 when a tab changed. */
int tvu_chrome_follow_file(TVUChrome* chrome, const char* name, const char* new_name);
void tvu_chrome_show_help(TVUChrome* chrome, const char* slug);
/* Shows the guide pane beside the main pane, opened at `step` (from 0); the steps before it count as done. */
void tvu_chrome_show_guide(TVUChrome* chrome, uint32_t step);
/* The assistant's status on the toolbar: state 1 shows the client's name, 2 "working",
 * 3 "stopped by you" (the name cut to 63 bytes); a state above 3, 0 or an empty name clears both. */
void tvu_chrome_set_ai(TVUChrome* chrome, const char* name, uint32_t state);
void tvu_chrome_show_assistant(TVUChrome* chrome);
/* While the host has an undo of its own (an assistant's change), its title: the Undo
 * menu row shows it and may run, and Undo's keys go to the host as the command
 * "edit.undo" instead of the focused pane. Null or empty gives Undo back to the panes. */
void tvu_chrome_set_undo_title(TVUChrome* chrome, const char* title);
/* Bit 0: it may run now; bit 1: it is checked. */
int tvu_chrome_command_state(TVUChrome* chrome, const char* id);
/* Why it may not run; empty when it may (or is refused without words). */
const char* tvu_chrome_command_reason(TVUChrome* chrome, const char* id);
void tvu_chrome_pick_entity(TVUChrome* chrome, uint32_t id, const char* name);
int tvu_chrome_needs_frame(TVUChrome* chrome);
const TVUFrame* tvu_chrome_frame(TVUChrome* chrome, double now);
/* The overlay above the panes, or null while it shows nothing. */
const TVUFrame* tvu_chrome_top_frame(TVUChrome* chrome);
void tvu_chrome_set_game(TVUChrome* chrome, TVUGame* game);
int tvu_chrome_handle_event(TVUChrome* chrome, const TVUEvent* event);
int tvu_chrome_pane_count(TVUChrome* chrome);
int tvu_chrome_pane(TVUChrome* chrome, uint32_t index, TVUChromePane* out);
/* Not owning; valid until the next action 4. */
TVUViewHandle* tvu_chrome_pane_view(TVUChrome* chrome, uint32_t index);
int tvu_chrome_pane_at(TVUChrome* chrome, float x, float y);
/* For dragging the window: 1 on empty toolbar; 0 on a control, below the toolbar, on the iPad and the web. */
int tvu_chrome_hit(TVUChrome* chrome, float x, float y);
int tvu_chrome_perform(TVUChrome* chrome, const char* id);
/* Pushes changed files into the editors first; 0 when the queue is empty. */
int tvu_chrome_next_action(TVUChrome* chrome, TVUChromeAction* out);
/* An item of -1 (UINT32_MAX) closes the window root's own open menu, or its
 * native menu when the serial is that menu's. */
void tvu_chrome_menu_select(TVUChrome* chrome, uint32_t serial, uint32_t item);
void tvu_chrome_field_end(TVUChrome* chrome, uint32_t serial, const char* text, uint32_t how);
uint32_t tvu_chrome_access_build(TVUChrome* chrome);
uint32_t tvu_chrome_access_count(TVUChrome* chrome);
bool tvu_chrome_access_node(TVUChrome* chrome, uint32_t index, TVUAccessNode* out);
uint32_t tvu_chrome_access_find(TVUChrome* chrome, uint32_t id);
bool tvu_chrome_access_do(TVUChrome* chrome, uint32_t id, uint32_t action);
uint32_t tvu_chrome_access_text(TVUChrome* chrome, char* buffer, uint32_t capacity);
/* While the window root's own menu is open, its current row's id. */
uint32_t tvu_chrome_access_focus(TVUChrome* chrome);
/* 1 while the window root's own controls hold keyboard focus. */
int tvu_chrome_access_has_keyboard(TVUChrome* chrome);
/* A direction (+1, -1) moves keyboard focus through the window root's own
 * controls and gives 1; 0, or no further control, gives focus back to the
 * panes and 0. */
int tvu_chrome_access_cycle(TVUChrome* chrome, int direction);

/* The on-screen keyboard covering the window's bottom `height` points. */
void tvu_chrome_set_keyboard(TVUChrome* chrome, uint32_t shown, float height);
/* 1 with the record filled while the compact tray is open; else 0 and zeros. */
int tvu_chrome_tray(TVUChrome* chrome, TVUChromeTray* out);

/* Code views: the find pane's live query and replacement texts; other views
 * take the text as their field's live text. */
void tvu_view_set_find_query(TVUViewHandle* handle, const char* text, uint32_t length);
void tvu_view_set_find_replacement(TVUViewHandle* handle, const char* text, uint32_t length);


/* The host's demo window: a fixed sample state with the sample game in its code panes. */
void tvu_chrome_demo(TVUChrome* chrome);

#ifdef __cplusplus
}
#endif

#endif /* TVU_CHROME_H */
