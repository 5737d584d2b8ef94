/* The new-asset calls from C11 as a host makes them: the record's layout, and a
 * sheet begun, named, created and drained. Each function answers 0 when every
 * check holds, else the line of the first that failed. */
#include <stddef.h>
#include <string.h>

#include "editor/capi/tvu.h"

#define CHECK(condition)               \
  do {                                 \
    if (!(condition)) return __LINE__; \
  } while (0)

_Static_assert(sizeof(TVUNewAssetAction) == 16, "two 32-bit words and a pointer");
_Static_assert(offsetof(TVUNewAssetAction, type) == 0, "type first");
_Static_assert(offsetof(TVUNewAssetAction, count) == 4, "count second");
_Static_assert(offsetof(TVUNewAssetAction, text) == 8, "text last");

/* `sheet` is a new-asset view with a game attached whose project has no
 * "hero.py"; `other` is a view of another kind. */
int tvuNewAssetCallsInC(TVUViewHandle* sheet, TVUViewHandle* other) {
  TVUNewAssetAction action;
  memset(&action, 0xAB, sizeof action);
  CHECK(tvu_new_asset_next_action(NULL, &action) == 0);
  CHECK(tvu_new_asset_next_action(sheet, NULL) == 0);
  CHECK(!tvu_new_asset_create(NULL) && !tvu_new_asset_set_name(other, "x"));
  CHECK(tvu_new_asset_file(other, 0) == NULL);
  tvu_new_asset_begin(other, "image");
  tvu_new_asset_begin(NULL, NULL);

  tvu_new_asset_begin(sheet, NULL);
  CHECK(!tvu_new_asset_set_name(sheet, "a/b"));
  CHECK(tvu_new_asset_set_name(sheet, " hero.py "));
  CHECK(tvu_new_asset_create(sheet));
  CHECK(tvu_new_asset_next_action(sheet, &action) == 1);
  CHECK(action.type == 1 && action.count >= 1 && strcmp(action.text, "hero.py") == 0);
  CHECK(strcmp(tvu_new_asset_file(sheet, 0), "hero.py") == 0);
  CHECK(tvu_new_asset_file(sheet, (uint32_t)action.count) == NULL);
  CHECK(tvu_new_asset_next_action(sheet, &action) == 0);
  return 0;
}
