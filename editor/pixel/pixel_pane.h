// tvu::pixel::PixelPane: the common base of the pixel editors' panes. It shows
// a picture of a given size at a zoom inside the pane's canvas area, pans and
// zooms it from the trackpad, the wheel and two-finger touch, draws the
// checkerboard behind transparent pixels, the pixel grid and the hovered
// pixel's outline, hands pictures to the renderer by id, and draws the pane
// bar with its more menu. It owns no document; the derived views decide the
// canvas area, the picture and what a press does. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/scroller.h"
#include "editor/kit/view.h"

namespace tvu::pixel {

// A touch press finds a target this many points outside its rectangle.
inline constexpr float kTouchSlop = 6;

// The zoom table: screen points per picture pixel.
inline constexpr uint32_t kZoomLevelCount = 19;
inline constexpr float kMinZoom = 0.125f;
inline constexpr float kMaxZoom = 64;
// A fitted picture fills at most this share of the canvas area's smaller side.
inline constexpr float kFitShare = 0.85f;
// With snap zoom, gesture amounts (natural-log units) are taken in steps of this.
inline constexpr float kSnapStep = 0.18f;

// Picture ids every pixel pane hands out.
inline constexpr uint32_t kPictureMain = 1;
inline constexpr uint32_t kPictureChecker = 2;
// Layers of the pane.
inline constexpr uint32_t kLayerChecker = 1;
inline constexpr uint32_t kLayerHover = 5;
inline constexpr uint32_t kLayerBar = 20;
// The tool strip, or the tray's named tool cells.
inline constexpr uint32_t kLayerTools = 21;
// The band under the bar that says why the document is read-only.
inline constexpr uint32_t kLayerBand = 50;

// Tag kinds of the pane bar's buttons (Target::data[0]); the tag is data[1].
inline constexpr uint32_t kTagPaneKind = 1;
inline constexpr uint32_t kTagPaneMore = 2;
// The damaged document's band: the button that lets the person edit it anyway.
inline constexpr uint32_t kTagStartOver = 3;

// Menu row ids of the pane menu.
enum PaneMenuRow : uint32_t {
  kMenuSplitRight = 9000,
  kMenuSplitBelow = 9001,
  kMenuChangeView = 9002,
  kMenuClose = 9003
};

const float* zoomLevels(uint32_t* count);

// `colour` (0xRRGGBBAA) with its alpha byte replaced.
inline uint32_t withAlpha(uint32_t colour, uint32_t alpha) { return (colour & ~uint32_t{0xFF}) | alpha; }

// A rectangle as TVULayer clips want it: x, y, width, height.
void clipOf(const float area[4], float out[4]);

// What a pane with no document open shows over its canvas area, and the button that makes one.
struct EmptyState {
  kit::Icon icon;
  const char* title;    // English, looked up
  const char* message;  // English, looked up
  const char* button;   // English, looked up
  const char* buttonName;
  uint32_t buttonTag;
  uint32_t layer;
};

// How one cell of the tool strip looks: the kit's icon, or where the kit has
// none a pixel glyph (kNoGlyph for neither), lit when the tool or switch is on.
inline constexpr uint32_t kNoGlyph = 0xFFFFFFFFu;
struct ToolLook {
  kit::Icon icon = kit::Icon::None;
  uint32_t glyph = kNoGlyph;
  bool on = false;
};

// The tray's grid of named tool cells: as many columns as fit between the
// view's bounds, every cell of one width.
struct TrayGrid {
  float top = 0;
  uint32_t columns = 1;
  float cellWidth = 0;
};

struct ParagraphSize {
  float height;
  uint32_t lines;
};

class PixelPane : public View {
 public:
  // ---- geometry and zoom ----
  float fitScale() const;
  void fit();
  void placeCanvas();
  void zoomTo(float zoom, float x, float y);
  void zoomStep(int32_t steps, float x, float y);
  // Floor division, so points left of or above the picture give negative numbers.
  bool toPixel(float x, float y, int32_t* column, int32_t* row) const;
  void imageRect(float out[4]) const;

  // ---- pointer, gestures, momentum ----
  void hoverAt(float x, float y);
  bool panGesture(const TVUEvent& ev);
  void fingerPanStart(const TVUEvent& ev);
  bool fingerPan(const TVUEvent& ev);
  bool navigate(const TVUEvent& ev);

  bool scrolling() override;
  void stopScrolling() override;
  void stepScroll(double now) override;

  // ---- drawing ----
  void ensureChecker();
  void drawChecker(uint64_t salt);
  void drawPixelGrid(CommandBuffer& cb, float cell, int32_t columns, int32_t rows);
  // The outline starts on the snap grid (the cell size when a snap side is 0):
  // the tilemap view snaps to one map cell and outlines a whole stamp.
  void drawHover(int32_t cellWidth, int32_t cellHeight, int32_t snapWidth = 0, int32_t snapHeight = 0);
  const TVUPixels* pixelsOf(uint32_t id, uint32_t generation, int32_t width, int32_t height, const uint32_t* rgba);
  // The checkerboard as the renderer takes it.
  const TVUPixels* checkerPixels();

  // A target of the view with its tag numbers (data[0], data[1]) and layer.
  int32_t addTarget(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
                    float y1, uint32_t actions, uint32_t layer, uint32_t tagKind, uint32_t tag, bool scrolls = false);

  // ---- pane bar ----
  int32_t barButton(uint32_t tagKind, uint32_t tag, const char* name, const char* label, float x0, float x1,
                    uint32_t flags, uint32_t layer);
  const Target* findTag(uint32_t tagKind, uint32_t tag) const;
  void layoutBarBase(const char* title, float* right, float* left);
  // Where the asset's chip ends in the bar (the bar's left part when there is none).
  float barChipRight() const;
  // The bar's layer when it must be drawn again, else null: its key is the
  // interaction state of the view's bar buttons on `keyLayer`, the layout,
  // the zoom and the asset's name.
  CommandBuffer* freshBar(uint32_t keyLayer);
  void drawBarBase(CommandBuffer& cb, const char* title, kit::Icon icon, const char* note);
  ParagraphSize paragraph(CommandBuffer& cb, float x, float y, float width, kit::TypeRole role, const char* text,
                          uint32_t colour, float maxHeight);
  void openPaneMenu(const Target& target);
  // The bar and the empty state laid out over the whole pane below it.
  void layoutEmpty(const char* paneTitle, const EmptyState& empty);
  void drawEmpty(const EmptyState& empty);

  // ---- the tool strip ----
  // Draws the cells on kLayerTools within `area`: icons on the kit's strip, or
  // in the tray named cells whose names are their labels less the key hint.
  void drawToolCells(const float area[4], bool inTray);
  // How a cell of the strip looks; each pixel editor knows its own tools.
  virtual ToolLook toolLook(const Target& target) const {
    (void)target;
    return {};
  }
  // The tray's cells from `top` across the view, at most `mostColumns` wide.
  TrayGrid trayGrid(float top, uint32_t mostColumns) const;
  // The rectangle of the `at`th cell; false when it would reach the view's foot.
  bool trayCell(const TrayGrid& grid, uint32_t at, float out[4]) const;

  // ---- canvas gestures ----
  // The target a press lands on (with the touch slop for fingers), or -1.
  int32_t pressedTarget(const TVUEvent& e) const;
  // A finger on the canvas pans it instead of drawing once a pen has been
  // seen, or always when the person draws with the pencil only.
  bool fingerPans(const TVUEvent& e) const;
  // The start of a canvas press: a panning finger starts its pan (answering
  // true, the press is taken) and a pen is remembered for the next fingers.
  bool fingerPanPress(const TVUEvent& e);
  // The Command chords run their pixel command here and other Control chords
  // are the host's: answers whether the key press was such a chord, with the
  // answer to give in `*taken`.
  bool chordKey(const TVUEvent& e, bool* taken);
  // The pointer left the pane: the hover outline goes.
  bool exitEvent(const TVUEvent& e);

  // ---- the read-only band under the bar ----
  // Lays out the band's text and its one button from `top`; answers the band's bottom.
  float layoutBand(float top, const char* name, const std::string& words, const char* buttonName,
                   const char* buttonLabel, uint32_t buttonTag);
  // Draws the band laid out with `buttonTag` beside the glyph (a pixel glyph); nothing when there is none.
  void drawBand(uint32_t glyph, const std::string& words, const char* buttonLabel, uint32_t buttonTag);

  // ---- a document whose file did not read ----
  // Lays out the damaged band, saying `words` (as shown), when the document
  // is damaged; answers where the content starts.
  float layoutDamaged(float top, const char* namePrefix, const std::string& words);
  void drawDamaged(const std::string& words);
  // The answer to an event while damaged: navigation, the pane bar, the band,
  // the zoom chords and the host's own chords go on; anything that could
  // change the document is taken and dropped.
  bool damagedEvent(const TVUEvent& e);
  // While damaged only the zoom commands run.
  bool commandRefused(uint32_t command) const;
  // Whether a press on the target is refused while damaged; "Start Over" ends the damaged state.
  bool activationRefused(const Target& target);

  // ---- the host's numbered pixel commands ----
  // Runs one; answers whether the view took it. Each pixel editor keeps its own subset.
  virtual bool pixelCommand(uint32_t command) {
    (void)command;
    return false;
  }
  // Whether the view runs the command: the Command chords offer only those.
  virtual bool runsCommand(uint32_t command) const {
    (void)command;
    return false;
  }
  // The command (a TVUPixelCommand) the Command chord of a key press runs here, or -1.
  int32_t chordCommand(const TVUEvent& e) const;
  // The state bits the host's menus read (undo, redo, selection, clipboard, floating paste).
  virtual uint32_t pixelState() const { return 0; }

  kit::Painter painterFor(CommandBuffer& cb) const;
  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }
  // The canvas area as a layer clip.
  void canvasClip(float out[4]) const { clipOf(canvasArea, out); }

  // ---- fields ----
  std::string assetName;
  // The file's text did not read (not JSON, or not this kind of document): the
  // view shows an empty document read-only, so that no edit replaces the file,
  // until the person chooses "Start Over".
  bool damaged = false;
  // The height of the band under the bar, 0 when none is shown.
  float bandHeight = 0;
  // The document generation the project's files last held: taken when the host
  // loads or replaces the file, so a parked view knows whether it has edits to hand over.
  uint32_t filesGeneration = 0;
  float barHeight = 32;
  // The asset's chip and the bar's note end here, before the bar's own buttons.
  float barTextRight = 0;
  // The layout key the targets were laid out under; retained layers mix it in.
  uint64_t laidOutKey = 0;
  float canvasArea[4] = {0, 0, 0, 0};
  int32_t pictureWidth = 16;
  int32_t pictureHeight = 16;
  int32_t fitRect[4] = {0, 0, 0, 0};
  float zoom = 0;
  float zoomAccumulator = 0;
  float pan[2] = {0, 0};
  float origin[2] = {0, 0};
  bool hovering = false;
  int32_t hoverPixel[2] = {0, 0};
  bool penSeen = false;
  bool fingerPanning = false;
  float lastFinger[2] = {0, 0};
  uint8_t fingerPhase = 1;
  Scroller paneScroller{};
  std::vector<uint32_t> checker;
  int32_t checkerWidth = 0;
  int32_t checkerHeight = 0;
  float checkerCell = 4;
  uint32_t checkerGeneration = 0;
  uint64_t checkerKey = 0;
  TVUPixels pixelsRecord{};

 protected:
  PixelPane() = default;
  ~PixelPane() override = default;
  bool insideCanvas(float x, float y) const {
    return x >= canvasArea[0] && x < canvasArea[2] && y >= canvasArea[1] && y < canvasArea[3];
  }

 private:
  bool fitRectEmpty() const { return fitRect[2] <= fitRect[0] || fitRect[3] <= fitRect[1]; }
};

}  // namespace tvu::pixel
