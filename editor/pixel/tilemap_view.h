// tvu::pixel::TilemapView: the tilemap editor's pane (view kind 8). It embeds
// one tilemap document and shows it as a zoomable map of tiles cut from the
// project's tileset picture, with a pane bar (map settings, grid, layer
// switch), a tool strip (or the tray's tool cells), a side panel with the
// tileset picker and the tag chips, a status line and the map resize sheet.
// Every edit goes through the document; the host saves its ".tilemap" text
// when the document generation moves. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/tilemap_doc.h"
#include "engine/utf8_cut.h"

namespace tvu::pixel {

inline constexpr uint32_t kTilemapViewKind = 8;
// The band over a map whose file did not read.
inline constexpr const char* kTilemapDamagedWords =
    "This tilemap couldn't be read, so it is shown empty. Editing it would replace the file.";

namespace tilemap {

// Pictures beside the pane's 1 and 2: the tileset and one per tile.
inline constexpr uint32_t kPictureTileset = 4;
inline constexpr uint32_t kPictureTileBase = 0x10000;

// Retained layers (and the interaction groups of their targets).
enum Layer : uint32_t {
  kLayerMap = 2,
  kLayerMarks = 3,
  kLayerBarGroup = 20,
  kLayerSide = 22,
  kLayerCapsule = 23,
  kLayerStatus = 24,
  kLayerSheet = 25,
};

// Tag kinds (Target::data[0]); the tag is data[1].
enum Tag : uint32_t {
  kTagTool = 10,
  kTagPaintTags = 11,
  kTagShowTags = 12,
  kTagGrid = 13,
  kTagSettings = 14,
  kTagPicker = 15,
  kTagChip = 16,
  kTagCanvas = 17,
  kTagNew = 18,
  kTagChooseTileset = 19,
  kTagResizeField = 20,
  kTagResizeAnchor = 21,
  kTagResizeCancel = 22,
  kTagResizeApply = 23,
  kTagLayer = 24,
  kTagShowNames = 25,
  // The things side panel.
  kTagPaletteEntry = 26,
  kTagNewKindButton = 27,
  kTagDeleteThings = 28,
  kTagCountRow = 29,
  kTagNewSprite = 30,
  kTagAddPack = 31,
  // The edit capsule.
  kTagUndo = 32,
  kTagRedo = 33,
  kTagCut = 34,
  kTagCopy = 35,
  kTagPaste = 36,
  kTagDelete = 37,
  // The New Kind card.
  kTagKindName = 38,
  kTagKindSprite = 39,
  kTagKindFrameLess = 40,
  kTagKindFrameMore = 41,
  kTagKindCancel = 42,
  kTagKindAdd = 43,
  // The properties panel.
  kTagPropKey = 44,
  kTagPropType = 45,
  kTagPropValue = 46,
  kTagPropRemove = 47,
  kTagPropsNote = 48,
};

// The pane with no map open.
// tavlo-texts: texts at 2, 3, 4 (the empty state shows them, through a variable)
inline constexpr EmptyState kEmptyTilemap{kit::Icon::Grid, "No Tilemap",
                                         "A level is a grid of tiles from one of your images.", "New Tilemap\u2026",
                                         "tilemap.new", kTagNew, kLayerSide};

// The tag of the new key field (kTagPropKey); a row's tag is its index.
inline constexpr uint32_t kNewKeyTag = 0xFFFF;

// The pointer gesture under way (thingDrag).
enum Gesture : uint8_t {
  kGestureNone = 0,
  kGesturePaint = 1,
  kGestureRectangle = 2,
  kGestureSelect = 3,
  kGestureMove = 4,
  kGesturePick = 5,
  kGestureThingPaint = 6,
  kGestureMarquee = 7,
  kGestureThingMove = 8,
  kGestureTouchPending = 9,
};

// Look pictures: 0x8000 + 4 x look index + variant, below the tile pictures.
inline constexpr uint32_t kPictureLookBase = 0x8000;
inline constexpr uint32_t kLookVariants = 4;
// At most this many looks are cached: their ids must stay below kPictureTileBase.
inline constexpr uint32_t kMaxLooks = (kPictureTileBase - kPictureLookBase) / kLookVariants;
inline constexpr uint32_t kNoLook = 0xFFFFFFFFu;
enum LookVariant : uint32_t { kLookFull = 0, kLookFaint = 1, kLookGhost = 2 };

// Menu ids of the things menu, the card's sprite menu and the properties panel.
inline constexpr uint32_t kMenuThingsCut = 3000;
inline constexpr uint32_t kMenuThingsCopy = 3001;
inline constexpr uint32_t kMenuThingsPaste = 3002;
inline constexpr uint32_t kMenuThingsDelete = 3003;
inline constexpr uint32_t kMenuThingsSelectAll = 3004;
inline constexpr uint32_t kMenuThingsDeselect = 3005;
inline constexpr uint32_t kMenuThingsPickName = 3006;
inline constexpr uint32_t kMenuThingsSelectName = 3007;
inline constexpr uint32_t kMenuThingsShowNames = 3008;
inline constexpr uint32_t kMenuThingsTilesLayer = 3009;
inline constexpr uint32_t kMenuKindSpriteBase = 4000;
inline constexpr uint32_t kMaxKindSpriteRows = 1000;
inline constexpr uint32_t kMenuPropTypeBase = 5000;
inline constexpr uint32_t kMenuPropRename = 5100;
inline constexpr uint32_t kMenuPropAddToAll = 5101;
inline constexpr uint32_t kMenuPropRemove = 5102;
inline constexpr uint32_t kMenuPropPick = 5103;
inline constexpr uint32_t kMenuPropSelectTarget = 5104;
inline constexpr uint32_t kMenuPropClear = 5105;
inline constexpr uint32_t kMenuPropClearValue = 5106;
inline constexpr uint32_t kMenuPropKeep = 5107;
inline constexpr uint32_t kMenuPropNew = 5108;
inline constexpr uint32_t kMenuPropSuggestionBase = 5200;
inline constexpr uint32_t kMaxSuggestions = 200;

// The properties panel's problems beside the document's key problems 1 to 6.
inline constexpr uint8_t kProblemNumber = 254;
inline constexpr uint8_t kNoPendingType = 255;

// The properties panel's open host field (editMode).
enum PropEdit : uint8_t { kEditNone = 0, kEditValue = 1, kEditNewKey = 2, kEditRename = 3 };

// Menu ids of the settings and tileset menus.
inline constexpr uint32_t kMenuCellSizeBase = 100;
inline constexpr uint32_t kMenuAddColumn = 200;
inline constexpr uint32_t kMenuRemoveColumn = 201;
inline constexpr uint32_t kMenuAddRow = 202;
inline constexpr uint32_t kMenuRemoveRow = 203;
inline constexpr uint32_t kMenuFit = 204;
inline constexpr uint32_t kMenuResize = 205;
inline constexpr uint32_t kMenuNoTileset = 300;
inline constexpr uint32_t kMenuTilesetBase = 301;
inline constexpr uint32_t kMaxTilesetRows = 2000;

// One row of the tool bar table.
struct ToolRow {
  uint32_t tagKind;
  uint32_t tool;
  const char* id;
  const char* label;
  char key;  // 0: none
  const char* thingsLabel;  // null: none
};
inline constexpr uint32_t kToolRowCount = 9;
const ToolRow* toolRows();

// Text cut to fit a fixed buffer of the host's, and a text made one line.
inline constexpr size_t kTextBytes = 200;
inline constexpr size_t kTitleBytes = 200;
inline constexpr size_t kRowColumnBytes = 96;
inline std::string fitted(std::string text, size_t bytes) {
  text.resize(tvUtf8FitLength(text, bytes));
  return text;
}
inline std::string spaced(std::string text) {
  std::replace(text.begin(), text.end(), '\n', ' ');
  return text;
}

// Mouse then touch: the side panels' inset, title row and tags title.
inline constexpr float kInset[2] = {12, 14};
inline constexpr float kTitleRow[2] = {22, 32};
inline constexpr float kTagsTitle[2] = {22, 28};

}  // namespace tilemap

// A name offered for placing: a sprite of the project, or a kind of the map.
struct ThingPaletteEntry {
  std::string name;    // what the Place tool puts down
  std::string sprite;  // the picture it is drawn with
  int32_t frame = -1;  // -1 for a plain sprite
  bool isKind = false;
};

// The picture of one name cut to its frame, with its faint and ghost copies.
struct ThingLook {
  std::string key;
  std::vector<uint32_t> pixels, faint, ghost;
  int32_t width = 0, height = 0;
  int32_t frames = 1;
  bool ok = false;
};

// A name on the map and how many things bear it.
struct ThingCount {
  std::string name;
  uint32_t count = 0;
};

class TilemapView : public PixelPane {
 public:
  struct ResizeSheet {
    bool open = false;
    int32_t columns = kDefaultCellSize;
    int32_t rows = kDefaultCellSize;
    uint32_t anchor = 0;  // mod 3 left, centre, right; div 3 top, middle, bottom
    uint32_t field = 0;   // 0 columns, 1 rows
    // While a count's field is open: the count it opened on, and whether its text reads as one.
    int32_t countBefore = 0;
    bool typedUnreadable = false;
    float rect[4] = {0, 0, 0, 0};
  };

  TilemapView();
  ~TilemapView() override;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  // A resize count follows each keystroke, so the sheet's Resize button does.
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override;
  uint32_t commandState(const char* command, const char** why) const override;
  const TVUPixels* pixels(uint32_t id) override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }

  // ---- the file, as the C interface hands it ----
  // Loads the map; false when the text holds none. A text that is not a map at
  // all opens as an empty map shown read-only (`damaged`).
  bool setTilemap(const char* text, uint32_t length);
  static bool unreadable(const char* text, uint32_t length);
  bool replaceTilemap(const char* text, uint32_t length);
  bool setTilesetPicture(const uint8_t* png, uint32_t length);
  // A gesture is under way or a finger pan runs: the host must not save now.
  bool busy() const { return thingDrag != tilemap::kGestureNone || fingerPanning; }

  // ---- keeping layout and drawing current ----
  uint64_t layoutKey() const;
  void relayout();
  void edited();
  void dropTilePictures();

  // ---- tools, state, commands ----
  void setTool(uint32_t tool);
  uint32_t state() const;
  bool command(uint32_t c);
  // The host's numbered pixel commands and the state bits its menus read.
  bool pixelCommand(uint32_t c) override { return command(c); }
  bool runsCommand(uint32_t c) const override;
  uint32_t pixelState() const override { return state(); }
  void setLayer(bool things);

  // ---- input ----
  void cellAt(float x, float y, int32_t* row, int32_t* column) const;
  void applyAt(int32_t row, int32_t column);
  bool canvasEvent(const TVUEvent& e);
  // A pointer event while a sheet is open: presses reach only the sheet's controls.
  bool sheetPointerEvent(const TVUEvent& e);
  bool pickerEvent(const TVUEvent& e);
  bool keyDown(const TVUEvent& e);

  // ---- menus and the tileset ----
  void openSettings(const Target& target);
  void openTilesetMenu(float x, float y);
  void chooseTileset(const std::string& name);
  void syncTileset();

  // ---- the resize sheet ----
  void openResize();
  bool resizeKey(const TVUEvent& e);
  // A count's field text as the count it edits: false, and the Resize button off, when it reads as none.
  bool resizeTyped(const char* text);
  // Whether Resize would change the map: both counts read, and one differs from the map's.
  bool resizeChangesMap() const;
  void resizeActivate(const Target& target);
  void layoutResize();
  void drawResize(CommandBuffer& cb);

  // ---- layout and drawing helpers ----
  void layoutTools(float top);
  float leastWidth() const override;
  float leastHeight() const override;
  void layoutSide();
  void drawBar();
  void drawCanvas();
  ToolLook toolLook(const Target& target) const override;
  void drawSide();
  void drawStatus();
  // The status line's text for the hovered cell; empty when nothing is hovered.
  std::string statusText() const;
  // Whether the tool bar row is on and whether it is disabled.
  bool rowOn(const tilemap::ToolRow& row) const;
  bool rowDisabled(const tilemap::ToolRow& row) const;
  // Tiles across and down the decoded tileset for the current cell size; 0 without one.
  int32_t tileColumns() const;
  int32_t tileRows() const;

  // ---- the things layer: palette and looks ----
  void syncPalette();
  // The look of a thing name or of a probe key; kNoLook once the cache is full.
  uint32_t lookOf(const std::string& key);
  // The look when it was found and decoded, else null.
  const ThingLook* okLook(const std::string& key);

  // ---- the things layer: gestures, keys, commands, menus ----
  std::string undoTitle(bool redo) const;
  std::string kindProbe() const;
  void refuse(int32_t row, int32_t column);
  void thingAt(int32_t row, int32_t column);
  void thingsEnd(bool swap);
  void openThingsMenu(float x, float y);
  bool thingsCanvasEvent(const TVUEvent& e);
  bool thingsCommand(uint32_t c);
  bool thingsKey(const TVUEvent& e);
  bool thingsMenuChosen(uint32_t id);
  bool thingsActivate(const Target& target);
  void cancelThingGesture();

  // ---- the New Kind card ----
  void openKindCard();
  void layoutKindCard();
  void drawKindCard(CommandBuffer& cb);
  void addKindFromCard();
  // The card's typed name is a kind's or a sprite's.
  bool kindNameTaken() const;
  bool kindCardReady() const;
  // The chosen sprite's frames (1 without a look).
  int32_t kindCardFrames();

  // ---- drawing the things ----
  void nameChip(CommandBuffer& cb, float x, float y, const char* text, bool selected);
  void dashedRect(CommandBuffer& cb, uint32_t colour, float x0, float y0, float x1, float y1);
  void drawThings(CommandBuffer& cb, float cellWidth, float cellHeight);
  void drawThingMarks(CommandBuffer& cb, float cellWidth, float cellHeight);
  void drawThingsHover();
  std::string thingsStatusText(int32_t row, int32_t column) const;

  // ---- the things side panel and the edit capsule ----
  float layoutThingsSide(float x0, float x1, float y);
  void drawThingsSide(CommandBuffer& cb);
  std::vector<ThingCount> thingCounts() const;
  float layoutCapsule();
  float drawCapsule(CommandBuffer& cb);

  // ---- the properties panel ----
  std::vector<CellPair> holding(const std::string& key) const;
  std::string propText(const TileProp& prop) const;
  std::string propsLine(const TileThing& thing) const;
  float layoutProps(float x0, float x1, float y);
  void drawProps(CommandBuffer& cb);
  bool propActivate(const Target& target);
  void openPropMenu(const std::string& key, float x, float y);
  void openTypeMenu(const std::string& key, float x, float y);
  void openPropValue(const std::string& key);
  void startAddProp();
  void addProp(const std::string& key, uint8_t type);
  void retype(const std::string& key, uint8_t type, bool force);
  void startPick(const std::string& key, uint8_t undoKind);
  void pickAt(int32_t row, int32_t column);
  void cancelPick();
  bool propMenuChosen(uint32_t id);
  bool propFieldEnded(const char* text, uint32_t reason);
  void focusFirstProp();
  void drawLinks(CommandBuffer& cb, float cellWidth, float cellHeight);
  // The panel's row for the key over the selection; false when there is none.
  bool propRow(const std::string& key, PropRow* row) const;
  // The target of a row (its index in propKeys) and tag kind; null when absent.
  const Target* propTarget(const std::string& key, uint32_t tagKind) const;

  // ---- fields ----
  TilemapDoc document;
  bool showGrid = true;
  uint8_t thingDrag = tilemap::kGestureNone;
  int32_t paintCell[2] = {-1, -1};  // row, column
  int32_t pressCell[2] = {0, 0};
  int32_t floatStart[2] = {0, 0};
  CellRect rectPreview;
  float sideRect[4] = {0, 0, 0, 0};
  float stripRect[4] = {0, 0, 0, 0};
  bool toolsInTray = false;
  float pickerRight = 0;
  float pickerRect[4] = {0, 0, 0, 0};
  float pickerScale = 2;
  // Only the tiles asked for are cut: a tileset of one-pixel cells has millions.
  std::unordered_map<uint32_t, std::vector<uint32_t>> tilePictures;
  uint32_t tilePicturesTileset = 0;  // the document's tileset generation the cache was cut from
  int32_t tilePicturesCell[2] = {0, 0};
  // The pictures' generation: moves whenever the cache is dropped, so the
  // renderer never keeps a tile cut for another cell size or tileset.
  uint32_t tilePicturesGeneration = 1;
  game::Session* session = nullptr;
  std::string syncedTileset;
  std::vector<std::string> tilesetChoices;
  ResizeSheet resize;
  float chipTop = 0;     // the first chip's top
  float chipBottom = 0;  // the lowest chip's bottom
  float chipLeft = 0;

  // Things layer.
  int32_t moveDelta[2] = {0, 0};
  CellRect marquee;
  bool pressAdds = false;
  bool pressDeselected = false;
  int32_t refusedCell[2] = {-1, -1};
  bool menuOnRelease = false;
  float menuPoint[2] = {0, 0};
  int32_t clickCount = 1;
  std::string menuName;
  bool kindCardOpen = false;
  std::string kindCardName;
  std::vector<std::string> kindCardSprites;
  int32_t kindCardSprite = 0;
  int32_t kindCardFrame = 0;
  float kindCardRect[4] = {0, 0, 0, 0};
  std::vector<ThingPaletteEntry> palette;
  uint64_t paletteKey = 0;
  std::vector<ThingLook> looks;
  uint32_t looksGeneration = 1;
  float capsuleRect[4] = {0, 0, 0, 0};
  float countsTop = 0;  // the top of the side panel's "On this map" header

  // Properties panel.
  std::vector<std::string> propKeys;
  float propsTop = 0, propsBottom = 0;
  uint8_t editMode = tilemap::kEditNone;
  std::string editKey;
  std::vector<CellPair> editTargets;
  std::string newKeyText;
  uint8_t problem = 0;
  std::string problemKey;
  std::vector<std::string> suggestions;
  std::string menuKey;
  uint8_t pendingType = tilemap::kNoPendingType;
  bool picking = false;
  std::string pickKey;
  uint8_t pickUndoKind = 0;
  std::vector<CellPair> pickTargets;
  std::string pendingField;
};

// The marker that is never a file name: the next build takes the tileset again.
std::string unsyncedTileset();

// The properties panel's labels for a row's type and remove buttons.
std::string propTypeLabel(const std::string& key);
std::string propRemoveLabel(const std::string& key, int32_t total, int32_t have);

}  // namespace tvu::pixel
