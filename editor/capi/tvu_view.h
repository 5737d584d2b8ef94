/* Views: the fixed records that cross the interface (draw commands, layers, frames,
 * menu rows, pictures, input events, text input, accessibility nodes), the view
 * kinds and the calls every view handle answers, and the host's appearance.
 * Part of the C interface between the editor core and its host (tvu.h gathers
 * every family): plain C11 with fixed-width types; also compiles as C++. */
#ifndef TVU_VIEW_H
#define TVU_VIEW_H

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
  /* What the open request asks (the view's family names its words), among them:
   * 2 the export sheet's requests, 4 open the project file named, 5 open the
   * address in the browser, 7 put the text on the pasteboard, 12 download the
   * pack whose id is the name, 17 the publish sheet's requests, 18 the sign-in
   * sheet's outcome ("done", "signed-in", "younger"). */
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

/* A menu row that opens a submenu of the depth-1 rows after it (TVUMenuItem flags). */
enum { TVU_MENU_SUBMENU = 16 };

/* The host's fonts or scale changed: every view lays out again. */
void tvu_text_metrics_changed(void);
/* Copies the record; null returns to the built-in colours. */
void tvu_set_system_colors(const TVUSystemColors* colors);
/* Accent colours of the light and dark themes; both 0 return to the built-in accent. */
void tvu_set_accent(uint32_t light, uint32_t dark);

#ifdef __cplusplus
}
#endif

#endif /* TVU_VIEW_H */
