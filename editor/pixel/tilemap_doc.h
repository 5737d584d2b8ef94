// tvu::pixel::TilemapDoc: the model behind the tilemap editor. A grid of cells
// painted with tiles of one tileset picture, a tag per cell, named things with
// typed properties and the kinds that tell how a name is drawn; its ".tilemap"
// text (read, written and replaced with undo kept), the edit bracket and undo
// of recorded operations, anchored resizing, the cell tools with the cell
// selection, floating cells and the tile clipboard, and the things layer: its
// tools, selection, moves, thing clipboard, kinds and property edits.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "editor/pixel/pixel_image.h"
#include "editor/pixel/tilemap_types.h"

namespace tvu::pixel {

// The undo lists keep at most this many bytes of recorded cells and things,
// dropping the oldest steps; the newest step always stays.
inline constexpr size_t kTileUndoBudget = size_t{64} << 20;

enum TileTool : uint8_t {
  kToolPencil = 0,  // Place on the things layer
  kToolEraser = 1,  // Remove
  kToolFill = 2,
  kToolRectangle = 3,
  kToolEyedropper = 4,  // Pick
  kToolSelect = 5,
};

// What a step did, for the undo and redo titles. The properties panel passes
// 9, 10, 12, 13, 14 and 15 to the property edits.
enum TileStepKind : uint8_t {
  kStepTiles = 0,  // tile edits, selection changes and whatever no kind names
  kStepPlace = 1,
  kStepReplaceThing = 2,
  kStepMoveThings = 3,
  kStepRemoveThings = 4,
  kStepCutThings = 5,
  kStepDropThings = 6,
  kStepAddKind = 7,
  kStepRenameThings = 8,
  kStepAddProp = 9,
  kStepSetProp = 10,
  kStepRenameProp = 11,
  kStepRetypeProp = 12,
  kStepRemoveProp = 13,
  kStepPickRef = 14,
  kStepUnlinkRef = 15,
};

struct FloatState {
  std::vector<TileCell> cells;
  int32_t row = 0, column = 0, rows = 0, columns = 0;
  bool floating = false;
  bool operator==(const FloatState& other) const {
    if (!floating || !other.floating) return floating == other.floating;
    return row == other.row && column == other.column && rows == other.rows && columns == other.columns &&
           cells == other.cells;
  }
};

using CellPair = std::pair<int32_t, int32_t>;
// A thing's old cell and its new cell.
using CellMove = std::pair<CellPair, CellPair>;

// The token by which the thing clipboard knows the document a cut came from.
// A copy of a document gets a token of its own, and the clipboard forgets a
// token whose document goes away.
struct CutSource {
  CutSource() = default;
  CutSource(const CutSource&) {}
  CutSource& operator=(const CutSource&) { return *this; }
  ~CutSource();
};

struct TilemapDoc {
  struct Step {
    std::vector<TileOp> ops;
    CellRect selectionBefore, selectionAfter;
    FloatState floatBefore, floatAfter;
    std::vector<CellPair> thingSelectionBefore, thingSelectionAfter;
    uint8_t kind = 0;  // what the step did, for the undo titles
    int32_t count = 0;  // how many things it changed
    std::string key;    // a property step's key
  };

  int32_t version = 1;
  std::string image;
  int32_t cellWidth = kDefaultCellSize, cellHeight = kDefaultCellSize;
  int32_t rows = kDefaultCellSize, columns = kDefaultCellSize;
  std::vector<TileCell> cells;
  std::vector<RawMember> keys;  // top-level members read but not understood, file order
  Pixels tileset;
  int32_t tilesetWidth = 0, tilesetHeight = 0;
  uint32_t tilesetGeneration = 1;
  uint8_t tool = kToolPencil;
  int32_t brush[4] = {0, 0, 1, 1};  // tile column, tile row, width, height (tiles)
  int32_t tagBrush = 1;
  bool paintTags = false;
  bool showTags = false;
  CellRect selection;
  std::vector<TileCell> floatCells;
  int32_t floatRow = 0, floatColumn = 0, floatRows = 0, floatColumns = 0;
  bool floating = false;
  std::vector<PlacedThing> things;  // ordered by (row, column), one per cell
  std::vector<TileKind> kinds;
  bool thingsLayer = false;
  bool showNames = false;
  std::string brushName;
  std::vector<CellPair> thingSelection;  // ordered, no repeats
  std::vector<PlacedThing> floatThings;  // offsets from the floating origin
  int32_t floatThingsRow = 0, floatThingsColumn = 0;
  bool thingsFloating = false;
  int32_t floatSourceRow = 0, floatSourceColumn = 0;
  bool floatFromCut = false;
  uint32_t generation = 1;      // the host saves when it moves
  uint32_t viewGeneration = 1;  // the view redraws when it moves

  // Undo state.
  bool editing = false;
  Step step;  // being recorded
  struct Touched {
    uint32_t index;
    TileCell before, after;
  };
  std::vector<Touched> touched;      // cells written since the last flush, by first write
  std::vector<int32_t> touchedIndex;  // per cell: its record in `touched`, -1 when none
  std::vector<ThingChange> pendingThings;
  std::map<CellPair, size_t> pendingIndex;  // a cell's record in `pendingThings`
  std::vector<Step> undoSteps;  // most recent last
  std::vector<Step> redoSteps;
  CutSource cutSource;

  TilemapDoc();

  // The file.
  void blank(int rows, int columns, int cellSize);
  bool load(const char* text, unsigned length);
  bool replace(const char* text, unsigned length);
  uint64_t hash() const;
  std::string json() const;
  bool setTileset(const unsigned char* bytes, unsigned length);
  void setImage(const std::string& name, int cellSize);

  // The edit bracket and undo.
  void begin();
  void end();
  void cancel();
  void flush();
  bool apply(const TileOp& op);
  void set(int row, int column, const TileCell& cell);
  void pushResize(int rows, int columns, int cellWidth, int cellHeight, int anchor);
  void restore(const Step& step, bool redo);
  bool undo();
  bool redo();
  void undoWhat(bool redo, uint8_t* kind, unsigned* count, std::string* key) const;
  void resize(int rows, int columns, int cellWidth, int cellHeight);
  void resizeAnchored(int rows, int columns, int cellWidth, int cellHeight, int anchor);
  // Bytes of recorded cells and things over the undo list.
  size_t stepBytes() const;

  // Cell tools.
  void setCell(int row, int column, int tileX, int tileY, int tag);
  void setTag(int row, int column, int tag);
  void erase(int row, int column);
  void stamp(int row, int column, int originRow, int originColumn);
  void bucket(int row, int column);
  void fillRect(const CellRect& rect);
  void pick(int row, int column);

  // Cell selection, floating cells and the tile clipboard.
  void selectAll();
  void deselect();
  void lift();
  void moveFloating(int row, int column);
  void dropFloating();
  void cancelFloating();
  void deleteSelection();
  bool copy();
  bool cut();
  bool paste();

  // Things and kinds.
  const TileThing* thingAt(int row, int column) const;
  void putThing(int row, int column, const TileThing& thing);
  void setThing(int row, int column, const TileThing& thing);
  // Many writes in one pass, a later write to a cell replacing an earlier one;
  // unrecorded and recorded, as putThing and setThing.
  void putThings(std::vector<PlacedThing> writes);
  void setThings(std::vector<PlacedThing> writes);
  void pruneThingSel();
  void pushKind(int index, const TileKind& from, const TileKind& to);
  const TileKind* kindNamed(const std::string& name) const;
  bool addKind(const std::string& name, const std::string& sprite, int frame);
  // Renames the things named `oldName` and the sprite of the kinds drawn with it.
  bool renameThings(const std::string& oldName, const std::string& newName);
  // Things bearing the name, inside the map or not.
  int countNamed(const std::string& name) const;

  // The Place, Remove and Pick tools on one cell.
  bool place(int row, int column);
  bool removeThing(int row, int column);
  bool pickThing(int row, int column);

  // The thing selection (never recorded on its own).
  bool thingSelected(int row, int column) const;
  void selectThing(int row, int column, bool toggle);
  void selectThingsIn(const CellRect& rect, bool add);
  void selectAllThings();
  void selectThingsNamed(const std::string& name);
  void deselectThings();

  // Moving and deleting the selected things. A refused move or drop reports
  // the cell that refused it through the non-null out-parameters.
  bool moveThings(int dRows, int dColumns, bool swap, int* refusedRow, int* refusedColumn);
  bool deleteThings();

  // The thing clipboard and floating things.
  bool copyThings();
  bool cutThings();
  bool pasteThings(int row, int column);
  void moveThingFloat(int row, int column);
  bool dropThings(int* refusedRow, int* refusedColumn);
  void cancelThings();

  // Property edits over the things on the given cells; one undo step each,
  // of the step kind given.
  void pushProp(int row, int column, const std::string& key, const TileProp* prop);
  bool setProp(const std::vector<CellPair>& cells, const TileProp& prop, uint8_t kind);
  bool removeProp(const std::vector<CellPair>& cells, const std::string& key, uint8_t kind);
  bool renameProp(const std::vector<CellPair>& cells, const std::string& oldKey, const std::string& newKey);
  // Re-points cell properties from each move's old cell to its new one, inside the caller's edit.
  void rewriteRefs(const std::vector<CellMove>& moves);

  // 0 when the key is fine, else the number of the first rule it breaks.
  static int keyProblem(const std::string& key, const TileThing* thing);

  bool inside(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }
  const TileCell& cellAt(int row, int column) const { return cells[static_cast<size_t>(row) * columns + column]; }

 private:
  // The cells a save writes and the hash sees: floating cells as if dropped.
  std::vector<TileCell> cellsAsSaved() const;
  FloatState floatState() const;
  void setFloatState(const FloatState& state);
  void clearFloating();
  void record();
  // Opens an edit unless one is open; true when this call opened it.
  bool join();
  void clearFloatingThings();
  void recordThing(int row, int column, const TileThing* current, const TileThing& thing);
};

// The properties panel's rows for the things on these cells, in key order.
std::vector<PropRow> propRows(const TilemapDoc& doc, const std::vector<CellPair>& cells);

}  // namespace tvu::pixel
