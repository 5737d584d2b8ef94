/* The C interface between the editor core and its host: the fixed records that
 * cross it (draw commands, layers, frames, menu rows, pictures, the host's text
 * measurer and input events) with their named constants. Every size and offset
 * is part of the interface. Plain C11 with fixed-width types; also compiles as
 * C++. Later families of the interface add their calls here. */
#ifndef TVU_H
#define TVU_H

#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Draw command kinds. */
enum {
  TVU_CMD_RECT = 0,   /* rounded rectangle between the edges */
  TVU_CMD_LINE = 1,   /* line, width in radius */
  TVU_CMD_TEXT = 2,   /* text from the layer's pool, size in radius, baseline y0 */
  TVU_CMD_IMAGE = 3,  /* reserved: no view emits it and the renderer skips it */
  TVU_CMD_PIXELS = 4  /* a TVUPixels picture by id, nearest-neighbour scaled */
};

/* Command flags: text alignment and clipping (kind 2), outline (kind 0). */
enum {
  TVU_TEXT_CENTER = 2,    /* centred on x0 */
  TVU_TEXT_END = 4,       /* ends at x0 */
  TVU_CLIP_END = 8,       /* cut at x1 and faded over the last 8 points */
  TVU_RECT_OUTLINE = 0x10 /* a one-point outline just inside the edge */
};

/* Layer flags. */
enum {
  TVU_LAYER_SCROLL_X = 1, /* anchors are placed on the time line */
  TVU_LAYER_SCROLL_Y = 2, /* moves up by the frame's scroll_y */
  TVU_LAYER_VOLATILE = 4  /* rebuilt every frame, never cached */
};

/* Pointer shapes of TVUFrame.cursor. */
enum {
  TVU_CURSOR_ARROW = 0,
  TVU_CURSOR_POINTING_HAND = 1,
  TVU_CURSOR_TEXT = 2,
  TVU_CURSOR_RESIZE_LEFT_RIGHT = 3,
  TVU_CURSOR_RESIZE_UP_DOWN = 4,
  TVU_CURSOR_OPEN_HAND = 5,
  TVU_CURSOR_CLOSED_HAND = 6,
  TVU_CURSOR_CROSSHAIR = 7
};

/* TVUMenuItem flags. */
enum {
  TVU_MENU_ENABLED = 1,
  TVU_MENU_CHECKED = 2,
  TVU_MENU_SEPARATOR = 4,
  TVU_MENU_HEADER = 8 /* chooses nothing */
};

/* TVUFrame.field_flags. */
enum { TVU_FIELD_EMAIL = 1, TVU_FIELD_ONE_TIME_CODE = 2 };

/* Event kinds. */
enum {
  TVU_EVENT_PRESS = 0,
  TVU_EVENT_DRAG = 1,
  TVU_EVENT_RELEASE = 2,
  TVU_EVENT_MOVE = 3,
  TVU_EVENT_SCROLL = 4,
  TVU_EVENT_MAGNIFY = 5,
  TVU_EVENT_KEY_DOWN = 6,
  TVU_EVENT_SECONDARY_PRESS = 7,
  TVU_EVENT_UNSENT_POINTER = 8, /* no host of this system sends it */
  TVU_EVENT_EXIT = 9,           /* the pointer left the view */
  TVU_EVENT_KEY_UP = 10,
  TVU_EVENT_DRAG_OUT = 11
};
/* A long press, which the code view's tray takes; no host of this system sends it yet. */
enum { TVU_EVENT_LONG_PRESS = TVU_EVENT_UNSENT_POINTER };

/* Modifier bits. */
enum { TVU_MOD_SHIFT = 1, TVU_MOD_CONTROL = 2, TVU_MOD_OPTION = 4, TVU_MOD_COMMAND = 8 };

/* Key codes. */
enum {
  TVU_KEY_NONE = 0,
  TVU_KEY_CHARACTER = 1, /* see TVUEvent.character */
  TVU_KEY_LEFT = 2,
  TVU_KEY_RIGHT = 3,
  TVU_KEY_UP = 4,
  TVU_KEY_DOWN = 5,
  TVU_KEY_BACKSPACE = 6,
  TVU_KEY_ESCAPE = 7,
  TVU_KEY_RETURN = 8,
  TVU_KEY_TAB = 9,
  TVU_KEY_SPACE = 10,
  TVU_KEY_HOME = 11,
  TVU_KEY_END = 12,
  TVU_KEY_FORWARD_DELETE = 13,
  TVU_KEY_PAGE_UP = 14,
  TVU_KEY_PAGE_DOWN = 15,
  TVU_KEY_F1 = 16, /* F1 to F12 are 16 to 27 */
  TVU_KEY_F12 = 27,
  TVU_KEY_CONTROL = 28 /* the Control key itself, down and up */
};

/* Pointer kinds of TVUEvent.pointer. */
enum { TVU_POINTER_MOUSE = 0, TVU_POINTER_TOUCH = 1, TVU_POINTER_PEN = 2 };

/* Scroll phases. */
enum {
  TVU_PHASE_NONE = 0, /* a plain wheel */
  TVU_PHASE_BEGAN = 1,
  TVU_PHASE_CHANGED = 2,
  TVU_PHASE_PAN_ENDED = 3, /* made by the view framework, never by the host */
  TVU_PHASE_ENDED = 4,
  TVU_PHASE_MOMENTUM = 5
};

/* One draw command, 56 bytes. Colours are 0xRRGGBBAA. */
typedef struct TVUCommand {
  uint8_t kind;
  uint8_t flags;
  uint16_t font;         /* text: the host font id */
  uint32_t color;        /* images and pixels: 0xFFFFFFFF */
  uint32_t highlight;    /* always 0 */
  uint32_t text_offset;  /* text: offset in the pool; image and pixels: the picture id */
  uint32_t text_length;  /* text: byte length, no NUL */
  float t0;              /* time anchor of x0 (SCROLL_X layers) */
  float t1;              /* time anchor of x1 */
  float x0;
  float x1;
  float y0; /* text: the baseline */
  float y1;
  float radius; /* corner radius, line width or text size */
  float reserved0;
  float reserved1;
} TVUCommand;

/* One retained layer of a frame, 72 bytes. */
typedef struct TVULayer {
  uint32_t id;         /* the renderer's cache key */
  uint32_t generation; /* raised each time the commands were rebuilt */
  uint32_t flags;      /* TVU_LAYER_* */
  uint32_t command_count;
  double origin_tick;
  float clip_x;
  float clip_y;
  float clip_w;
  float clip_h;
  const TVUCommand* commands;
  const char* text; /* the text pool, not NUL-terminated */
  uint32_t text_length;
  float offset_x; /* pan applied without a rebuild */
  float offset_y;
  uint32_t _pad0;
} TVULayer;

/* One row of a menu requested by a view, 16 bytes. */
typedef struct TVUMenuItem {
  uint32_t id;
  uint16_t depth; /* submenu level */
  uint16_t flags; /* TVU_MENU_* */
  const char* title;
} TVUMenuItem;

/* One view's frame, 208 bytes; its pointers stay valid until the view's next frame. */
typedef struct TVUFrame {
  const TVULayer* layers;
  uint32_t layer_count;
  uint32_t cursor; /* TVU_CURSOR_* */
  uint32_t background;
  uint32_t _pad0;
  double scroll_tick;
  double pixels_per_tick;
  float timeline_x;
  float scroll_y;
  float width;
  float height;
  uint32_t menu_serial; /* non-zero while a menu request is open */
  uint32_t menu_count;
  const TVUMenuItem* menu_items;
  float menu_x;
  float menu_y;
  uint32_t field_serial; /* non-zero while a text-field request is open */
  float field_x;
  float field_y;
  float field_w;
  float field_h;
  uint32_t _pad_field;
  const char* field_text;
  const char* field_label;
  uint32_t field_flags; /* TVU_FIELD_* */
  uint32_t open_serial;
  uint32_t open_kind;
  uint32_t _pad1;
  const char* open_name;
  uint32_t game_handle; /* 0: no game picture */
  uint32_t game_generation;
  float game_x;
  float game_y;
  float game_w;
  float game_h;
  uint32_t game_layer; /* the game picture is drawn after this many layers */
  uint32_t game_flags;
  uint32_t goto_serial;
  uint32_t goto_line;
  uint32_t goto_column;
  uint32_t _pad2;
  const char* goto_module;
  const char* open_target;
} TVUFrame;

/* A picture shown with TVU_CMD_PIXELS; ids stay below 0x80000000. */
typedef struct TVUPixels {
  uint32_t id;
  uint32_t generation; /* raised whenever the pixels change */
  uint32_t width;
  uint32_t height;
  const uint32_t* rgba; /* width * height words 0xRRGGBBAA, rows top to bottom */
} TVUPixels;

typedef struct TVUTextMetrics {
  float width;
  float ascent;
  float descent;
} TVUTextMetrics;

typedef TVUTextMetrics (*TVUMeasureFunction)(void* context, uint32_t font, const char* text, uint32_t length,
                                             float size);

/* What the host gives every view at creation, 16 bytes. */
typedef struct TVUPlatform {
  void* context;
  TVUMeasureFunction measure; /* may be null: the kit's fixed metrics */
} TVUPlatform;

/* One input event, 64 bytes; fields a kind does not use are 0. */
typedef struct TVUEvent {
  uint32_t kind;      /* TVU_EVENT_* */
  uint32_t modifiers; /* TVU_MOD_* */
  double time;        /* seconds */
  float x;
  float y;
  float dx; /* scroll: horizontal delta; magnify: the amount */
  float dy;
  uint32_t clicks; /* press: at least 1 */
  uint32_t key;    /* TVU_KEY_* */
  uint32_t character;
  uint32_t pointer; /* TVU_POINTER_* */
  float pressure;
  uint32_t touch_id; /* touch pointers: the touch's identity for its whole life */
  uint32_t physical; /* the physical key's unshifted character, 0 when none */
  uint32_t phase;    /* TVU_PHASE_* */
} TVUEvent;

/* The text-input state of a view for the host's input method, 11 words, 44
 * bytes. Views that take no text give a record of zeros. */
typedef struct TVUTextInput {
  uint32_t focused;          /* the view has keyboard focus and takes text */
  uint32_t marking;          /* a composition is in progress */
  uint32_t selection_start;  /* UTF-16 units */
  uint32_t selection_length;
  uint32_t marked_start;     /* UTF-16 units; 0 when not marking */
  uint32_t marked_length;
  float caret_x;             /* view points: where the candidate window goes */
  float caret_y;
  float caret_width;
  float caret_height;
  uint32_t generation;       /* rises whenever another word changed since the view last filled it */
} TVUTextInput;

/* Accessibility node states beyond the target flags. */
enum { TVU_ACCESS_FOCUSED = 0x20, TVU_ACCESS_OFFSCREEN = 0x200, TVU_ACCESS_PARTLY_HIDDEN = 0x400 };

/* One accessibility node, 80 bytes; node 0 is the view itself. Its texts stay
 * valid until the view's next layout. */
typedef struct TVUAccessNode {
  uint32_t id;     /* the target's id; the view's node has the id of the name "view" */
  int32_t parent;  /* index of the parent node, -1 for the view's node */
  uint32_t role;   /* the target's role; 14 for the view's node */
  uint32_t state;  /* the target's flags plus TVU_ACCESS_* */
  uint32_t actions;
  uint32_t depth;  /* 0 for the view's node */
  float x;         /* the hit rectangle in view points */
  float y;
  float w;
  float h;
  const char* label;
  const char* value; /* empty when none */
  const char* key;   /* the target's name ("view" for the view's node) */
  float minimum;     /* the target's range, 0 when it has none */
  float maximum;
  float current;
  float step;
} TVUAccessNode;

/* View kinds (TVUViewKind): what tvu_view_create makes. Other numbers make no view. */
enum {
  TVU_VIEW_KIT = 0, /* the board of every kit control */
  TVU_VIEW_CODE = 1,
  TVU_VIEW_PREVIEW = 2,
  TVU_VIEW_TIMELINE = 3,
  TVU_VIEW_OUTLINER = 4,
  TVU_VIEW_INSPECTOR = 5,
  TVU_VIEW_CONSOLE = 6,
  TVU_VIEW_SPRITE = 7,
  TVU_VIEW_TILEMAP = 8,
  TVU_VIEW_FONT = 9,
  TVU_VIEW_SFX = 20,
  TVU_VIEW_BANK = 21,
  TVU_VIEW_AUDIO = 22,
  TVU_VIEW_FILES = 40,
  TVU_VIEW_SETTINGS = 41,
  TVU_VIEW_PACKS = 42,
  TVU_VIEW_NEW_ASSET = 43,
  TVU_VIEW_MECHANICS = 44,
  TVU_VIEW_HOME = 50,
  TVU_VIEW_HOME_PLACES = 51,
  TVU_VIEW_EXPORT = 60,
  TVU_VIEW_HELP = 70,
  TVU_VIEW_FIND = 71,
  TVU_VIEW_GUIDE = 72,
  TVU_VIEW_APP_SETTINGS = 80,
  TVU_VIEW_ASK = 81,
  TVU_VIEW_ACTIVITY = 82,
  TVU_VIEW_PUBLISH = 83,
  TVU_VIEW_SIGN_IN = 84
};

/* The host's high-contrast colours, 32 bytes of 0xRRGGBBAA words. */
typedef struct TVUSystemColors {
  uint32_t background;
  uint32_t text;
  uint32_t accent;
  uint32_t on_accent;
  uint32_t emphasis;
  uint32_t faint;
  uint32_t fill;
  uint32_t reserved;
} TVUSystemColors;

/* A view handle: a box holding a core view. Handles of tvu_view_create own their
 * view. Every call below does nothing for a null handle and returns 0, false or
 * null; main thread only. */
typedef struct TVUViewHandle TVUViewHandle;

TVUViewHandle* tvu_view_create(uint32_t kind, const TVUPlatform* platform);
void tvu_view_destroy(TVUViewHandle* handle);
void tvu_view_set_size(TVUViewHandle* handle, float width, float height);
void tvu_view_set_dark(TVUViewHandle* handle, uint32_t dark);
void tvu_view_set_touch(TVUViewHandle* handle, uint32_t touch);
void tvu_view_set_platform(TVUViewHandle* handle, uint32_t platform_kind);
void tvu_view_set_focused(TVUViewHandle* handle, uint32_t focused);
void tvu_view_set_sheet_window(TVUViewHandle* handle, uint32_t flag);
float tvu_view_sheet_height(TVUViewHandle* handle);
uint32_t tvu_view_instance(TVUViewHandle* handle);
bool tvu_view_needs_frame(TVUViewHandle* handle);
/* Valid until the view's next frame. */
const TVUFrame* tvu_view_frame(TVUViewHandle* handle, double now);
bool tvu_view_handle_event(TVUViewHandle* handle, const TVUEvent* event);
void tvu_view_menu_select(TVUViewHandle* handle, uint32_t serial, uint32_t item);
/* how: 0 return, 1 focus left the field, 2 cancelled (the text is dropped). */
void tvu_view_field_end(TVUViewHandle* handle, uint32_t serial, const char* text, uint32_t how);
/* Never null: a record of zeros for views that take no text. */
const TVUTextInput* tvu_view_text_input(TVUViewHandle* handle);
void tvu_view_insert_text(TVUViewHandle* handle, const char* text, uint32_t length);
void tvu_view_set_marked_text(TVUViewHandle* handle, const char* text, uint32_t length, uint32_t selection_start,
                              uint32_t selection_length);
void tvu_view_unmark_text(TVUViewHandle* handle);
void tvu_view_set_selection(TVUViewHandle* handle, uint32_t start, uint32_t length);
uint32_t tvu_view_text_in_range(TVUViewHandle* handle, uint32_t start, uint32_t length, char* buffer,
                                uint32_t capacity);
const TVUPixels* tvu_view_pixels(TVUViewHandle* handle, uint32_t id);
/* Accessibility: the node count after a rebuild; the text is one line per node. */
uint32_t tvu_view_access_build(TVUViewHandle* handle);
bool tvu_view_access_do(TVUViewHandle* handle, uint32_t id, uint32_t action);
uint32_t tvu_view_access_text(TVUViewHandle* handle, char* buffer, uint32_t capacity);
uint32_t tvu_view_access_count(TVUViewHandle* handle);
bool tvu_view_access_node(TVUViewHandle* handle, uint32_t index, TVUAccessNode* out);
/* 0xFFFFFFFF when no node has the id. */
uint32_t tvu_view_access_find(TVUViewHandle* handle, uint32_t id);
uint32_t tvu_view_access_focus(TVUViewHandle* handle);
uint32_t tvu_view_access_generation(TVUViewHandle* handle);

/* Pixel views (sprite 7, tilemap 8, font 9). Functions that fill a caller's
 * buffer return the whole length and copy only when dst is not null and the
 * length is between 1 and capacity; texts are copied without a NUL. */
/* Kinds 7, 8, 9: the file name the pane bar shows (null: none). */
void tvu_view_set_asset_name(TVUViewHandle* handle, const char* name);
/* Kind 7: the file the view shows; returns whether the PNG decoded. */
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

/* The application settings view (kind 80). Its queued actions for the host,
 * 16 bytes: kind 1 close the settings, 2 perform the command in text, 3 open the
 * address in text, 4 the section in text is now shown, 5 copy the link in text,
 * 6 the row in text was revealed. The text belongs to the view and lasts until
 * the next tvu_app_settings_next_action on it. Every call does nothing for a
 * handle whose view is not the settings view. */
typedef struct TVUAppSettingsAction {
  uint32_t kind;
  uint32_t reserved; /* always 0 */
  const char* text;
} TVUAppSettingsAction;

/* Stores one of "version", "projects-folder", "ai-status", "ai-address" and
 * "ai-allowed" (lines of a name, a tab and seconds since 1970); a null value is
 * empty, other names are ignored. */
void tvu_app_settings_set_info(TVUViewHandle* handle, const char* name, const char* value);
/* A text with "." or "#" that names a row reveals the row; anything else opens
 * the section of that key, "general" when there is none. Drops the actions the
 * call itself queued. */
void tvu_app_settings_show(TVUViewHandle* handle, const char* target);
/* The key of the shown section; "" while a narrow view shows its section list. */
const char* tvu_app_settings_section(TVUViewHandle* handle);
/* False when the queue is empty or action is null. */
bool tvu_app_settings_next_action(TVUViewHandle* handle, TVUAppSettingsAction* action);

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

/* The project settings view (view kinds 41, 42 and 44). Each call does nothing
 * and returns 0 for a handle of any other view, except that a code view also
 * takes the settings text. */
bool tvu_view_set_project_settings(TVUViewHandle* handle, const uint8_t* bytes, uint32_t length);
/* Script names, one a line; empty lines are skipped. */
void tvu_view_set_project_scripts(TVUViewHandle* handle, const char* text);
void tvu_view_show_mechanic(TVUViewHandle* handle, const char* name);
void tvu_view_set_project_name(TVUViewHandle* handle, const char* name);
/* The settings text's full length; the text is copied, without a terminating
 * zero, only when it fits the buffer whole. */
uint32_t tvu_view_project_settings(TVUViewHandle* handle, char* buffer, uint32_t capacity);
/* The next action the view asks of the host (1: close the settings), 0 when none. */
int tvu_view_settings_action(TVUViewHandle* handle);

/* The host's fonts or scale changed: every view lays out again. */
void tvu_text_metrics_changed(void);
/* Copies the record; null returns to the built-in colours. */
void tvu_set_system_colors(const TVUSystemColors* colors);
/* Accent colours of the light and dark themes; both 0 return to the built-in accent. */
void tvu_set_accent(uint32_t light, uint32_t dark);

/* Preferences, addressed by key and crossing as text so the host can keep them
 * without knowing the table. Returned texts belong to the core: keys and words
 * are static; a number from tvu_prefs_get lasts until the next value text, one
 * from tvu_prefs_default until the next tvu_prefs_default. Main thread only. */
uint32_t tvu_prefs_count(void);
/* Null for an index of tvu_prefs_count() or more. */
const char* tvu_prefs_key(uint32_t index);
/* 0 bool, 1 choice, 2 int; 0 too for a null or unknown key. */
int tvu_prefs_kind(const char* key);
/* Null for a null or unknown key. */
const char* tvu_prefs_get(const char* key);
const char* tvu_prefs_default(const char* key);
/* True when a new value was stored. */
bool tvu_prefs_set(const char* key, const char* value);
/* Every preference but "whats_new.seen" back to its default. */
void tvu_prefs_reset(void);
uint32_t tvu_prefs_generation(void);
bool tvu_prefs_dark(int system_dark);
void tvu_set_app_active(int active);
void tvu_set_reduce_motion(int on);
/* platform: 0 Mac, 1 Windows, 2 iPad, 3 web (anything else reads as 0); memory in bytes. */
void tvu_set_device(uint32_t platform, uint64_t memory_bytes);
/* Megabytes of game history recommended for the reported device. */
uint32_t tvu_prefs_history_recommended(void);

/* The game family: TVUGame is the core's game session of one project. Texts and
 * bytes it hands out stay the session's, valid until the next call that changes
 * them on the same game. A null game does nothing and answers 0 or null. */
typedef struct TVUGame TVUGame;

TVUGame* tvu_game_create(void);
void tvu_game_destroy(TVUGame* game);
/* The files of a ZIP into the file map, names prefixed (null: none); the number added. */
int tvu_game_add_archive(TVUGame* game, const char* prefix, const uint8_t* bytes, uint32_t length);
/* Adds, replaces or (null bytes) removes a file. */
void tvu_game_set_file(TVUGame* game, const char* name, const uint8_t* bytes, uint32_t length);
int tvu_game_file_count(TVUGame* game);
/* The n-th file name in byte order; null out of range. */
const char* tvu_game_file_name(TVUGame* game, int index);
/* An empty file gives a non-null pointer and length 0; a missing one null and 0. */
const uint8_t* tvu_game_file(TVUGame* game, const char* name, uint32_t* length);
/* The project archive; null (length 0) when it cannot be written. */
const uint8_t* tvu_game_archive(TVUGame* game, uint32_t* length);
/* The game package is the exporter's: always null. */
const uint8_t* tvu_game_package(TVUGame* game, uint32_t* length);
/* The settings with their version stamp; null without "settings.tavloproj". */
const uint8_t* tvu_game_settings_to_write(TVUGame* game, uint32_t* length);
/* The version the project needs when this editor is too old for it, else null. */
const char* tvu_game_newer_tavlo(TVUGame* game);
int tvu_game_missing_pack_count(TVUGame* game);
const char* tvu_game_missing_pack(TVUGame* game, int index);
const char* tvu_game_missing_pack_folder(TVUGame* game, int index);

/* The game picture handed to the renderer. A vertex is 32 bytes: position in the
 * space that view and projection map to the screen, texture coordinates, and
 * colour with alpha, each 0 to 1. */
typedef struct TVUGameVertex {
  float x, y, u, v, r, g, b, a;
} TVUGameVertex;

/* Four vertices in the engine's order, 128 bytes. */
typedef struct TVUGameQuad {
  TVUGameVertex v[4];
} TVUGameQuad;

/* One run of quads drawn with one texture, 12 bytes. */
typedef struct TVUGameBatch {
  uint32_t texture;
  uint32_t quad_start;
  uint32_t quad_count;
} TVUGameBatch;

/* One picture, 216 bytes. A renderer may skip drawing work while handle and
 * generation are both unchanged; pictures of past frames take generations from
 * 2147483648 up so they never meet a live one. */
typedef struct TVUGameFrame {
  uint32_t handle;
  uint32_t generation;
  uint32_t width; /* scene size in game pixels */
  uint32_t height;
  uint32_t frame; /* the frame number shown */
  uint32_t batch_count;
  const TVUGameBatch* batches;
  uint32_t quad_count;
  uint32_t _pad0;
  const TVUGameQuad* quads;
  float view[16];
  float projection[16];
  float bloom; /* post-effect amounts; 0 is off */
  float scanlines;
  float curvature;
  float vignette;
  float aberration;
  float flash[4]; /* full-screen flash colour; alpha 0 is none */
  uint32_t _pad1;
} TVUGameFrame;

/* One game texture, 24 bytes: width x height RGBA pixels, rows top to bottom.
 * Pixels never change under the same (id, generation). */
typedef struct TVUGameTexture {
  uint32_t id;
  uint32_t generation;
  uint32_t width;
  uint32_t height;
  const uint8_t* rgba;
} TVUGameTexture;

/* One game controller as the host reads it, 88 bytes; buttons in the engine's
 * order (a, b, x, y, back, guide, start, left stick, right stick, lb, rb, lt, rt,
 * up, down, left, right), each 0 to 1, held from 0.5 on. */
typedef struct TVUGamepad {
  int32_t connected; /* non-zero when a controller is attached */
  float left_x;
  float left_y;
  float right_x;
  float right_y;
  float buttons[17];
} TVUGamepad;

/* One button as the running game read it in the last tick, 12 bytes. */
typedef struct TVUGameButtonSeen {
  uint8_t down;
  uint8_t pressed;  /* went down this tick */
  uint8_t released; /* went up this tick */
  uint8_t reserved; /* 0 */
  float value;
  int32_t held; /* ticks held since the press */
} TVUGameButtonSeen;

/* What the running game read from one controller in the last tick, 224 bytes. */
typedef struct TVUGamepadSeen {
  int32_t connected;
  float left_x;
  float left_y;
  float right_x;
  float right_y;
  TVUGameButtonSeen buttons[17];
} TVUGamepadSeen;

/* The host's built-in resources (instruments, runtimes): the full size of the
 * named resource, 0 when there is none; the bytes are copied only when the
 * buffer is not null and holds them all. */
typedef uint32_t (*TVUResourceFunction)(void* context, const char* name, uint8_t* buffer, uint32_t capacity);

void tvu_game_set_resources(TVUGame* game, TVUResourceFunction function, void* context);
/* Starts a new run of the project's scripts; a compile error fails it at once. */
void tvu_game_run(TVUGame* game);
void tvu_game_stop(TVUGame* game);
void tvu_game_step(TVUGame* game);
void tvu_game_reload(TVUGame* game);
void tvu_game_set_paused(TVUGame* game, int paused);
/* 0 stopped, 1 running, 2 paused, 3 failed. */
int tvu_game_state(TVUGame* game);
/* Bit 0: the scripts changed since the run began; bit 1: a recorded frame is shown. */
int tvu_game_flags(TVUGame* game);
/* Steps the running game up to `now` (seconds); the number of steps taken. */
int tvu_game_tick(TVUGame* game, double now);
float tvu_game_fps(TVUGame* game);
/* 1 when the game's storage was written into "storage.json". */
int tvu_game_save_storage(TVUGame* game);
void tvu_game_clear_console(TVUGame* game);
int tvu_game_frame_number(TVUGame* game);
void tvu_game_key(TVUGame* game, uint32_t key, int down);
void tvu_game_text(TVUGame* game, const char* text);
/* Scene pixels; buttons: bit 0 left, 1 right, 2 middle. */
void tvu_game_mouse(TVUGame* game, float x, float y, uint32_t buttons, int inside);
void tvu_game_wheel(TVUGame* game, float dy);
/* phase: 0 began, 1 moved, 2 ended. */
void tvu_game_touch(TVUGame* game, uint32_t id, uint32_t phase, float x, float y);
void tvu_game_set_touch_screen(TVUGame* game, int on);
/* index 0 to 3; a null record or one not connected clears the controller. */
void tvu_game_gamepad(TVUGame* game, uint32_t index, const TVUGamepad* state);
/* 0 unless a game runs, the index is below 4 and the record is not null. */
int tvu_game_gamepad_seen(TVUGame* game, uint32_t index, TVUGamepadSeen* out);
void tvu_game_set_windowed(TVUGame* game, int on);
int tvu_game_windowed(TVUGame* game);
/* An event of the separate game window, with the rectangle the picture is drawn
 * in; whether the game took it. */
int tvu_game_window_input(TVUGame* game, const TVUEvent* event, float x, float y, float width, float height);

/* The game picture and sound. The picture and texture records stay the game's,
 * valid until the next call that rebuilds them; null without a running engine
 * (the game was never run) or for an unknown texture id. */
const TVUGameFrame* tvu_game_frame(TVUGame* game);
const TVUGameTexture* tvu_game_texture(TVUGame* game, uint32_t id);
/* Stereo frames a second of the pulled sound: 44100. */
uint32_t tvu_game_audio_rate(void);
/* Audio thread: fills 2 x frames interleaved floats (zeros for a null game); a
 * null buffer does nothing. Takes no lock. */
void tvu_game_audio_pull(TVUGame* game, float* buffer, uint32_t frames);
void tvu_game_set_muted(TVUGame* game, int muted);
/* The picture a view draws: its game's when it shows one, else null. */
void tvu_view_set_game(TVUViewHandle* handle, TVUGame* game);
const TVUGameFrame* tvu_view_game_frame(TVUViewHandle* handle);
const TVUGameTexture* tvu_view_game_texture(TVUViewHandle* handle, uint32_t id);

/* Time travel and picking: the recorded frames of the last run. */
/* Shows a recorded frame (pausing a running game); -1 or the live frame shows live. */
void tvu_game_show_frame(TVUGame* game, int frame);
/* The frame shown, or the live frame when live. */
int tvu_game_shown_frame(TVUGame* game);
/* The kept frame range; both 0 when nothing is recorded. */
void tvu_game_history(TVUGame* game, uint32_t* first, uint32_t* last);
const char* tvu_game_picked_value(TVUGame* game);
/* Shows the picked value's previous (direction < 0) or next change; 0 when there is none. */
int tvu_game_show_value_change(TVUGame* game, int direction);
/* Entities are 64-bit handles: index low, generation high; 0 is none. */
void tvu_game_pick(TVUGame* game, uint64_t entity);
/* Picks and answers the entity at a scene point of the shown frame, or 0. */
uint64_t tvu_game_pick_at(TVUGame* game, float x, float y);
uint64_t tvu_game_picked(TVUGame* game);
/* Live entities of the shown frame. */
int tvu_game_entity_count(TVUGame* game);

/* Captures: the host renders the wanted capture of the current picture at the
 * scene size times the scale and answers with its rows of RGBA bytes. */
/* The wanted capture's id, 0 when none; its scale into `scale` (0 when none). */
int tvu_game_capture_wanted(TVUGame* game, uint32_t* scale);
/* Rows at least 4 x width bytes apart; an answer to an id no longer wanted is dropped. */
void tvu_game_capture_done(TVUGame* game, uint32_t id, const uint8_t* rgba, uint32_t width, uint32_t height,
                           uint32_t bytes_per_row);
void tvu_game_take_screenshot(TVUGame* game);
/* The last screenshot's PNG bytes (null when none) and its serial number. */
const uint8_t* tvu_game_screenshot(TVUGame* game, uint32_t* length, uint32_t* serial);
/* "cover.png" from PNG bytes, fitted into 512 x 512; 1 when it was written. */
int tvu_game_set_cover(TVUGame* game, const uint8_t* png, uint32_t length);
/* The frame at which the cover is captured automatically; 0 for none. */
int tvu_game_auto_cover_frame(TVUGame* game);

/* Render effects as 11 words: word 0 the switch (non-zero on), words 1 to 5 the
 * switches of bloom, scanlines, curvature, vignette and aberration, words 6 to 10
 * their amounts as 32-bit floats from 0 to 1. */
#define TVU_RENDER_EFFECT_WORDS 11
/* The effects in use now; for a null game 1, five 0s and five 0.5s. */
void tvu_game_render_effects(TVUGame* game, uint32_t* words);
/* Tries effects live: switches on when not 0, amounts clamped to 0 to 1. */
void tvu_game_set_render_effects(TVUGame* game, const uint32_t* words);
/* The project's saved effects. */
void tvu_game_project_render_effects(TVUGame* game, uint32_t* words);
/* Saves the effects as the project's default in "settings.tavloproj". */
void tvu_game_save_render_effects(TVUGame* game, const uint32_t* words);

/* The sound family: TVUSoundBank is one ".soundbank" document, created and freed
 * by the host. A null bank does nothing and answers 0 or false. Bytes a call
 * returns are copied only when the capacity holds them all; the result is the
 * full length either way. Main thread only. */
typedef struct TVUSoundBank TVUSoundBank;

TVUSoundBank* tvu_sound_bank_create(void);
void tvu_sound_bank_destroy(TVUSoundBank* bank);
/* Loads the file's bytes (null: an empty bank), forgetting undo; false when they are no bank. */
bool tvu_sound_bank_set_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length);
/* Reloads changed bytes keeping per-sound undo; false, and nothing changed, when they do not load. */
bool tvu_sound_bank_replace_data(TVUSoundBank* bank, const char* path, const uint8_t* bytes, uint32_t length);
/* The bank's file bytes: those last given until an edit, else newly saved; 0 when it cannot be written. */
uint32_t tvu_sound_bank_data(TVUSoundBank* bank, uint8_t* buffer, uint32_t capacity);
/* Moves on every change of content: the host saves when it differs from the value it saw. */
uint32_t tvu_sound_bank_generation(TVUSoundBank* bank);
uint32_t tvu_sound_bank_count(TVUSoundBank* bank);
/* A WAV (kept as it is) or Ogg Vorbis file (converted to 16-bit PCM) as a new sound. */
bool tvu_sound_bank_import(TVUSoundBank* bank, const char* name, const uint8_t* bytes, uint32_t length);
void tvu_sound_set_microphone(int present);
/* Interleaved captured frames into the bank's take; false when it is not recording. */
bool tvu_sound_bank_record_feed(TVUSoundBank* bank, const float* samples, uint32_t frames, uint32_t channels,
                                uint32_t rate);
void tvu_sound_bank_record_failed(TVUSoundBank* bank, int denied);
bool tvu_sound_bank_recording(TVUSoundBank* bank);
/* A whole recorded buffer as a new sound, "recording" when the name is null or empty. */
bool tvu_sound_bank_add_recording(TVUSoundBank* bank, const char* name, const float* samples, uint32_t frames,
                                  uint32_t channels, uint32_t rate);
/* Hands an audio pane (view kind 22) a project file to show: its name (whose
 * extension says how to read it) and bytes; other views ignore it. */
void tvu_view_set_audio(TVUViewHandle* handle, const char* name, const uint8_t* bytes, uint32_t length);
/* Attaches a bank to a sound-effect or sound bank pane (view kinds 20 and 21);
 * null detaches. The bank is not owned and must outlive the attachment; other
 * views ignore the call. */
void tvu_view_set_sound_bank(TVUViewHandle* handle, TVUSoundBank* bank);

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

/* The autosave timer: times are seconds on the host's monotonic clock. A null
 * timer does nothing and answers 0, except tvu_autosave_save_command. */
typedef struct TVUAutosave TVUAutosave;

TVUAutosave* tvu_autosave_create(void);
void tvu_autosave_destroy(TVUAutosave* timer);
void tvu_autosave_changed(TVUAutosave* timer, double now);
void tvu_autosave_set_busy(TVUAutosave* timer, int busy);
bool tvu_autosave_due(TVUAutosave* timer, double now);
double tvu_autosave_wake_time(TVUAutosave* timer, double now);
bool tvu_autosave_pending(TVUAutosave* timer);
uint32_t tvu_autosave_begin(TVUAutosave* timer);
void tvu_autosave_written(TVUAutosave* timer, uint32_t generation);
void tvu_autosave_failed(TVUAutosave* timer, uint32_t generation, double now);
/* The Save command: 1 without a place to save to (also for a null timer), else 2
 * when edits are pending, else 0. */
int tvu_autosave_save_command(TVUAutosave* timer, int has_location);
/* Writes the whole file through "path.saving"; false leaves the target as it was. */
bool tvu_write_file_atomic(const char* path, const uint8_t* data, uint32_t length);

/* Starter art: an art list (JSON text) drawn in a style from a seed. TVUArt owns
 * every text, pixel and byte it hands out until tvu_art_free. A null handle
 * answers 0 or null. */
typedef struct TVUArt TVUArt;

typedef struct TVUArtImage {
  const char* role;
  const char* file;
  int32_t width;
  int32_t height;
  const uint32_t* pixels; /* width × height words 0xRRGGBBAA, rows from the top */
} TVUArtImage;

/* Null when the list is null, does not read or cannot be drawn in the style.
 * A null palette means "tavlo16". */
TVUArt* tvu_art_generate(const char* art_list, uint32_t style, const char* palette, uint32_t seed);
uint32_t tvu_art_count(TVUArt* art);
/* 1 with out filled; 0 for a null out or an index out of range. */
int tvu_art_image(TVUArt* art, uint32_t index, TVUArtImage* out);
/* The image's PNG file bytes, made once; null (length 0) for a bad index. */
const uint8_t* tvu_art_png(TVUArt* art, uint32_t index, int32_t* length);
/* The 320 × 180 cover, made once; null with both sizes 0 when there is none. */
const uint32_t* tvu_art_cover(TVUArt* art, int32_t* width, int32_t* height);
void tvu_art_free(TVUArt* art);
bool tvu_art_can_fill(const char* art_list, uint32_t style);
/* Style keys and titles; "" above the last style. */
const char* tvu_art_style_key(uint32_t index);
const char* tvu_art_style_name(uint32_t index);
uint32_t tvu_art_first_seed(void);
uint32_t tvu_art_next_seed(uint32_t seed);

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
void tvu_chrome_show_help(TVUChrome* chrome, const char* slug);
/* The assistant's status on the toolbar: state 1 shows the client's name, 2 "working",
 * 3 "stopped by you" (the name cut to 63 bytes); a state above 3, 0 or an empty name clears both. */
void tvu_chrome_set_ai(TVUChrome* chrome, const char* name, uint32_t state);
void tvu_chrome_show_assistant(TVUChrome* chrome);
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

/* Global calls. Texts returned are static, from the localisation table (valid
 * until the locale changes) or, for tvu_words, kept for the life of the process. */
const char* tvu_flags(void);
/* Test hook: "account" forwards to the account feature's override (0 in this
 * build); any other name, and null, answers 0. */
int tvu_test_flag_override(const char* name, int value);
/* The system's preferred-language tags; answers the chosen locale's code. */
const char* tvu_set_locale(const char* tags);
const char* tvu_locale(void);
/* The localised form of an English text; any thread; null gives "". */
const char* tvu_words(const char* text);

/* Code views (view kind 1): other views and null handles do nothing and answer
 * 0, null or "". Null texts count as empty. */
void tvu_view_set_text(TVUViewHandle* handle, const char* text, uint32_t length);
void tvu_view_replace_text(TVUViewHandle* handle, const char* text, uint32_t length);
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

/* The assistant server family (tvu_assistant). */
#include "editor/capi/tvu_mcp.h"

/* A menu row that opens a submenu of the depth-1 rows after it (TVUMenuItem flags). */
enum { TVU_MENU_SUBMENU = 16 };

/* The project find pane (view kind 71). Flags: bit 0 match case, bit 1 whole
 * words; null texts are empty. Each call does nothing and answers 0 for a view
 * of another kind. */
void tvu_find_set(TVUViewHandle* view, const char* query, const char* replacement, uint32_t flags);
/* Matches in all scripts, searching first when the results are stale. */
uint32_t tvu_find_result_count(TVUViewHandle* view);
/* Replaces every match in every listed script through its code view; the files changed. */
uint32_t tvu_find_replace_all(TVUViewHandle* view);

#ifdef __cplusplus
}
#endif

#endif /* TVU_H */
