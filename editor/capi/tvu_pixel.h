/* The pixel editors' calls (sprite, tilemap and font views) and the pixel clipboard.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_PIXEL_H
#define TVU_PIXEL_H

#include <stdbool.h>
#include <stdint.h>

#include "editor/capi/tvu_view.h"

#ifdef __cplusplus
extern "C" {
#endif

/* Pixel views (sprite 7, tilemap 8, font 9). Functions that fill a caller's
 * buffer return the whole length and copy only when dst is not null and the
 * length is between 1 and capacity; texts are copied without a NUL. */
/* Kinds 7, 8, 9: the file name the pane bar shows (null: none). */
void tvu_view_set_asset_name(TVUViewHandle* handle, const char* name);
/* Kind 7: the file the view shows; returns whether the PNG decoded. A null png
 * is a picture not made yet, drawn from blank; bytes that do not decode (an
 * empty file too: a non-null png of length 0) show read-only with the reason. */
bool tvu_view_set_image(TVUViewHandle* handle, const uint8_t* png, uint64_t png_length, const char* meta,
                        uint64_t meta_length);
/* Kind 7: the file changed outside the editor, as one undoable step; false changes nothing. */
bool tvu_view_replace_image(TVUViewHandle* handle, const uint8_t* png, uint64_t png_length, const char* meta,
                            uint64_t meta_length);
uint32_t tvu_view_image_png(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity);
uint32_t tvu_view_image_meta(TVUViewHandle* handle, char* dst, uint32_t capacity);
/* Any kind: moves whenever the view's document should be saved; 0 for views without one. */
uint32_t tvu_view_document_generation(TVUViewHandle* handle);
/* Any kind: a gesture is under way; the host waits before saving. */
bool tvu_view_pixel_busy(TVUViewHandle* handle);
/* The numbered pixel commands of the host's menus; the numbers are fixed. */
typedef enum TVUPixelCommand {
  TVU_PIXEL_UNDO = 0,
  TVU_PIXEL_REDO = 1,
  TVU_PIXEL_SELECT_ALL = 2,
  TVU_PIXEL_DESELECT = 3,
  TVU_PIXEL_INVERT_SELECTION = 4,
  TVU_PIXEL_CLEAR_SELECTION = 5,
  TVU_PIXEL_FILL_SELECTION = 6,
  TVU_PIXEL_COPY = 7,
  TVU_PIXEL_CUT = 8,
  TVU_PIXEL_PASTE = 9,
  TVU_PIXEL_FLIP_HORIZONTAL = 10,
  TVU_PIXEL_FLIP_VERTICAL = 11,
  TVU_PIXEL_ROTATE_CLOCKWISE = 12,
  TVU_PIXEL_ROTATE_ANTICLOCKWISE = 13,
  TVU_PIXEL_ROTATE_HALF = 14,
  TVU_PIXEL_CROP_TO_SELECTION = 15,
  TVU_PIXEL_TRIM_TO_CONTENT = 16,
  TVU_PIXEL_COMMIT_FLOATING = 17,
  TVU_PIXEL_CANCEL_FLOATING = 18,
  TVU_PIXEL_ZOOM_IN = 19,
  TVU_PIXEL_ZOOM_OUT = 20,
  TVU_PIXEL_FIT = 21,
  TVU_PIXEL_RESIZE = 22,
  TVU_PIXEL_EXPORT = 23
} TVUPixelCommand;

/* Bits of tvu_view_pixel_state. */
enum {
  TVU_PIXEL_STATE_CAN_UNDO = 1,
  TVU_PIXEL_STATE_CAN_REDO = 2,
  TVU_PIXEL_STATE_SELECTION = 4,
  TVU_PIXEL_STATE_CLIPBOARD = 8,
  TVU_PIXEL_STATE_FLOATING = 16
};

/* Kinds 7, 8, 9: runs a TVUPixelCommand; kind 7 answers true for every value. */
bool tvu_view_pixel_command(TVUViewHandle* handle, uint32_t command);
/* Kinds 7, 8, 9: the TVU_PIXEL_STATE_* bits. */
uint32_t tvu_view_pixel_state(TVUViewHandle* handle);
/* Kind 8: the map the view shows, from its ".tilemap" text; returns whether it loaded. */
bool tvu_view_set_tilemap(TVUViewHandle* handle, const char* json, uint64_t length);
/* Kind 8: the file changed outside the editor, as one undoable step; false changes nothing. */
bool tvu_view_replace_tilemap(TVUViewHandle* handle, const char* json, uint64_t length);
/* Kind 8: the PNG bytes of the tileset picture the map names; returns whether they decoded. */
bool tvu_view_set_tileset(TVUViewHandle* handle, const uint8_t* png, uint64_t length);
/* Kind 8: the ".tilemap" text to save (buffer protocol). */
uint32_t tvu_view_tilemap(TVUViewHandle* handle, char* dst, uint32_t capacity);
/* Kind 8: the tileset picture name the map refers to; "" for other kinds. Valid until the map changes. */
const char* tvu_view_tileset_name(TVUViewHandle* handle);
/* Kind 7: false during a gesture, past 1024 a side, or when the document refuses;
 * mode 0 the canvas by anchor (0..8, row by row), 1 scales the picture. */
bool tvu_view_sprite_resize(TVUViewHandle* handle, int32_t width, int32_t height, uint32_t mode, uint32_t anchor);
/* A picture the person chose for the sprite view's replace-by-picture flow: PNG bytes, or 8-bit RGBA
   pixels (each side 1 to 4096). A null name counts as empty. */
bool tvu_view_sprite_picture(TVUViewHandle* handle, const char* name, const uint8_t* png, uint64_t length);
bool tvu_view_sprite_picture_pixels(TVUViewHandle* handle, const char* name, const uint8_t* rgba, int32_t width,
                                    int32_t height);
/* Kind 7, sprite exports: kind 0 a frame, 1 the sheet, 2 a strip (PNGs), 3 an
 * animated GIF, of the current clip and frame, enlarged by scale (1..16).
 * Bytes and names follow the buffer protocol; 0 for a kind above 3 or a
 * failed export. The chosen calls give what the export sheet handed over
 * (open requests 15 save, 16 copy) or what a drag from its preview carries. */
bool tvu_view_sprite_export_available(TVUViewHandle* handle, uint32_t export_kind);
uint32_t tvu_view_sprite_export(TVUViewHandle* handle, uint32_t export_kind, uint32_t scale, uint8_t* dst,
                                uint32_t capacity);
/* Scale 0 counts as 1. */
uint32_t tvu_view_sprite_export_name(TVUViewHandle* handle, uint32_t export_kind, uint32_t scale, char* dst,
                                     uint32_t capacity);
uint32_t tvu_view_sprite_export_chosen(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity);
uint32_t tvu_view_sprite_export_chosen_name(TVUViewHandle* handle, char* dst, uint32_t capacity);
bool tvu_view_sprite_export_drag_at(TVUViewHandle* handle, float x, float y);
/* Kind 9, the font view: its ".font.json" text, ".font.png" atlas and source
 * font file (ext: "ttf" or "otf"; null file for none). Set drops a stroke
 * under way and answers whether the text read as a font description; replace
 * is one undoable step (none when nothing differs) and false when the text
 * does not read. */
bool tvu_view_set_font(TVUViewHandle* handle, const char* json, uint64_t json_length, const uint8_t* png,
                       uint64_t png_length, const uint8_t* file, uint64_t file_length, const char* ext);
bool tvu_view_replace_font(TVUViewHandle* handle, const char* json, uint64_t json_length, const uint8_t* png,
                           uint64_t png_length, const uint8_t* file, uint64_t file_length, const char* ext);
uint32_t tvu_view_font_json(TVUViewHandle* handle, char* dst, uint32_t capacity);
uint32_t tvu_view_font_png(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity);
/* The source font's bytes (0 when there is none) and its extension ("" then). */
uint32_t tvu_view_font_file(TVUViewHandle* handle, uint8_t* dst, uint32_t capacity);
const char* tvu_view_font_file_ext(TVUViewHandle* handle);
/* The open panel's answer: a TrueType or OpenType file to make the font from
 * (its extension from the name, "ttf" without one); false changes nothing. */
bool tvu_view_font_import(TVUViewHandle* handle, const char* name, const uint8_t* data, uint64_t length);
/* The process-wide pixel clipboard as PNG (buffer protocol); 0 when empty. */
uint32_t tvu_pixel_clipboard_png(uint8_t* dst, uint32_t capacity);
/* PNG bytes from the system pasteboard; bytes that do not decode change nothing. */
void tvu_pixel_set_clipboard_png(const uint8_t* png, uint64_t length);
/* The "Zoom in Whole Steps" preference. */
void tvu_pixel_set_snap_zoom(bool on);
int tvu_pixel_snap_zoom(void);

#ifdef __cplusplus
}
#endif

#endif /* TVU_PIXEL_H */
