/* Pane kinds and the layout family.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_LAYOUT_H
#define TVU_LAYOUT_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Pane kinds 0 to 16 (Files, Find, Code, Help, Guide, Sprite, Tilemap, Font,
 * SFX, Sound Bank, Audio, Preview, Console, Timeline, Outliner, Inspector,
 * Assistant). Texts are static or localisation-table texts, valid until the
 * locale changes; a kind above 16 gives "" and group 0. */
const char* tvu_pane_kind_name(uint32_t kind);
const char* tvu_pane_kind_key(uint32_t kind);
uint32_t tvu_pane_kind_group(uint32_t kind);
/* -1 for null or a key that is no kind's exactly. */
int tvu_pane_kind_by_key(const char* key);

/* One pane of a layout, 32 bytes. */
typedef struct TVULayoutPane {
  uint32_t id;
  uint32_t kind;
  uint32_t main;      /* the pane in which files open */
  uint32_t focused;
  uint32_t maximized;
  uint32_t tab_count;
  uint32_t shown_tab; /* the chosen tab when it fits the kind, else tab_count: the pane's own view */
  uint32_t locked;    /* the pane holds a lock text */
} TVULayoutPane;

/* The layout family: a TVULayout is a split tree of panes as a value, made by
 * tvu_layout_preset and freed by tvu_layout_destroy. Pane ids are the layout's,
 * indexes count panes left to right, depth first. A null layout does nothing
 * and answers 0 or "". Main thread only. */
typedef struct TVULayout TVULayout;

/* Workspace 0 code, 1 pixel art, 2 sound, 3 debug; size class 0 desktop, 1
 * tablet landscape, 2 tablet portrait; others count as 0. */
TVULayout* tvu_layout_preset(uint32_t workspace, uint32_t size_class);
void tvu_layout_destroy(TVULayout* layout);
/* All or nothing: 0 leaves the layout as it was. */
int tvu_layout_decode(TVULayout* layout, const char* json, uint32_t length);
/* The JSON text's full length; a buffer gets as much as fits and a NUL. */
uint32_t tvu_layout_encode(TVULayout* layout, char* buffer, uint32_t capacity);
int tvu_layout_pane_count(TVULayout* layout);
int tvu_layout_pane(TVULayout* layout, uint32_t index, TVULayoutPane* out);
const char* tvu_layout_pane_tab(TVULayout* layout, uint32_t pane_index, uint32_t tab_index);
/* Direction 0 side by side, 1 stacked; the new pane's id, or 0. */
uint32_t tvu_layout_split(TVULayout* layout, uint32_t pane_id, uint32_t direction, uint32_t kind);
int tvu_layout_close(TVULayout* layout, uint32_t pane_id);
/* Side 0 left, 1 right, 2 top, 3 bottom of the target (target 0: of the whole
 * layout), 4 swaps the two panes. */
int tvu_layout_dock(TVULayout* layout, uint32_t pane_id, uint32_t target_id, uint32_t side);
int tvu_layout_set_kind(TVULayout* layout, uint32_t pane_id, uint32_t kind);
/* Pane id 0 ends maximizing. */
int tvu_layout_set_maximized(TVULayout* layout, uint32_t pane_id);
int tvu_layout_set_focused(TVULayout* layout, uint32_t pane_id);
/* The share of the nearest split of that direction above the pane that goes to the pane's side. */
int tvu_layout_set_share(TVULayout* layout, uint32_t pane_id, uint32_t direction, double share);

#ifdef __cplusplus
}
#endif

#endif /* TVU_LAYOUT_H */
