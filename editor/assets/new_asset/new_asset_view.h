// tvu::NewAssetView: the sheet (view kind 43) in which a person adds a file to
// the open project: one of six kinds, a name, and the few starting choices of
// that kind (picture size, background and palette; a map's tileset, cell size
// and grid; a font's source file). It checks the choices as they change, shows
// them, creates through the new-asset model and queues the outcome for the host.
//
// Which file holds what:
//   new_asset_view.cpp    state, opening, checking, thumbnails, creating, input
//   new_asset_layout.cpp  the card, the header, the kind tiles and each kind's rows
//   new_asset_draw.cpp    build: backdrop, content and header layers
//   new_asset_calls.cpp   the view's registration and its C calls
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/assets/new_asset/new_asset.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

class NewAssetView : public View {
 public:
  // What activating a target does (its first data word); the second is its value.
  enum Code : uint32_t {
    kCodeCancel = 1,
    kCodeCreate = 2,
    kCodeKind = 3,
    kCodeField = 4,
    kCodeSize = 5,
    kCodeBackground = 6,
    kCodePalette = 7,
    kCodeTileset = 8,
    kCodeCell = 9,
    kCodeFont = 10,
    kCodeChooseFile = 11,
  };
  // The text fields the host edits for the sheet (the field target's value).
  enum Field : uint32_t { kFieldName = 0, kFieldWidth = 1, kFieldHeight = 2, kFieldColumns = 3, kFieldRows = 4 };
  // The target layers: the header's and the scrolling content's.
  enum Zone : uint32_t { kZoneContent = 2, kZoneHeader = 3 };
  enum ActionType : int32_t { kCreated = 1, kCancelled = 2 };
  // Draw item types.
  enum ItemType : uint8_t {
    kItemLabel = 0,
    kItemSecondary = 1,
    kItemDanger = 2,
    kItemSign = 3,
    kItemHeading = 4,
    kItemGroupHeading = 5,
    kItemNote = 6,
  };

  struct Thumb {
    std::string name;    // without ".png"; empty for the house tiles
    std::string folder;  // before the last "/"; empty at the top level
    int32_t width = 0;
    int32_t height = 0;
    int32_t tiles = 1;
    std::vector<uint32_t> pixels;  // 0xRRGGBBAA
    uint64_t change = 0;           // the picture file's change number it was decoded at
  };

  struct Action {
    int32_t type = 0;
    std::string text;
  };

  struct Item {
    uint8_t type = 0;
    float x = 0;
    float baseline = 0;
    float right = 0;
    std::string text;
  };

  NewAssetView();
  ~NewAssetView() override;

  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t item) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override { return "New Asset"; }
  const TVUPixels* pixels(uint32_t id) override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }

  void begin(const char* text);
  void setKind(uint32_t kind);
  void check();
  void refreshThumbs();
  void setTileset(const std::string& name);
  void chooseHouseTiles();
  std::vector<std::string> files() const;
  bool importFont(const char* path, const uint8_t* bytes, uint64_t length);
  bool create();
  void cancel();
  uint64_t layoutKey() const;
  // Sets the name as typing does.
  void typeName(const char* text);

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }
  uint32_t fileGeneration() const;

  // State.
  game::Session* session = nullptr;
  newasset::Options options;
  bool nameGiven = false;
  bool fontFromFile = false;
  std::string fontFileName;
  std::string problem;
  std::string message;
  uint32_t editingField = kFieldName;
  std::vector<Thumb> thumbs;
  newasset::HouseTiles house;
  uint32_t thumbGeneration = 0xFFFFFFFFu;
  uint32_t thumbSerial = 0;
  uint32_t pendingMenu = 0;
  uint32_t seenGeneration = 0;
  std::deque<Action> actions;
  std::vector<std::string> createdFiles;

  // Layout results kept for build.
  float sheet[4] = {};  // x0, y0, x1, y1
  float headerBottom = 0;
  bool card = false;
  std::vector<Item> items;
  float noteBox[4] = {};
  std::string noteFile;
  bool noteHouse = false;
  bool noteShown = false;
  int32_t sheetTarget = -1;
  float fittedCardHeight = 0;  // the tilemap card's height that fitted its content; 0 none
  uint64_t laidOutKey = 0;
  float contentWidth = 0;
  uint32_t thumbColumns = 0;
  float thumbWidth = 0;
  float thumbPictureHeight = 0;

 private:
  float layoutFontRows(const kit::Painter& p, float y);
  float layoutImageRows(const kit::Painter& p, float y);
  float layoutTilemapRows(const kit::Painter& p, float y);
  float layoutSegmented(const kit::Painter& p, float y, const char* label, const char* id, uint32_t code,
                        const char* const* keys, const char* const* texts, uint32_t count, int selected);
  float layoutPair(const kit::Painter& p, float y, const char* label, uint32_t firstField, const char* firstId,
                   const char* firstLabel, int32_t first, uint32_t secondField, const char* secondId,
                   const char* secondLabel, int32_t second, const char* unit);
  int32_t addTarget(uint32_t role, const char* name, const char* label, float x0, float y0, float x1, float y1,
                    uint32_t code, uint32_t value, uint32_t zone, uint32_t flags = 0);
  void putItem(uint8_t type, float x, float baseline, float right, std::string text);
  void layoutThumbMetrics(float width);
  void drawBackdrop();
  void drawContent();
  void drawHeader();
  void drawThumb(const kit::Painter& p, const Target& t);

  // Control geometry of one layout.
  float left = 0;        // the content's left edge
  float right = 0;       // the content's right edge
  float controlX = 0;    // the control column
  float rowH = 0;
  float gap = 0;
  TVUPixels shownPixels{};
};

// Hands the sheet to the view factory (kind 43) and to the font view's import
// call. Calling it again changes nothing. Main thread only.
void registerNewAssetSheet();

}  // namespace tvu
