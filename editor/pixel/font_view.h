// tvu::font::FontView: the font editor's pane (view kind 9). It owns one bitmap
// font document and shows its atlas zoomed onto the selected glyph, with a
// try-out text drawn in the font at three scales, a grid of every glyph to pick
// from, a pencil and an eraser that paint the glyph pixel by pixel, and a side
// panel of the font's source, size, character sets, smooth edges and metric
// steppers. Every change is one undoable step of the document; a stroke paints
// straight into the atlas and becomes its step when it ends. Main thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "editor/pixel/font_doc.h"
#include "editor/pixel/pixel_pane.h"

namespace tvu::font {

inline constexpr uint32_t kFontViewKind = 9;
// The band over a font whose description did not read.
inline constexpr const char* kFontDamagedWords =
    "This font couldn't be read, so it is shown empty. Editing it would replace the file.";

// Picture ids beside the atlas (the pane's picture 1).
inline constexpr uint32_t kPictureTry = 10;
inline constexpr uint32_t kPictureGrid = 11;

// Retained layers of the font view.
enum FontLayer : uint32_t {
  kLayerAtlas = 2,
  kLayerGuides = 3,
  kLayerSide = 22,
  kLayerLeft = 23,
};

// Tag kinds (Target::data[0]) of the font view's targets; the tag is data[1].
enum FontTag : uint32_t {
  kTagTool = 10,
  kTagTry = 11,
  kTagGlyph = 12,
  kTagChoose = 13,
  kTagSize = 14,
  kTagCharacters = 15,
  kTagSmooth = 16,
  kTagStepper = 17,
};

// The stepper rows, in panel order.
enum StepperRow : uint32_t { kRowLineHeight = 0, kRowBaseline = 1, kRowAdvance = 2, kRowLeft = 3, kRowTop = 4 };

// The glyph grid's base cell never grows past this (a larger glyph is drawn cut to its cell).
inline constexpr int32_t kMaxGridCell = 128;
// The grid picture is at most this tall; glyphs below it are left out of the picture.
inline constexpr int32_t kMaxGridPictureHeight = 16384;

// The sizes the size menu offers, in its row order (row ids 1 to 14).
inline constexpr int32_t kMenuSizes[] = {6, 7, 8, 9, 10, 11, 12, 14, 16, 18, 20, 24, 28, 32};

// The words a character set shows; any other name shows itself.
const char* setWords(const std::string& name);

class FontView : public pixel::PixelPane {
 public:
  // A text placed by the layout for the frame to draw.
  struct TextItem {
    enum Style : uint8_t { kHeading = 0, kBody = 1, kNote = 2, kCode = 3, kValue = 4 };
    Style style = kBody;
    float x = 0;
    float baseline = 0;
    float right = 0;  // drawn cut at this x; 0 for none
    std::string text;
    bool side = false;   // in the side panel (scrolls with the content)
    bool faded = false;  // drawn at 40 % of its colour's alpha
    bool centred = false;  // x is the middle of the text
  };

  // A picture handed to the renderer by id, rebuilt when its key changes.
  struct Picture {
    std::vector<uint32_t> words;
    int32_t width = 1;
    int32_t height = 1;
    uint32_t generation = 1;
    uint64_t key = 0;
  };

  FontView();
  ~FontView() override;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;

  // ---- the host's pixel commands: undo, redo, zoom in, zoom out and fit ----
  bool pixelCommand(uint32_t command) override;
  bool runsCommand(uint32_t command) const override;
  // A description that is not JSON, not an object or another kind of file's:
  // the view shows an empty font read-only (`damaged`) rather than adopt it.
  static bool unreadable(const char* json, uint64_t length);
  // 1 when the font can be undone, 2 when it can be redone.
  uint32_t pixelState() const override;

  // ---- editing ----
  // After any change: laid out and drawn again; the selection moves to a glyph
  // that exists ("A", else the smallest code point) unless the font has none.
  void edited();
  bool commit(const Op& op);
  bool commit(const std::vector<Op>& ops);
  // Drops a stroke under way (its pixels put back), then undoes or redoes a step.
  void undo(bool redo);
  // Ends a stroke: its pixels are put back and, when `commitIt`, re-applied as one step.
  void endStroke(bool commitIt);
  // Drops a stroke without putting its pixels back (the document is being loaded anew).
  void dropStroke();
  void pick(uint32_t codepoint);
  void syncCanvas();
  // One setting changed: rasterised again from the source file when there is
  // one, else stored as a plain setting edit.
  void changeSetting(uint8_t key, const std::string& text);
  // A TrueType or OpenType file chosen to make the font from; false when it makes none.
  bool importFile(const char* name, const uint8_t* data, uint64_t length);
  void paintAt(int32_t x, int32_t y);
  void strokeTo(int32_t x, int32_t y);
  void toggleCharacters(uint32_t set);
  void step(uint32_t row, int32_t by);
  // The selected glyph, or null.
  const GlyphInfo* glyph() const;
  // The selected glyph's box clipped to the atlas; false when nothing of it is left.
  bool glyphBox(int32_t box[4]) const;
  bool hasSource() const { return document.state.file != nullptr && !document.state.file->empty(); }
  // A stroke is under way or a finger pans: the host must not save now.
  bool busy() const { return stroking || fingerPanning; }
  // The siblings' texts become the document's scripts, in name order.
  void siblingsChanged();

  // ---- layout and frame ----
  uint64_t layoutKey() const;
  std::string caption();
  void ensureTry();
  void ensureGrid();
  // The panel's width for a view this wide at this density.
  static float panelWidth(float viewWidth, bool touchDensity);

  // ---- fields ----
  FontDoc document;
  uint32_t selected = 'A';
  bool eraser = false;
  std::string tryText;
  std::map<std::string, std::vector<uint8_t>, std::less<>> siblings;
  std::vector<std::string> siblingNames;
  std::vector<TextItem> textItems;
  std::vector<uint32_t> gridCodepoints;
  int32_t gridCell = 10;
  int32_t gridColumns = 1;
  int32_t gridZoom = 2;
  float previewScales[3] = {1, 2, 4};
  float previewRows[3] = {0, 0, 0};
  Picture tryPicture;
  Picture gridPicture;
  bool stroking = false;
  uint32_t strokeCodepoint = 0;
  int32_t strokePoint[2] = {0, 0};
  std::vector<PixelChange> strokeChanges;

  // Regions placed by the layout (x0, y0, x1, y1).
  float split = 0;
  float tryArea[4] = {};
  float gridArea[4] = {};
  float leftArea[4] = {};  // the left column between the bar and the canvas
  float toolArea[4] = {};  // the tool strip around the two tool buttons

 private:
  void layoutLeft(float m);
  void layoutSide(float m);
  float stepperRow(uint32_t row, const char* label, int32_t value, float x0, float x1, float y);
  float paragraph(const std::string& text, float x0, float x1, float y);
  void heading(const char* text, float x, float* y, bool side);
  void drawAtlas();
  void drawGuides();
  void drawLeft();
  void drawTools();
  void drawSide();
  void drawItems(CommandBuffer& cb, bool side);
  bool keyDown(const TVUEvent& e);
};

// The font view of the view factory.
View* makeFontView();

}  // namespace tvu::font
