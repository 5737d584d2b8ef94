/* The files and import families: undoable operations on a game's project files.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_FILES_H
#define TVU_FILES_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_game.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The files family: undoable operations on the project's file list of a game.
 * Names are project file names; a null game or name does nothing and answers 0,
 * null or the empty text. */
/* Why the file may not take the new base name; empty when it may or when it is no project file. */
const char* tvu_files_rename_refusal(TVUGame* game, const char* name, const char* new_name);
int tvu_files_rename(TVUGame* game, const char* name, const char* new_name);
/* The copy's name is printed into the buffer (empty on failure); its length. */
int tvu_files_duplicate(TVUGame* game, const char* name, char* buffer, uint32_t capacity);
int tvu_files_delete(TVUGame* game, const char* name);
int tvu_files_undo(TVUGame* game);
int tvu_files_redo(TVUGame* game);
/* Bit 0: a file operation can be undone; bit 1: one can be redone. */
int tvu_files_edit_state(TVUGame* game);
int tvu_files_deleted_count(TVUGame* game);
const char* tvu_files_deleted_name(TVUGame* game, int index);
/* An empty entry gives a non-null pointer and length 0; out of range null and 0. */
const uint8_t* tvu_files_deleted_bytes(TVUGame* game, int index, uint32_t* length);
void tvu_files_deleted_clear(TVUGame* game);

/* The import family: a batch over a game's project files; every accepted file is
 * in the project at once, and ending the batch makes them one undo step. */
typedef struct TVUImport TVUImport;

TVUImport* tvu_import_begin(TVUGame* game);
/* 1 added, 2 the host decodes the picture and calls tvu_import_pixels, 3 refused
 * (also for a null or ended batch). Null bytes with a length of 1: unreadable. */
int tvu_import_file(TVUImport* batch, const char* name, const uint8_t* bytes, uint32_t length);
/* 8-bit RGBA rows from the top; 0 for a null or ended batch. */
int tvu_import_pixels(TVUImport* batch, const char* name, const uint8_t* rgba, int width, int height);
/* The number of files added. */
int tvu_import_end(TVUImport* batch);
const char* tvu_import_added(TVUImport* batch, int index);
/* Kept in the batch until the next report or its end. */
const char* tvu_import_report(TVUImport* batch);
const char* tvu_import_title(void);
/* Ends the batch when it has not ended, then frees it. */
void tvu_import_free(TVUImport* batch);
/* The extensions the host's open panel offers for import. */
const char* tvu_import_types(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_FILES_H */
