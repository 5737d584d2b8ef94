// tvu::pixel::TilemapView: the tilemap editor's pane (view kind 8). It embeds
// one tilemap document and shows it as a zoomable map of tiles cut from the
// project's tileset picture, with a pane bar (map settings, grid, layer
// switch), a tool strip (or the tray's tool cells), a side panel with the
// tileset picker and the tag chips, a status line and the map resize sheet.
// Every edit goes through the document; the host saves its ".tilemap" text
// when the document generation moves. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/pixel/pixel_pane.h"
#include "editor/pixel/tilemap_doc.h"

namespace tvu::pixel {

inline constexpr uint32_t kTilemapViewKind = 8;

namespace tilemap {

// Pictures beside the pane's 1 and 2: the tileset and one per tile.
inline constexpr uint32_t kPictureTileset = 4;
inline constexpr uint32_t kPictureTileBase = 0x10000;

// Retained layers (and the interaction groups of their targets).
enum Layer : uint32_t {
  kLayerMap = 2,
  kLayerMarks = 3,
  kLayerBarGroup = 20,
  kLayerTools = 21,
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
};

// The pointer gesture under way (thingDrag).
enum Gesture : uint8_t {
  kGestureNone = 0,
  kGesturePaint = 1,
  kGestureRectangle = 2,
  kGestureSelect = 3,
  kGestureMove = 4,
  kGesturePick = 5,
};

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

}  // namespace tilemap

class TilemapView : public PixelPane {
 public:
  struct ResizeSheet {
    bool open = false;
    int32_t columns = kDefaultCellSize;
    int32_t rows = kDefaultCellSize;
    uint32_t anchor = 0;  // mod 3 left, centre, right; div 3 top, middle, bottom
    uint32_t field = 0;   // 0 columns, 1 rows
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
  const char* accessName() const override;
  uint32_t commandState(const char* command, const char** why) const override;
  const TVUPixels* pixels(uint32_t id) override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }

  // ---- the file, as the C interface hands it ----
  bool setTilemap(const char* text, uint32_t length);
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
  uint32_t pixelState() const override { return state(); }
  // The things layer arrives with its own tools; until then the switch stays on tiles.
  void setLayer(bool things);

  // ---- input ----
  void cellAt(float x, float y, int32_t* row, int32_t* column) const;
  void applyAt(int32_t row, int32_t column);
  bool canvasEvent(const TVUEvent& e);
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
  void resizeActivate(const Target& target);
  void layoutResize();
  void drawResize(CommandBuffer& cb);

  // ---- layout and drawing helpers ----
  int32_t addTarget(int32_t parent, uint32_t role, const char* name, const char* label, float x0, float y0, float x1,
                    float y1, uint32_t actions, uint32_t layer, uint32_t tagKind, uint32_t tag);
  void layoutTools(float top);
  void layoutSide();
  void drawBar();
  void drawCanvas();
  void drawStrip();
  void drawSide();
  void drawStatus();
  void drawEmpty();
  // The status line's text for the hovered cell; empty when nothing is hovered.
  std::string statusText() const;
  // Whether the tool bar row is on and whether it is disabled.
  bool rowOn(const tilemap::ToolRow& row) const;
  bool rowDisabled(const tilemap::ToolRow& row) const;
  // Tiles across and down the decoded tileset for the current cell size; 0 without one.
  int32_t tileColumns() const;
  int32_t tileRows() const;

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
  uint64_t laidOutKey = 0;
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
};

// The marker that is never a file name: the next build takes the tileset again.
std::string unsyncedTileset();

}  // namespace tvu::pixel
