// tvu::pixel::SpriteView: the sprite editor's pane (view kind 7). It owns one
// sprite document and shows it with a pane bar, a tool strip, the zoomable
// canvas with its grids, selection outline and status line, a side panel of
// colours, palette and layers, an animation strip at the foot and, on touch
// screens, a floating edit capsule. Pictures reach the renderer by id with
// generations: the composite, the checkerboard, the floating paste, each
// layer's thumbnail and each grid cell. Main thread only.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/sprite_doc.h"
#include "editor/pixel/sprite_sheets.h"
#include "editor/pixel/sprite_export.h"
#include "editor/pixel/sprite_stroke.h"

namespace tvu::pixel {

inline constexpr uint32_t kSpriteViewKind = 7;
inline constexpr uint32_t kLastPixelCommand = 23;

// The pixel state bits the host's menus read.
inline constexpr uint32_t kPixelStateCanUndo = 1;
inline constexpr uint32_t kPixelStateCanRedo = 2;
inline constexpr uint32_t kPixelStateSelection = 4;
inline constexpr uint32_t kPixelStateClipboard = 8;
inline constexpr uint32_t kPixelStateFloating = 16;

// Picture ids of the sprite view beside the pane's 1 and 2.
inline constexpr uint32_t kPictureFloating = 3;
inline constexpr uint32_t kPictureReplaceCurrent = 6;  // the replace sheet's picture now
inline constexpr uint32_t kPictureReplaceFitted = 7;   // and as it would be written
inline constexpr uint32_t kPictureStyleBase = 8;       // + the style sheet's choice
inline constexpr uint32_t kPictureExportStrip = 5;
inline constexpr uint32_t kPictureLayerBase = 256;    // + layer uid
inline constexpr uint32_t kPictureCellBase = 65536;  // + grid cell number

// Retained layers of the sprite view.
enum SpriteLayer : uint32_t {
  kLayerPicture = 2,
  kLayerGrids = 3,
  kLayerSelection = 4,
  kLayerSide = 22,
  kLayerFoot = 23,
  kLayerStatus = 24,
  kLayerCapsule = 25,
  kLayerResizeSheet = 40,
  kLayerBanner = kLayerBand,
  kLayerCopySheet = 51,
  kLayerSwapNote = 52,
  kLayerReplaceSheet = 53,
  kLayerStyleSheet = 54,
  kLayerExport = 40,  // the export sheet: never drawn beside the resize sheet
};

// Tag kinds (Target::data[0]) of the sprite view's targets.
enum SpriteTag : uint32_t {
  kTagTool = 10,
  kTagGrid = 11,
  kTagSymmetry = 12,
  kTagSettings = 13,
  kTagColour = 14,
  kTagSwap = 15,
  kTagSecondColour = 16,
  kTagPalette = 17,
  kTagSwatch = 18,
  kTagRecent = 19,
  kTagClear = 20,
  kTagLayerAdd = 21,
  kTagLayerList = 12,
  kTagLayerRow = 22,
  kTagLayerVisible = 23,
  kTagLayerLocked = 24,
  kTagSheetTab = 25,
  kTagClipTab = 26,
  kTagClipAdd = 27,
  kTagPlay = 28,
  kTagFps = 29,
  kTagOnion = 30,
  kTagFrame = 31,
  kTagFrameAdd = 32,
  kTagUndo = 33,
  kTagRedo = 34,
  kTagCut = 35,
  kTagCopy = 36,
  kTagPaste = 37,
  kTagCanvas = 38,
  kTagHex = 39,
  kTagAddTiles = 48,
  kTagIsolate = 49,
  kTagNewImage = 50,
  // The resize sheet's.
  kTagResizeWidth = 40,
  kTagResizeHeight = 41,
  kTagResizeLock = 42,
  kTagResizePreset = 43,
  kTagResizeMode = 44,
  kTagResizeAnchor = 45,
  kTagResizeCancel = 46,
  kTagResizeApply = 47,
  // The pack banner's and the edit-a-copy sheet's.
  kTagEditCopy = 51,
  kTagCopyName = 52,
  kTagCopyFrame = 53,
  kTagCopyWhole = 54,
  kTagCopyRewrite = 55,
  kTagCopyCancel = 56,
  kTagCopyApply = 57,
  // The placeholder bar's, the reference note's, the swap note's and the replace and style sheets'.
  kTagReplaceWith = 67,
  kTagDraw = 68,
  kTagRemoveReference = 69,
  kTagReplaceFit = 70,
  kTagReplaceKeep = 71,
  kTagReplaceCancel = 72,
  kTagReplaceApply = 73,
  kTagStyleChoice = 74,
  kTagStyleAnother = 75,
  kTagStyleCancel = 76,
  kTagStyleApply = 77,
  kTagSwapUndo = 78,
  // The export sheet's.
  kTagExportKind = 58,
  kTagExportAnimation = 59,
  kTagExportFrame = 60,
  kTagExportScale = 61,
  kTagExportClose = 63,
  kTagExportCancel = 64,
  kTagExportCopy = 65,
  kTagExportSave = 66,
};

// The pane with no picture open.
// tavlo-texts: texts at 2, 3, 4 (the empty state shows them, through a variable)
inline constexpr EmptyState kEmptySprite{kit::Icon::Pencil, "No Image", "Draw a sprite, a tileset or a background.",
                                        "New Image\u2026", "sprite.new", kTagNewImage, kLayerSide};

// The host's open requests for the export the sheet hands over.
inline constexpr uint32_t kOpenSaveExport = 15;
inline constexpr uint32_t kOpenCopyExport = 16;

// What a text field the view asked for holds.
enum SpriteField : uint8_t {
  kFieldColour = 1,
  kFieldLayerName = 2,
  kFieldClipName = 3,
  kFieldNewClip = 4,
  kFieldResizeWidth = 5,
  kFieldResizeHeight = 6,
  kFieldCopyName = 7,
};

// "#rgb", "rrggbb" or "rrggbbaa" (one "#" optional, anything after a space
// ignored) as 0xRRGGBBAA; false for any other text.
bool parseColourText(std::string_view text, uint32_t* colour);

// A typed resize size: digits alone, capped at 4096 (the sheet clamps to 1..1024); false for other text.
bool readResizeNumber(const char* text, int32_t* value);

// Draws a straight horizontal or vertical line in 4-point dashes, 1 point wide,
// alternately in `first` (the first dash) and `second`.
void dashLine(CommandBuffer& cb, uint32_t first, uint32_t second, float x0, float y0, float x1, float y1);
// Fills the rectangle with the first checker colour and puts squares of side
// `cell` in the second on alternate cells (the top-left one second).
void cellChecker(CommandBuffer& cb, const Theme& theme, float x0, float y0, float x1, float y1, float cell);

class SpriteView : public PixelPane {
 public:
  struct ThumbGeneration {
    uint32_t uid;
    uint32_t generation;
  };

  SpriteView();
  ~SpriteView() override;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  const char* accessName() const override;
  uint32_t commandState(const char* command, const char** reason) const override;
  const TVUPixels* pixels(uint32_t id) override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }

  // ---- the file ----
  void setFile(std::string_view name);
  // The host's bytes of the view's file; returns the document's load result.
  bool setImage(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength);
  bool replaceImage(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength);
  // The after-edit step: canvas synced, laid out again when the key moved, drawn again.
  void edited();
  // A stroke is under way or a finger pan runs: the host must not save now.
  bool busy() const { return stroke.active || fingerPanning; }

  // ---- input and commands ----
  bool event(const TVUEvent& e) override;
  bool canvasEvent(const TVUEvent& e);
  using SheetCall = void (*)(SpriteView&);
  // The events of a modal sheet: pointer gestures and presses outside its
  // targets swallowed, Return applies unless one of `cancelTags` has the focus
  // (then the View presses it), Escape closes, the rest to the View.
  bool modalSheetEvent(const TVUEvent& e, std::initializer_list<uint32_t> cancelTags, SheetCall apply,
                       SheetCall close);
  bool tileEvent(const TVUEvent& e);
  bool keyDown(const TVUEvent& e);
  // Ignores values past the last tool; a tool that drops a floating paste commits it first.
  void setTool(Tool chosen);
  // With option: the Eyedropper, except Select and Magic Wand with shift too.
  Tool effectiveTool(uint32_t modifiers) const;
  // A numbered pixel command; numbers past the last do nothing.
  void command(uint32_t c);
  // A stroke under way ends as its release would.
  void endStroke();
  // The document's two counters as a handler found them when its work began.
  struct GuardMark {
    uint32_t generation;
    uint32_t settingsGeneration;
  };
  GuardMark guardBegin() const { return GuardMark{doc.generation, doc.settingsGeneration}; }
  // Ends a handler's read-only guard: a pack picture keeps its file unchanged
  // (a settings-only change stays on screen but is not saved); settingsOnly
  // describes only the handler that set it.
  void guardEnd(const GuardMark& mark);
  // Rolls a pack picture back to the file it was loaded from when the handler changed it.
  void keepReadOnly(const GuardMark& mark);
  // Runs command(); every value is taken, those past the last doing nothing.
  bool pixelCommand(uint32_t c) override {
    command(c);
    return true;
  }
  bool runsCommand(uint32_t c) const override {
    (void)c;
    return true;
  }
  // The pixel state bits: undo, redo, selection, clipboard, floating paste.
  uint32_t pixelState() const override;
  bool activate(const Target& target, uint32_t how) override;
  // The view's own controls, under the guard of activate.
  bool activateControl(const Target& target, uint32_t how);

  // ---- the resize sheet ----
  struct ResizeSheet {
    bool open = false;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t mode = 0;    // 0 Canvas, 1 Scale
    uint8_t anchor = 0;  // 0..8 row by row from the top left
    bool keepRatio = false;
    // While a size field is open: the size before it, and whether its text reads as a size.
    int32_t widthBefore = 0;
    int32_t heightBefore = 0;
    bool typedUnreadable = false;
    // Where layoutResize placed the card and the things drawn without a target.
    float card[4] = {0, 0, 0, 0};
    float titleBaseline = 0;
    float subtitleBaseline = 0;
    float helpTop = 0;
    float fieldRowTop = 0;
    float segmentedX = 0;
    float segmentedY = 0;
  };
  void openResize();
  void closeResize();
  bool canResize() const;
  void applyResize();
  void setResizeSize(int32_t w, int32_t h, bool widthDrives);
  // A size field's text as the side it edits: false, and the Resize button off, when it reads as no size.
  bool resizeTyped(std::string_view text, uint8_t kind);
  bool resizeActivate(const Target& target);
  bool resizeEvent(const TVUEvent& e);
  // The card laid out after the view's own targets, which lose their access actions meanwhile.
  void layoutResize();
  void drawResize();
  ResizeSheet resizeSheet;

  // ---- pack pictures and the edit-a-copy sheet ----
  using PackInfo = pixel::PackInfo;
  using CopySheet = pixel::CopySheet;
  // The project's file panel parks a file for the next sprite view of its window that opens it.
  static void askCopy(const game::Session* window, std::string_view name);
  void closeCopy();
  void openAt(const char* file, const char* target) override;
  void applyOpenTarget();
  void readPack();
  std::string bannerWords() const;
  void openCopy(int32_t x, int32_t y);
  bool chosenFrame(credits::Frame* out, int32_t x, int32_t y) const;
  void planCopy();
  // The copy the sheet describes; `rewrite` also points the project's scripts at it.
  credits::CopyPlan copyPlan(bool rewrite) const;
  void applyCopy();
  float layoutBanner(float top);
  void drawBanner();
  void layoutCopy();
  void drawCopy();
  bool copyActivate(const Target& target);
  bool copyEvent(const TVUEvent& e);
  void notePackCopy();
  void notePaste();
  PackInfo pack;
  CopySheet copySheet;

  // ---- placeholders, outside changes and the swap note ----
  using PlaceholderInfo = pixel::PlaceholderInfo;
  using SwapNote = pixel::SwapNote;
  static void askDraw(const game::Session* window, std::string_view name);
  static void askReplace(const game::Session* window, std::string_view name);
  static void askStyle(const game::Session* window, std::string_view name);
  // The bytes decode to exactly the picture the document would save.
  bool shows(const std::vector<uint8_t>& png);
  void readPlaceholder();
  bool startDrawing();
  void askPicture();
  void followFile(const std::vector<uint8_t>* png, const std::vector<uint8_t>* meta);
  void showSwapNote(const std::string& text);
  bool placeholderBarShown() const;
  float layoutPlaceholderBar(float top);
  void drawPlaceholderBar();
  void layoutReference(float x0, float x1, float* y);
  void layoutSwapNote();
  void drawSwapNote();
  bool swapActivate(const Target& target);
  bool swapEvent(const TVUEvent& e);
  // The project's change count, which a swap note's Undo waits on; 0 without a session.
  uint64_t projectChangeCount() const;
  PlaceholderInfo placeholder;
  SwapNote swapNote;

  // ---- the replace-by-picture and art-style sheets ----
  using ReplaceSheet = pixel::ReplaceSheet;
  using StyleSheet = pixel::StyleSheet;
  bool picturePixels(const char* name, const uint8_t* rgba, int32_t w, int32_t h);
  uint32_t pictureBytes(const char* name, const uint8_t* bytes, uint64_t length);
  void openReplace(const std::string& pictureName, std::vector<uint32_t> words, int32_t w, int32_t h);
  void planReplace();
  void applyReplace();
  void closeReplace();
  void openStyle();
  void applyStyle();
  void closeStyle();
  void layoutReplace();
  void drawReplace();
  void layoutStyle();
  void drawStyle();
  ReplaceSheet replaceSheet;
  StyleSheet styleSheet;
  // ---- the export sheet ----
  struct ExportSheet {
    bool open = false;
    ExportChoice choice{};
    uint8_t lastKind = 255;  // of the last hand-over; 255 none
    double previewStart = 0;
    std::vector<uint8_t> bytes;  // for `key`
    uint64_t key = 0;
    std::vector<uint8_t> handedBytes;
    std::string handedName;
    std::vector<uint32_t> strip;  // picture id 5: the chosen clip's cells in a row
    uint64_t stripKey = 0;
    uint32_t stripGeneration = 0;
    float sheet[4] = {};
    float preview[4] = {};
    float info[4] = {};  // the information line
    float file[4] = {};  // the file name line
    float hint[4] = {};
    float titleBottom = 0;
  };
  // "file.export-sprite" opens the export sheet; answers whether it is open. Other commands are not ours.
  bool perform(const char* command);
  // A kind above 3 and a negative clip mean none given.
  void openExport(uint8_t kind, int32_t clip);
  void setExportChoice(const ExportChoice& chosen);
  void closeExport();
  const std::vector<uint8_t>& exportBytes();
  std::string exportName() const;
  // 15 saves, 16 copies.
  void exportHandOver(uint32_t request);
  bool exportDragAt(float x, float y);
  int32_t exportGifFrame() const;
  void openExportClipMenu(const Target& target);
  bool exportActivate(const Target& target);
  bool exportEvent(const TVUEvent& e);
  void layoutExport();
  void drawExport();
  // The line under the preview: sizes, what the export holds and its file size.
  std::string exportInfo();
  const std::vector<uint32_t>* exportStripPixels(uint32_t* generation);
  ExportSheet exportSheet;

  // ---- menus and fields ----
  void openCanvasMenu(float x, float y);
  void openLayerMenu(int32_t layer, float x, float y);
  void openSettings(const Target& target);
  void openFrameMenu(int32_t frame, float x, float y);
  void openClipMenu(int32_t clip, float x, float y);
  void openFpsMenu(const Target& target);
  void openPaletteMenu(const Target& target);
  void menuChosen(uint32_t id) override;
  // One menu row's effect, under the guard of menuChosen.
  void answerMenu(uint32_t id);
  void fieldEnded(const char* text, uint32_t how) override;
  // A resize field's size follows each keystroke, so the sheet's Resize button does.
  void fieldTyped(const char* text, uint32_t length) override;
  void askField(uint8_t kind, int32_t index, const float rect[4], const std::string& text, const char* label);
  // The rename fields of the layer and animation menus, over the row or tab of `menuSubject`.
  void askLayerName();
  void askClipName();

  // ---- layout and frame ----
  uint64_t layoutKey() const;
  void relayoutIfNeeded();
  void relayout();
  void syncCanvas();
  void layoutStrip(float x, float y);
  float leastWidth() const override;
  float leastHeight() const override;
  void layoutTray(float top);
  void layoutTrayTools(const float rect[4]);
  void layoutCapsule();
  void drawBar();
  void drawCanvas();
  void drawSelection(CommandBuffer& cb);
  ToolLook toolLook(const Target& target) const override;
  void drawStatus();
  void drawCapsule(CommandBuffer& cb);
  const std::vector<uint32_t>* tilePixels(int32_t cell, uint32_t* generation);

  // ---- side panel and animation strip ----
  void layoutSide(bool colours, bool layers);
  void layoutFoot();
  bool scrollLayers(const TVUEvent& ev);
  void drawSide();
  void drawFoot();

  // The status line's texts before fitting: hover and selection, clip and frame, selected cells.
  std::string statusLeft() const;
  std::string statusRight() const;
  std::string statusCells() const;

  // ---- fields ----
  game::Session* session = nullptr;
  std::string fileName;
  std::vector<uint8_t> loadedPng;
  std::string loadedMeta;
  uint32_t loads = 0;  // pictures set or replaced from the host; keys the PNG cache beside the generation
  bool settingsOnly = false;
  SpriteDoc doc;
  Tool tool = Tool::kPencil;
  Stroke stroke;
  double now = 0;
  uint8_t fieldKind = 0;
  int32_t fieldIndex = 0;
  int32_t menuSubject = 0;
  uint32_t floatingGeneration = 0;
  const void* floatingSeen = nullptr;
  float sideArea[4] = {};
  float footArea[4] = {};
  float stripArea[4] = {};
  float capsuleArea[4] = {};
  bool footTitle = true;
  bool footControlsBelow = false;
  float tabsEnd = 0;
  float framesEnd = 0;
  int32_t layerFirst = 0;
  int32_t layerRows = 0;
  float layerListArea[4] = {};
  float wheelRest = 0;
  uint32_t layerSeenUid = 0;
  int32_t layerSeenCount = 0;
  std::vector<std::vector<uint32_t>> cellCache;
  std::vector<int32_t> cellCacheRevs;
  std::vector<ThumbGeneration> thumbGenerations;
  std::vector<int32_t> selectedCells;
  int32_t cellAnchorX = 0;
  int32_t cellAnchorY = 0;
  bool cellDrag = false;
  bool isolate = false;
  std::string pendingFile;
  std::string pendingTarget;
  bool trayTools = false;

 private:
  float footTop() const;
  uint32_t thumbGeneration(const Layer& layer);
};

// The view factory's maker of the pixel editors' views (null for other kinds).
View* makePixelView(uint32_t kind);
// The window root's call when a sprite pane's file changes; other views are left alone.
void spriteSetFile(View& view, std::string_view name);
// The window root's call when a sprite pane's file changed outside it; either may be null.
void spriteFollowFile(View& view, const std::vector<uint8_t>* png, const std::vector<uint8_t>* meta);

}  // namespace tvu::pixel
