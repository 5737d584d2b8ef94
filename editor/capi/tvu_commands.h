/* The command and menu families.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_COMMANDS_H
#define TVU_COMMANDS_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Platforms of the command and menu families (TVUPlatformKind). */
enum { TVU_PLATFORM_MAC = 0, TVU_PLATFORM_WINDOWS = 1, TVU_PLATFORM_IPAD = 2, TVU_PLATFORM_WEB = 3 };

/* One command on one platform, 64 bytes; texts are static or localisation-table texts. */
typedef struct TVUCommandInfo {
  const char* name; /* the command id, "file.save" */
  uint32_t handler; /* 0 the window root performs it, 1 the host, 2 the focused pane first */
  uint32_t scope;   /* bit 0: keys work while a code pane has focus; bit 1: while another pane has */
  const char* title;
  const char* note;       /* "" when none */
  uint32_t availability;  /* 1 here, 2 here when its condition holds, 0 or 3 not here */
  uint32_t _pad0;
  const char* label;      /* the title on this platform */
  const char* keys;       /* key text, "" when none */
  const char* placement;  /* places joined by "; ", "" when none */
} TVUCommandInfo;

/* The command family: the command table, no handle. */
int tvu_command_count(void);
/* 0, and the record untouched, for a null record, a platform above 3 or a bad index. */
int tvu_command_info(uint32_t index, uint32_t platform, TVUCommandInfo* out);
int tvu_command_find(const char* name);
/* The display form of a key text ("⇧⌘R", "Ctrl+Shift+R"); full length, truncating copy with a NUL. */
uint32_t tvu_command_keys_text(const char* keys, uint32_t platform, char* buffer, uint32_t capacity);
/* The command a key-down with these modifiers (TVU_MOD_*), key (TVU_KEY_*) and
 * character invokes under a scope (1 a code pane has focus, 2 another); -1 when none. */
int tvu_command_for_chord(uint32_t platform, uint32_t scope, uint32_t modifiers, uint32_t key, uint32_t character);

/* Menu row kinds. */
enum {
  TVU_MENU_ROW_TOP = 0,
  TVU_MENU_ROW_ITEM = 1,
  TVU_MENU_ROW_SUBMENU = 2,
  TVU_MENU_ROW_SUBMENU_END = 3,
  TVU_MENU_ROW_SEPARATOR = 4,
  TVU_MENU_ROW_RECENT = 5 /* the recent-projects submenu, which the host fills */
};

/* One resolved row of a platform's menu bar, 48 bytes; texts never null. */
typedef struct TVUMenuEntry {
  uint32_t kind;  /* TVU_MENU_ROW_* */
  uint32_t depth; /* 0 for top menus and their rows, 1 inside a submenu */
  uint32_t shown; /* hidden rows are left out of the built menu */
  uint32_t letter;
  int32_t command; /* -1 when the row names no command */
  uint32_t _pad0;
  const char* id; /* an item's command id */
  const char* title;
  const char* keys;
} TVUMenuEntry;

/* One row of the menu bar as the host built it, 24 bytes: one per shown row,
 * none for submenu ends or the recent-projects submenu. */
typedef struct TVUMenuBuilt {
  uint32_t kind;
  uint32_t depth;
  const char* id;    /* an item's command id, or null */
  const char* title; /* the shown title, or null */
} TVUMenuBuilt;

/* The menu family: each platform's menu bar, no handle. */
int tvu_menu_count(uint32_t platform);
int tvu_menu_entry(uint32_t platform, uint32_t row, TVUMenuEntry* out);
/* The first row whose item names the command; -1 when none. */
int tvu_menu_find(uint32_t platform, const char* id);
/* Compares a built menu bar with the expected one; the number of differences,
 * with one line each copied into the buffer (truncating copy with a NUL). */
int tvu_menu_check(uint32_t platform, const TVUMenuBuilt* rows, uint32_t count, char* buffer, uint32_t capacity);

#ifdef __cplusplus
}
#endif

#endif /* TVU_COMMANDS_H */
