// tvu::code::CodeView: the pane in which one script module is edited (view
// kind 1). It embeds the editing model, keeps the caret in sight, checks the
// module a short while after typing stops, exchanges text with the host and
// draws frames whose 32-line blocks of text and gutter are rebuilt only when
// what they show changes. Main thread only.
//
// Files: code_view.cpp (life, preferences, metrics, edits, wake time),
// code_view_text.cpp (text exchange, go-to, open targets, module, siblings,
// settings, edit actions), code_view_scroll.cpp (scrolling), code_view_frame.cpp
// (frame and block keys), code_view_draw.cpp (drawing), code_view_layout.cpp
// (hit targets), code_view_rows.cpp (diagnostic rows), code_view_features.cpp
// (the hooks of the features that later work fills in), code_view_navigation.cpp
// (definitions, go-to), code_view_picker.cpp and code_view_picker_draw.cpp
// (the symbol picker), code_view_completion.cpp (the completion list),
// code_view_popup.cpp, code_view_doc_pane.cpp and code_view_asset_rows.cpp (the
// popup, its documentation pane and its asset rows), code_view_signature.cpp
// (the signature card), code_view_warning.cpp (the asset warnings card),
// code_view_link.cpp (asset links and their hover card), code_view_preview.cpp
// (asset rows' preview cards), code_view_inlays.cpp (tile chips and colour
// swatches), code_view_colour_picker.cpp and code_view_colour_picker_draw.cpp
// (the colour picker), code_view_tile_picker.cpp and
// code_view_tile_picker_draw.cpp (the tile picker), code_view_picker_writes.cpp
// (what both pickers share).
#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <cmath>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "editor/code/asset_refs.h"
#include "editor/code/caret_pad_motion.h"
#include "editor/code/code_theme.h"
#include "editor/code/diagnostics.h"
#include "editor/code/editor.h"
#include "editor/code/find.h"
#include "editor/code/navigation.h"
#include "editor/code/symbols.h"
#include "editor/code/colour_tuple.h"
#include "editor/code/tile_tuple.h"
#include "editor/kit/view.h"

namespace tvu::sound {
struct Pcm;
}

namespace tvu::code {

struct ListenJob;
class PickerDock;

// The picker dock's header and where its side area's rows begin.
inline constexpr float kDockedHeader = 44;
inline constexpr float kDockedHeaderInset = 12;
inline constexpr float kDockedOpacityTop = 56;

inline constexpr uint32_t kCodeViewKind = 1;
// The check runs this long after the last edit.
inline constexpr double kCheckDelay = 0.5;
// The caret is solid this long after a change, then blinks at this half-period.
inline constexpr double kBlinkHalf = 0.5;
inline constexpr int32_t kBlockLines = 32;
inline constexpr uint32_t kBlockIdWrap = 64;
// The gutter and the text's left edge of a file under 10,000 lines; longer
// files widen both by one digit's advance per extra digit (`gutter_width`).
inline constexpr float kGutterWidth = 44;
inline constexpr float kTextLeft = 50;
inline constexpr int32_t kGutterDigits = 4;
inline constexpr float kTopPadding = 6;

// A rectangle of the view {x, y, width, height}; height 0 means none.
struct Box {
  float x = 0;
  float y = 0;
  float w = 0;
  float h = 0;
};

// Whether a point lies in the box, its right and bottom edges left out.
inline bool inside(const Box& b, float x, float y) { return x >= b.x && y >= b.y && x < b.x + b.w && y < b.y + b.h; }

// Where the find bar's controls lie; a rectangle the layout does not place is all 0.
struct FindBarGeom {
  Box query, replacement, previous, next, match_case, whole_word, close, replace, replace_all;
  float count_x = 0;
  float count_y = 0;
  float row_height = 0;
};

// `over` (0xRRGGBBAA) laid over the opaque `under`; the result is opaque.
uint32_t blend_colour(uint32_t over, uint32_t under);

// Layer ids of the frame, in drawing order.
enum CodeLayer : uint32_t {
  kLayerUnder = 1,
  kLayerDecor = 2,
  kLayerFindBar = 3,
  kLayerCaret = 4,
  kLayerCards = 5,
  kLayerSymbols = 6,
  kLayerChangeBars = 7,
  kLayerLitLine = 8,
  kLayerTray = 9,
  kLayerTilePicker = 10,
  kLayerColourPicker = 11,
  kLayerTextBlock = 0x1000,
  kLayerGutterBlock = 0x2000,
};

// Action numbers of the view's hit targets.
enum CodeAction : uint32_t {
  kActionNone = 0,
  kActionFindQuery = 1,
  kActionFindReplacement = 2,
  kActionFindCase = 3,
  kActionFindWord = 4,
  kActionFindPrevious = 5,
  kActionFindNext = 6,
  kActionFindClose = 7,
  kActionFindReplace = 8,
  kActionFindReplaceAll = 9,
  kActionCloseErrorRow = 11,
  kActionClosePicker = 13,
  kActionPickerField = 14,
  kActionPickerRow = 15,
  kActionCompletionRow = 10,
  kActionCompletionReference = 12,
  kActionSignature = 16,
  kActionSignatureLink = 17,
  kActionCompletionPlay = 22,
  kActionCompletionOpen = 23,
  kActionWarningUse = 29,
  kActionWarningNew = 30,
  kActionTileChip = 24,
  kActionTilePicker = 25,
  kActionTileOpen = 26,
  kActionTileCell = 27,
  kActionTileDone = 28,
  kActionColourSwatch = 31,
  kActionColourPicker = 32,
  kActionColourPalette = 33,
  kActionColourUsed = 34,
  kActionColourOpacity = 35,
  kActionColourDone = 36,
  kActionColourCustom = 37,
};

// Action numbers of the tray's targets.
enum TrayAction : uint32_t {
  kActionTrayKey = 18,
  kActionCaretPad = 19,
  kActionTraySymbol = 20,
  kActionTrayJump = 21,
};

// The tray's modes (the first word of the view's tray record).
enum TrayMode : uint32_t { kTrayKeys = 0, kTrayFind = 1, kTrayJump = 2 };

enum PointerMode : uint8_t {
  kPointerNone = 0,
  kPointerCharacters = 1,
  kPointerWords = 2,
  kPointerLines = 3,        // a triple click
  kPointerGutterLines = 4,
  kPointerTouchPress = 5,   // not yet a pan
  kPointerTouchPan = 6,
};

// Bits of edit_state().
enum CodeEditState : uint32_t {
  kCanUndo = 1u << 0,
  kCanRedo = 1u << 1,
  kHasSelection = 1u << 2,
  kCaretInCall = 1u << 5,
  kPickersDocked = 1u << 6,
};

// Popup row height on a pointer and a touch view.
inline float completion_row_height(bool touch) { return touch ? 44 : 28; }

// The easing of a curve name (in, out or in-out of a base shape) and of a quoted row label.
float ease_sample(std::string_view base, float t);
float ease_curve(std::string_view label, float t);

// The preview card of an asset row: its size, insets, picture box and frame strip.
struct PreviewGeometry {
  float width = 0;
  float height = 0;
  float pad = 0;
  float title_height = 0;
  float footer_height = 0;
  float picture_width = 0;
  float picture_height = 0;
  float scale = 0;
  float strip_height = 0;
};
PreviewGeometry preview_geometry(const CompletionItem& row, const assets::Asset& asset, bool touch);
// The file that opens an asset and the pane kind that opens it; empty for none (the built-in font).
std::string asset_open_target(const assets::Asset& asset, uint32_t* pane);

// A font sample shows at most this much of the call's text.
inline constexpr size_t kPreviewSampleBytes = 40;
// Pictures grow by whole factors, so pixels stay square; smaller ones shrink smoothly.
inline float whole_when_large_scale(float scale) { return scale >= 1 ? std::floor(scale) : scale; }
// The frame of an animation shown at `time`: the first unless it moves and motion
// is allowed; `animating` is set when the frame depends on the time.
size_t preview_frame_index(const assets::Clip& clip, double time, bool* animating);

// One picture of the preview cache; an empty one (no size) records a build that failed.
struct PreviewPicture {
  uint64_t key = 0;
  uint32_t serial = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};

// Draws a font sample: the font editor registers one (its library builds on this
// one); without it samples are empty. Gives the buffer (rows of `width` words),
// its size and the drawn width.
struct FontSample {
  std::vector<uint32_t> pixels;
  int32_t width = 0;
  int32_t height = 0;
  int32_t drawn = 0;
};
using FontSampler = bool (*)(const std::vector<uint8_t>& json, const std::vector<uint8_t>& png, std::string_view text,
                             FontSample* out);
void setFontSampler(FontSampler sampler);

// Swatches of the colour picker's grids stand this many to a row.
inline constexpr int32_t kColourSwatchesPerRow = 8;

// What one opening of a picker wrote over its literal: the opening's text is
// written back on cancel, and its picks form one undo step unless the text
// changed elsewhere between them.
struct PickWrites {
  std::string opening_text;
  bool wrote = false;
  bool edited_elsewhere = false;
  uint64_t generation_at_open = 0;
  uint64_t generation_written = 0;
};

// Whether the host has a system colour panel; written by the host, read while building frames.
void set_colour_panel(bool present);
bool colour_panel();

// Music is heard for at most this long (kListenFrames at the clip rate): decoded
// whole, a long track or a module that never ends would take memory without bound.
inline constexpr uint32_t kListenSeconds = 300;
inline constexpr uint32_t kListenFrames = kListenSeconds * 44100;
// Music frames decoded per view frame: four seconds, so the view stays responsive.
inline constexpr uint32_t kListenStepFrames = 176400;
// The number an owner plays under on the session's audition voice; main thread.
uint32_t audition_voice(const void* owner);

// The hover card of the asset link under the pointer while the command modifier is held.
struct LinkCard {
  bool shown = false;
  AssetLink link;
  std::string title;
  std::string detail;
  std::string hint;
  std::vector<uint32_t> picture;  // 0xRRGGBBAA, rows top to bottom
  int32_t picture_width = 0;
  int32_t picture_height = 0;
  uint32_t generation = 0;  // links shown so far: the picture's generation
};

// The signature card's content: its lines of parameter pieces, the current
// parameter's row, the summary and link, and the card's size.
struct SignaturePiece {
  std::string text;
  int32_t param = -1;  // -1 for the function name and the ellipses
};
struct SignatureLayout {
  std::vector<std::vector<SignaturePiece>> lines;
  std::string param_name;
  std::string param_default;
  std::string param_line;
  std::string summary;
  std::string link;
  float width = 0;
  float height = 0;
};

class CodeView : public View {
 public:
  // Where a tile argument stands: its unit, the call, the tuple and the sheet.
  struct TilePlace {
    TileUnit unit = TileUnit::pixels;
    Pos call;
    Pos start;
    Pos end;
    std::string text;
    std::string image;
    int32_t grid = 0;
    bool animation = false;
  };
  // A tile tuple shown as a chip before its "(".
  struct TileChip {
    int32_t line = 0;
    int32_t column = 0;
    TileUnit unit = TileUnit::pixels;
    TileRect rect;
    std::string image;
  };
  // Where a colour literal stands and what a pick replaces.
  struct ColourPlace {
    Pos open;
    Range range;
    std::string text;
    Pos anchor;
    std::string name;
    bool named = false;
  };
  struct ColourSwatch {
    int32_t line = 0;
    int32_t column = 0;  // the anchor's
    uint32_t colour = 0;
  };

  // The colour picker's state; reset whenever it opens for a new literal.
  struct ColourPicker {
    bool open = false;
    bool keys = false;  // arrows move the selection
    Pos caret;
    Pos range_start;
    Pos opening;
    PickWrites writes;
    std::string name;
    std::string palette_id;
    std::vector<uint32_t> palette;
    std::vector<UsedColour> used;
    bool has_colour = false;
    uint32_t colour = 0;
    std::string alpha_text;
    float opacity = 1;
    int32_t selected = -1;
    int32_t hovered = -1;
    bool dragging_opacity = false;
    bool hovering_custom = false;
    uint32_t panel_request = 0;
  };

  // The tile picker's state; reset whenever it opens.
  struct TilePicker {
    bool open = false;
    bool keyboard = false;  // arrows pick cells
    TileUnit unit = TileUnit::pixels;
    std::string image;
    int32_t grid = kDefaultTileGrid;
    int32_t sheet_width = 0;
    int32_t sheet_height = 0;
    Pos caret;
    Pos start;
    Pos call;
    PickWrites writes;
    TileRect rect;
    bool has_rect = false;
    bool stale = false;     // the tuple stopped reading: the rect is the last good one
    bool computed = false;  // an element is worked out in code
    std::string note;
    std::string conflict;
    int32_t hover_column = -1;
    int32_t hover_row = -1;
    bool dragging = false;
    int32_t anchor_column = 0;
    int32_t anchor_row = 0;
    int32_t cursor_column = 0;
    int32_t cursor_row = 0;
  };

  CodeView();
  ~CodeView() override;

  // ---- View slots ----
  void layout() override;
  void build(double now) override;
  bool scrolling() override;
  void stopScrolling() override;
  void stepScroll(double now) override;
  void scrollMoved() override {}
  void resized(float old_width, float old_height) override;
  // Scrolling moves the text and keys edit it; other input keeps the View's handling.
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t action) override;
  void fieldEnded(const char* text, uint32_t how) override;
  uint32_t commandState(const char* name, const char** reason) const override;
  const TVUTextInput* textInput() override;
  void insertText(const char* text, uint32_t length) override;
  void setMarkedText(const char* text, uint32_t length, uint32_t start, uint32_t selected) override;
  void unmarkText() override;
  void setSelection(uint32_t start, uint32_t length) override { set_selection16(start, length); }
  uint32_t textInRange(uint32_t start, uint32_t length, char* buffer, uint32_t capacity) override;
  const char* accessName() const override;
  void prefsChanged() override;
  void attachGame(game::Session* s) override { session = s; }
  game::Session* game() override { return session; }
  void openAt(const char* name, const char* target) override;

  // ---- what the host drives (a null text counts as empty at the C interface) ----
  void set_text(std::string_view text);
  // One undoable edit; a plain text that is what undoing the assistant's newest
  // change gives undoes that change instead, so Redo brings it back.
  void replace_text(std::string_view text, EditKind kind = EditKind::plain);
  // Another view's text and undo history: one file shown twice keeps one history.
  void follow_text(const CodeView& source);
  // The number of changed lines afterwards.
  size_t replace_text_by(std::string_view text, std::string_view by);
  std::vector<int32_t> changed_lines() const;
  void clear_changed_lines();
  void set_lit_line(int32_t line);
  void paste(std::string_view text);
  void go_to(int64_t line, int64_t column);
  void set_module_name(std::string_view name);
  void set_sibling(std::string_view name, std::string_view text, bool remove);
  bool set_project_settings(std::string_view json);
  bool edit_action(uint32_t n);
  void scroll_to(float x, float y);
  uint32_t edit_state() const;
  std::string text() const { return editor.text(); }
  double wake_time() const;

  // ---- input (code_view_keys.cpp) ----
  // Whether the key was taken.
  bool handle_key(const TVUEvent& e);
  // Clicks, drags and taps on the text (code_view_pointer.cpp); whether taken.
  bool handle_text_pointer(const TVUEvent& e);
  // Text input, offsets in UTF-16 units over the whole text (code_view_text_input.cpp).
  void insert_text(std::string_view text);
  void set_marked_text(std::string_view text, uint32_t start, uint32_t length);
  void set_selection16(uint32_t start, uint32_t length);
  std::string text_in_range16(uint32_t start, uint32_t length) const;

  // ---- queries ----
  const CodeTheme& code_theme() const;
  float line_height() const;
  void ensure_metrics();
  float code_top() const;
  float visible_height() const;
  // The room the line numbers add beyond the 4-digit gutter, and the edges it moves.
  float gutter_extra() const;
  float gutter_width() const { return kGutterWidth + gutter_extra(); }
  float text_left() const { return kTextLeft + gutter_extra(); }
  float line_top_in_view(int32_t line) const;
  Pos hit(float x, float y) const;
  Box caret_rect() const;
  float measure_ui(uint32_t font, std::string_view text) const;
  Box diagnostic_close_rect(int32_t line) const;
  void changed();
  void after_edit(bool typed);
  void dismiss_completions();
  void sync_prefs();
  void run_checker_now();
  // The asset marks of the text as it stands, added to the diagnostics.
  void add_asset_diagnostics();
  // Finds the asset marks again when the names of the project's assets moved since they were found.
  void recheck_assets();
  bool sync_diagnostic_rows();
  // Closes the error rows of a line until the text is set anew.
  void close_error_rows(int32_t line);

  // ---- drawing (code_view_draw.cpp) ----
  uint64_t text_block_key(int32_t block) const;
  uint64_t gutter_block_key(int32_t block) const;
  void draw_text_block(int32_t block, CommandBuffer& out) const;
  void draw_gutter_block(int32_t block, CommandBuffer& out) const;
  void draw_changed_marks(CommandBuffer& out, int32_t first, int32_t last) const;
  void draw_lit_gutter(CommandBuffer& out) const;
  void draw_under(CommandBuffer& out, int32_t first, int32_t last) const;
  void draw_decor(CommandBuffer& out, int32_t first, int32_t last) const;
  void draw_caret(CommandBuffer& out) const;

  // ---- scrolling (code_view_scroll.cpp) ----
  void scroll_axes(ScrollAxis& x_axis, ScrollAxis& y_axis) const;
  bool scroll_gesture(const TVUEvent& ev);
  void scroll_moved();
  void clamp_scroll();
  void reveal_caret();

  // ---- find and replace (code_view_find.cpp) ----
  float find_bar_rows_height() const;
  // Whether the bar's first row needs two rows; `room` gets the width left for the query.
  bool find_bar_narrow(float* room = nullptr) const;
  float find_bar_height() const;
  float find_bar_top() const;
  bool find_in_tray() const;
  FindBarGeom find_bar_geom() const;
  FindBarGeom find_bar_geom_at_top() const;
  void draw_find_bar(CommandBuffer& out) const;
  void layout_find_bar();
  uint64_t find_bar_key() const;
  void set_find_query(std::string_view query);
  void set_find_replacement(std::string_view replacement);
  int32_t replace_matches(std::string_view query, std::string_view replacement, FindOptions options);
  void request_find_field(int32_t which);
  bool find_open() const { return find.shown; }

  // ---- the hooks of later features: closed, empty or false until built ----
  bool completions_shown() const;
  bool signature_visible() const;
  bool hover_link_shown() const;
  bool tile_picker_open() const;
  bool colour_picker_open() const;
  bool symbol_picker_open() const;
  bool typing_bar_shown() const;
  void hide_hover_link();
  void refresh_features(bool trigger, bool typed);
  void step_features();

  // ---- the completion list (code_view_completion.cpp) ----
  void update_completions();
  bool call_completions_now();
  bool accept_completion(size_t index);
  void install_completions(std::vector<CompletionItem> rows);
  bool completion_key(const TVUEvent& e);
  Box completion_rect() const;
  size_t completion_visible_rows() const;
  size_t completion_first_row() const;
  void layout_popup();
  void draw_popup(CommandBuffer& out) const;
  void draw_doc_pane(CommandBuffer& out) const;
  // The documentation pane beside (or over, or under) the popup, and its reference link.
  Box completion_doc_rect() const;
  std::string completion_reference() const;
  Box completion_reference_rect() const;
  // Opens the selected row's reference page; whether there was one.
  bool open_completion_reference();
  // Rows that stand for project assets, and the popup width they want.
  bool asset_list() const;
  float asset_list_width() const;
  const assets::Asset* completion_asset(size_t index);
  // Draws one asset row; the right edge left for the label.
  float draw_asset_row(CommandBuffer& out, size_t index, float x, float top, float width, float height) const;
  // The selected row's asset preview (its size as w and h), its open link, and opening the asset.
  const assets::Asset* selected_asset() const;
  Box asset_preview_size() const;
  std::string asset_open_words() const;
  Box asset_open_rect() const;
  bool open_asset();
  void draw_asset_preview(CommandBuffer& out, const Box& pane) const;
  // Option+Return and edit action 15: opens what the caret's argument offers; whether it did.
  bool show_picker();

  // ---- asset links and their hover card (code_view_link.cpp) ----
  // The link at a position; `is_asset` tells whether the string is an asset argument at all.
  bool asset_link_at(Pos pos, AssetLink* out, bool* is_asset);
  bool char_under(float x, float y, Pos* out);
  // Opens the link at a position; whether the string there is an asset argument.
  bool open_asset_at(Pos pos);
  void clear_link();
  void hover_link(float x, float y, bool active);
  const TVUPixels* link_pixels(uint32_t id);
  Box link_card_rect() const;
  void draw_link(CommandBuffer& out) const;
  const TVUPixels* pixels(uint32_t id) override;

  // ---- preview pictures (code_view_pictures.cpp) ----
  // Picture ids from kFirstPictureId up name cache entries; 0 is no picture.
  static constexpr uint32_t kFirstPictureId = 256;
  uint32_t asset_checker(float width, float height);
  uint32_t asset_tile_picture(const assets::Asset& asset, int32_t x, int32_t y, int32_t width, int32_t height);
  uint32_t asset_frame(const assets::Asset& asset, std::string_view animation, int32_t* width, int32_t* height,
                       double time);
  uint32_t asset_text_picture(const assets::Asset& asset, std::string_view text, int32_t* width, int32_t* height);
  uint32_t asset_map_picture(const assets::Asset& asset, int32_t* width, int32_t* height);
  bool wantsFrame() override;
  // ---- audition of sound and music rows (code_view_audition.cpp) ----
  // "2:jump" for the sound jump: the row's asset kind and name.
  static std::string asset_key(const CompletionItem& row);
  Box completion_play_rect(size_t index) const;
  bool asset_playing(size_t index) const;
  // Starts the row's audition, or stops it when it plays; whether it acted.
  bool play_asset(size_t index);
  void stop_asset();
  // Decodes a further slice of the music waiting to play, and plays it once decoded.
  void step_listen();
  bool play_decoded(const sound::Pcm& pcm, const std::string& key);
  // Brings the asset index up to date and notices ended auditions; run at the start of every frame.
  void step_assets();

  // ---- the colour picker (code_view_colour_picker.cpp) ----
  bool open_colour_swatch(int32_t line, int32_t column);
  bool open_colour_picker(bool keys);
  void refresh_colour();
  void close_colour_picker(bool keep);
  bool write_colour(uint32_t rgba, std::string_view alpha_text);
  bool pick_colour_at(int32_t index);
  bool pick_palette_colour(int32_t index);
  bool pick_used_colour(int32_t index);
  bool set_colour_opacity(float level);
  int32_t colour_swatch_of(uint32_t rgba) const;
  bool ask_colour_panel();
  bool colour_panel_chose(uint32_t request, uint32_t rgba, bool final);
  bool colour_panel_cancelled(uint32_t request);
  std::string colour_value() const;
  std::string colour_name_now() const;
  bool colour_key(const TVUEvent& event);
  // After an edit: follows the literal, or opens on a typed "(" of an empty named colour.
  void colour_after_edit(bool typed_paren);
  // Its card (code_view_colour_picker_draw.cpp): rectangles in view points, height 0 for none.
  Box colour_picker_rect() const;
  Box colour_palette_rect(int32_t index) const;
  Box colour_used_rect(int32_t index) const;
  Box colour_opacity_rect() const;
  Box colour_done_rect() const;
  Box colour_custom_rect() const;
  int32_t colour_swatch_at(float x, float y) const;
  bool colour_pointer(const TVUEvent& event);
  void layout_colour_picker_targets(Targets& into);
  void draw_colour_picker(CommandBuffer& out);
  void draw_colour_sets(CommandBuffer& out, float x, float right, float palette_label_top, float used_label_top,
                        float label_height);
  void draw_colour_opacity(CommandBuffer& out, float x, float right);
  void draw_colour_cell(CommandBuffer& out, const Box& r, uint32_t rgba, bool selected, bool hovered);

  // ---- what both pickers share (code_view_picker_writes.cpp) ----
  // Writes `text` over `range`, whose text is `current`, merged with the opening's earlier picks.
  void pick_write(PickWrites& writes, const Range& range, std::string_view current, std::string_view text);
  // Takes the opening's picks back in one undo; false when the text moved since, so
  // the caller writes the opening text back instead.
  bool pick_undo(const PickWrites& writes);
  // A floating picker of this size beside the literal starting at `start`, clear of `card` (width 0: none).
  Box picker_place(float w, float h, Pos start, const Box& card) const;
  // Their floating card (code_view_picker_card.cpp): the Done button on touch
  // (width 0 otherwise), the room the footer keeps right of the words, the
  // frame, and the footer with the literal's value, its words and Done or the keys.
  float picker_done_width() const;
  Box picker_done_rect(const Box& card) const;
  float picker_footer_right_part() const;
  void draw_picker_frame(CommandBuffer& out, const Box& card) const;
  void draw_picker_footer(CommandBuffer& out, const Box& card, float footer, float inset, const std::string& value,
                          bool has_value, const std::string& words, const Box& done) const;

  // ---- the tile picker (code_view_tile_picker.cpp, its card code_view_tile_picker_draw.cpp) ----
  bool open_tile_chip(int32_t line);
  bool open_tile_picker(bool keyboard);
  void close_tile_picker(bool keep);
  void refresh_tile();
  bool write_tile(const TileRect& rect);
  bool pick_tiles(int32_t column0, int32_t row0, int32_t column1, int32_t row1);
  std::string tile_value() const;
  std::string tile_words_now() const;
  const assets::Asset* tile_sheet() const;
  Box tile_picker_rect() const;
  Box tile_picker_place(bool avoid_card) const;
  bool tile_crowds_card() const;
  float tile_zoom_in(const Box& rect) const;
  float tile_zoom_now() const;
  Box tile_sheet_rect() const;
  Box tile_hit_rect() const;
  Box tile_open_rect() const;
  Box tile_done_rect() const;
  bool tile_cell_at(float x, float y, int32_t* column, int32_t* row) const;
  bool tile_key(const TVUEvent& event);
  bool tile_pointer(const TVUEvent& event);
  // Opens the picture in its editor, closing the picker; false when it has no file.
  bool open_tile_sheet();
  void layout_tile_picker_targets(Targets& into);
  void draw_tile_header(CommandBuffer& out, const Box& rect, float height);
  void draw_tile_sheet(CommandBuffer& out);
  void draw_tile_picker(CommandBuffer& out);
  // After an edit: follows the tuple, or opens on a typed "(" of an empty tile argument.
  void tile_after_edit(bool typed_paren);
  // Whether the pickers show in the picker dock rather than beside the code.
  bool picker_docked() const;

  // ---- tile chips and colour swatches in the lines (code_view_inlays.cpp) ----
  bool tile_place(Pos pos, TilePlace* place);
  bool colour_place(Pos pos, ColourPlace* place);
  // Rebuilds the chips, the swatches and every line's inlays when the text or the metrics moved.
  void sync_inlays();
  void colour_swatches_on_line(int32_t line, std::vector<Layout::Inlay>* inlays);
  Box tile_chip_rect(int32_t line, int32_t column) const;
  void draw_tile_chips(CommandBuffer& out, int32_t first, int32_t last);
  void draw_colour_swatches(CommandBuffer& out, int32_t first, int32_t last);
  void layout_tile_targets();
  void layout_colour_targets();

  // ---- the asset warnings card (code_view_warning.cpp) ----
  // The index in diagnostics of the asset warning the caret rests in, or -1.
  int32_t warning_at_caret() const;
  std::string warning_use_words() const;
  std::string warning_new_words() const;
  Box warning_card_rect() const;
  Box warning_use_rect() const;
  Box warning_new_rect() const;
  void layout_warning();
  void draw_warning(CommandBuffer& out) const;
  // The two fixes: the closest existing name in place of the string, and a new asset; whether they acted.
  bool use_closest_name();
  bool new_asset_for_warning();

  // ---- the signature card (code_view_signature.cpp) ----
  void scan_siblings();
  bool resolve_signature(const CallContext& call, Signature* out) const;
  void refresh_signature(bool trigger);
  bool signature_engaged() const;
  void show_parameters();
  void dismiss_signature();
  SignatureLayout signature_layout() const;
  Box signature_card_rect() const;
  Box signature_rect() const;
  Box signature_link_rect() const;
  bool open_signature_link();
  std::string signature_value() const;
  void layout_signature();
  void draw_signature(CommandBuffer& out) const;

  // ---- navigation and the symbol picker ----
  // The edited module first, then the project's other modules; `current` gets 0.
  std::vector<NavFile> nav_files(size_t& current);
  void go_to_entry(const NavEntry& entry);
  bool jump_to_definition(Pos pos);
  void open_symbol_picker(std::string_view query);
  void close_symbol_picker();
  void picker_refresh();
  void picker_reveal();
  size_t picker_visible_rows() const;
  void picker_type(std::string_view text);
  bool accept_symbol(size_t index);
  bool picker_key(const TVUEvent& e);
  bool picker_scroll_event(const TVUEvent& e);
  Box picker_rect() const;
  Box picker_field_rect() const;
  void layout_picker();
  void draw_picker(CommandBuffer& out) const;
  // How many rows the picker shows now (at least 1 while open).
  size_t picker_shown_rows() const;
  float picker_row_height() const;
  float picker_list_top() const;
  // "Tavlo API", "this file" or the module's file name.
  std::string picker_row_detail(const NavEntry& entry) const;

  // ---- the typing keys, the caret pad and the tray (code_view_typing.cpp, code_view_tray.cpp) ----
  // Performs a typing key; false when it did nothing.
  bool typing_key(const TVUTypingKey& key);
  // Phase 0 begins, 1 moves by (dx, dy) points, others end; whether the caret moved.
  bool caret_pad(uint32_t phase, float dx, float dy, double time);
  std::string caret_label(bool long_form) const;
  // Whether caret moves extend the selection: select mode is on and nothing was edited since.
  bool select_extends() const;
  // The tray is shown and begins above the view's bottom.
  bool tray_visible() const;
  uint32_t tray_mode() const { return tray.words[0]; }
  Box caret_pad_rect() const;
  void trayChanged() override;
  void layout_tray();
  void draw_tray(CommandBuffer& out);
  bool tray_event(const TVUEvent& ev);
  void menuChosen(uint32_t item) override;
  // The tray's activations (actions 18 to 21); whether one was taken.
  bool activate_tray(const Target& target, uint32_t flags);

  // ---- the picker dock (code_view_dock.cpp; the view itself picker_dock.cpp) ----
  void setPickerDock(bool docked) override;
  // The dock view, made on first use.
  PickerDock* dock_view();
  // In the dock view's points; all 0 when there is none.
  Box dock_box() const;
  Box dock_side() const;
  Box dock_room() const;
  int32_t dock_colour_columns() const;
  float dock_tile_zoom() const;
  Box dock_colour_swatch(bool used, int32_t index) const;
  Box dock_done_rect() const;
  float dock_content_w() const;
  float dock_content_h() const;
  void clamp_dock_scroll();
  bool dock_scroll(const TVUEvent& ev);
  uint64_t dock_key() const;
  void draw_dock(PickerDock& dock);

  // ---- members ----
  CaretPadMotion pad_motion;
  bool pad_dragging = false;
  float pad_point[2] = {};
  float symbols_scroll = 0;
  float symbols_top = 0;
  float symbols_height = 0;
  bool tray_opened_find = false;
  uint32_t variants_key = 0;  // index + 1 into the tray's keys of the menu asked for; 0 none
  bool select_mode = false;
  uint64_t select_generation = 0;
  bool dock_on = false;
  float dock_scroll_x = 0;
  float dock_scroll_y = 0;
  std::unique_ptr<PickerDock> dock;
  std::vector<int32_t> changed_list;
  int32_t lit_line = -1;
  std::string changed_by;
  uint64_t changed_generation = 0;
  int32_t card_warning = -1;
  Editor editor;
  Find find;
  int32_t find_field = -1;  // the find-bar field the host edits: 0 query, 1 replacement, -1 none
  Checker checker;
  game::Session* session = nullptr;
  assets::AssetIndex assets;  // the session's, brought up to date by each check
  std::vector<Diagnostic> diagnostics;
  std::vector<uint64_t> dismissed_diagnostics;
  uint64_t checked_generation = 0;  // 0 forces a check
  uint64_t checked_asset_names = 0;     // the asset index's names key when the asset marks were found
  uint32_t checked_asset_revision = 0;  // and its revision, so an unchanged index is not hashed again
  bool caret_diagnostic_hidden = false;
  double edit_time = 0;
  double now = 0;
  double blink_start = 0;
  std::string last_typed;
  SymbolIndex symbols;
  std::string open_module;
  int32_t open_line = -1;
  // The host has given the text (set or replaced): an open target waits for it,
  // even when the text given is empty.
  bool text_arrived = false;
  float scroll_x = 0;
  float scroll_y = 0;
  Scroller text_scroller{};  // the text's own; the View's vertical scroller is not used
  bool was_focused = false;
  bool metrics_valid = false;
  bool metrics_touch = false;
  uint32_t prefs_generation = 0;
  uint32_t metrics_generation = 0;
  uint32_t blocks_drawn = 0;  // text blocks rebuilt by the current frame
  uint32_t checks_run = 0;    // checks since the view was made
  TVUTextInput text_input{};  // the last record handed to the host
  // The text pointer from a press to its release.
  uint8_t pointer_mode = 0;  // PointerMode
  Pos drag_anchor_start;     // the word or line under the press (words and lines)
  Pos drag_anchor_end;
  Pos drag_anchor;           // the selection's anchor (characters)
  float press_point[2] = {};
  float pan_point[2] = {};
  int32_t press_clicks = 0;
  // Navigation: the other modules as navigation sees them, rebuilt after a sibling changes.
  std::vector<NavFile> sibling_files;
  bool sibling_files_valid = false;
  bool picker_open = false;
  std::string picker_query;
  std::string picker_marked;  // being composed by an input method
  std::vector<NavEntry> picker_entries;  // a snapshot taken when the picker opens
  std::vector<PickerMatch> picker_matches;
  uint32_t picker_selection = 0;
  uint32_t picker_scroll = 0;  // the match in the first shown row
  float picker_wheel = 0;      // scroll distance not yet turned into rows
  // The completion list: shown exactly while it has rows.
  std::vector<CompletionItem> completion_items;
  uint64_t completion_selected = 0;
  CompletionContext completion_context;
  // Entity and component names of the project, rebuilt once per text generation and sibling scan.
  std::vector<EntityName> entity_names;
  std::vector<std::string> component_names;
  uint64_t names_generation = ~0ull;
  bool names_valid = false;
  std::string preview_text;
  uint32_t preview_colour = 0;
  // The selected row's reference, looked up once per row key and help generation.
  mutable std::string reference_key;
  mutable std::string reference_value;
  mutable uint32_t reference_generation = 0;
  // The signature card: the call at the caret and what it resolved to.
  bool signature_no_preview = false;
  CallContext signature_call;
  Signature signature;
  int32_t signature_param = -1;
  bool signature_resolved = false;
  bool signature_armed = false;
  Pos signature_armed_paren;
  bool signature_dismissed = false;
  Pos signature_dismissed_paren;
  // The current parameter's reference line, looked up once per reference, name and help generation.
  mutable std::string param_line_key;
  mutable std::string param_line_text;
  mutable std::string param_line_second;
  std::vector<Symbol> sibling_symbols;
  bool siblings_scanned = false;
  std::vector<ModuleApi> sibling_apis;
  LinkCard link_card;
  std::vector<PreviewPicture> pictures;
  uint32_t picture_serial = 0;
  uint32_t pictures_generation = 0;
  bool preview_animating = false;
  TVUPixels pixels_record{};
  TVUPixels link_pixels_record{};
  std::vector<TileChip> tile_chips;
  std::vector<ColourSwatch> colour_swatch_list;
  ColourPicker colour;
  TilePicker tile;
  // What a line of a given text gives while nothing around it that the places
  // read changed (grid-map lines, assets, metrics); lines whose places were read
  // through other lines are found again each pass.
  struct LineInlays {
    std::vector<TileChip> chips;  // line fields unused
    std::vector<ColourSwatch> swatches;
    std::vector<Layout::Inlay> inlays;
  };
  std::unordered_map<uint64_t, LineInlays> inlay_cache;
  uint64_t inlay_context = 0;
  bool place_read_other_lines = false;  // set by tile_place and colour_place
  uint64_t inlays_generation = 0;  // the edit generation the chips and swatches were made at
  int32_t inlays_metrics = -1;     // and the layout's metrics generation
  std::string playing_asset;  // the asset_key being heard; empty when none
  std::shared_ptr<ListenJob> listen_job;
  // The go-to request for the host: open a module at a line.
  uint32_t goto_serial = 0;
  std::string goto_module;
  int32_t goto_line = 0;

 private:
  bool apply_open_target();
  // Feeds the pointer's movement since the last pan point to the scroller as one phase.
  void pan_step(const TVUEvent& e, uint32_t phase, bool moved);
  // Words or lines dragged over extend from the range first pressed, which stays selected.
  void select_from_anchor_range(Range at);
  // The line after block's last one.
  int32_t block_end(int32_t block) const {
    return std::min((block + 1) * kBlockLines, editor.buffer.line_count());
  }
  // Whether an error diagnostic starts on the line.
  bool error_starts_on(int32_t line) const;
  std::string document_value() const;
};

}  // namespace tvu::code
