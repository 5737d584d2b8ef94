/* The new-asset sheet.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_NEW_ASSET_H
#define TVU_NEW_ASSET_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The new-asset sheet (view kind 43). Its queued outcomes for the host, 16
 * bytes: type 1 the asset was created (count files, the first of them in text,
 * which the host opens), 2 the sheet was cancelled (count 0, text empty). The
 * text lasts until the next tvu_new_asset_next_action on the same thread. Every
 * call does nothing and answers 0, false or null for a handle whose view is not
 * the sheet; a null text counts as empty. */
typedef struct TVUNewAssetAction {
  int32_t type;
  int32_t count;
  const char* text;
} TVUNewAssetAction;

/* Opens the sheet for a kind key, optionally followed by ":" and a name
 * ("image", "tilemap:level2"). */
void tvu_new_asset_begin(TVUViewHandle* handle, const char* text);
/* 1 when an action was taken from the queue into out, 0 when it is empty. */
int tvu_new_asset_next_action(TVUViewHandle* handle, TVUNewAssetAction* out);
/* File index of the last successful creation; null past the end. */
const char* tvu_new_asset_file(TVUViewHandle* handle, uint32_t index);
/* Creates the asset as the Create button does; whether the files were made. */
bool tvu_new_asset_create(TVUViewHandle* handle);
/* Sets the name as typing does; true when the name can be used. */
bool tvu_new_asset_set_name(TVUViewHandle* handle, const char* text);

#ifdef __cplusplus
}
#endif

#endif /* TVU_NEW_ASSET_H */
