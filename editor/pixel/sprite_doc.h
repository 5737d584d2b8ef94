// tvu::pixel::SpriteDoc: the model behind the sprite editor. One layered
// picture with its selection, floating paste, tiled undo, animation clips and
// the settings that travel with it, read from and written to the sprite's
// ".png" and ".meta.json" files (unknown sidecar keys carried through).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/pixel/floating.h"
#include "editor/pixel/pixel_image.h"
#include "editor/pixel/pixel_undo.h"
#include "editor/pixel/selection.h"
#include "editor/pixel/sprite_op.h"
#include "formats/sprite_metadata.h"

namespace tvu {

// One top-level key of a sidecar: its name, and an unknown key's raw value text.
using MetaKey = SpriteMetadata::Key;

namespace pixel {

// Setting numbers of setting operations and `setMeta`.
enum Setting : uint8_t {
  kSettingGridSize = 1,
  kSettingGridEnabled = 2,
  kSettingGridColor = 3,
  kSettingGridSubdivisions = 4,
  kSettingPalette = 5,
  kSettingReference = 6,
};

// Pictures of more layer words than this keep only the layers that fit (256 MiB of words).
inline constexpr uint64_t kMaxLayerWords = uint64_t{1} << 26;
// Layer uids stay below the view's cell pictures: a layer's picture id is 256 + uid.
inline constexpr uint32_t kMaxLayerUid = 65279;
inline constexpr int32_t kBlankSide = 16;
inline constexpr int32_t kDefaultGridSize = 8;
inline constexpr int32_t kDefaultFps = 12;
inline constexpr size_t kMaxRecentColours = 16;

struct SpriteDoc {
  Image image;
  Selection selection;
  Floating floating;
  Undo undo;
  int32_t gridSize = kDefaultGridSize;
  bool gridEnabled = false;
  std::string gridColor = "white";
  int32_t gridSubdivisions = 1;  // every n-th grid line is major; 1: none
  std::string palette = "pico8";
  std::vector<Clip> clips;
  uint32_t referenceLayer = 0;  // uid of the reference picture's layer; 0: none
  int32_t referenceCellWidth = 0;  // 0: the picture's whole width
  int32_t referenceCellHeight = 0;
  std::vector<MetaKey> keys;  // of the last sidecar read
  uint32_t colour = 0x000000FFu;
  uint32_t secondColour = 0;
  std::vector<uint32_t> recentColours;  // most recent first
  uint8_t symmetry = 0;  // 1 mirror x, 2 mirror y, 3 both
  bool pixelPerfect = true;
  int32_t currentClip = -1;
  int32_t currentFrame = 0;
  bool onionSkin = false;
  float onionOpacity = 0.3f;
  bool playing = false;
  double playClock = 0;
  uint32_t generation = 1;          // moves with every recorded, undone, redone or applied change
  uint32_t settingsGeneration = 1;  // moves when layers, clips, size or settings change
  std::vector<int32_t> cellRevs;    // a revision per grid cell, row-major
  uint32_t nextClipUid = 1;

  SpriteDoc();

  void blank(int32_t width, int32_t height);
  // False, leaving a blank 16 x 16 picture, when the PNG does not decode.
  bool load(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength);
  // The files changed outside the editor: one undoable edit; false and no change when the PNG does not decode.
  bool replace(const uint8_t* png, uint64_t pngLength, const char* meta, uint64_t metaLength);
  uint64_t hash() const;
  std::vector<uint8_t> png();
  std::string metaJson() const;

  void changed();
  void beginEdit();
  void endEdit();
  void cancelEdit();
  bool applySettings(const SpriteOp& op);
  void stepSettings(const UndoStep& step, bool redo);
  void undoStep();
  void redoStep();
  bool apply(const SpriteOp& op);
  bool commitOp(const SpriteOp& op);
  void setMeta(uint8_t setting, std::string_view text);
  // The setting's text form (empty for an unknown number).
  std::string settingText(uint8_t setting) const;

  // Drawing primitives (sprite_draw.cpp).
  // Grid cell `cell`, numbered row by row; the last column or row may reach past the picture.
  IRect tileRect(int32_t cell) const;
  // The current clip frame's cell, where drawing is confined; empty when none is current.
  IRect frameRect() const;
  // Whether the frame and the selection let drawing change the pixel (locks and bounds aside).
  bool passes(int32_t x, int32_t y) const;
  // The raw write to the active layer: saves undo tiles, checks neither selection nor lock.
  void write(int32_t x, int32_t y, uint32_t colour);
  // The drawing tools' write: honours the lock, the selection, the frame and mirror drawing.
  void put(int32_t x, int32_t y, uint32_t colour);
  void fill(int32_t x, int32_t y, uint32_t colour);
  void trackRecent(uint32_t colour);

  // Selection, floating paste, clipboard (sprite_select.cpp).
  void setSelection(const Selection& chosen);
  void selectAll();
  void deselect();
  void invertSelection();
  void clearSelection();
  void fillSelection();
  void lift();
  void commitFloating();
  void cancelFloating();
  void moveFloatingTo(int32_t x, int32_t y);
  void nudge(int32_t dx, int32_t dy);
  bool copy();
  bool cut();
  bool paste();

  // Transforms (sprite_transform.cpp).
  void flipHorizontal();
  void flipVertical();
  // Quarter turns, masked to 0..3: 1 clockwise, 2 half, 3 anticlockwise.
  void rotate(int32_t turns);
  void cropToSelection();
  void trimToContent();

  // Layers, reference and grid (sprite_layers.cpp).
  void setActiveLayer(int32_t index);
  void addLayer();
  void deleteLayer();
  void moveLayer(int32_t from, int32_t to);
  void toggleVisible(int32_t index);
  void toggleLocked(int32_t index);
  void setOpacity(int32_t index, float opacity);
  void renameLayer(int32_t index, const std::string& name);
  void mergeDown();
  void flatten();
  // The index of the reference layer, -1 when none.
  int32_t referenceIndex() const;
  // Turns a one-layer placeholder into a locked reference under a new "Drawing" layer.
  bool startDrawing(int32_t cellWidth, int32_t cellHeight);
  bool removeReference();
  // The picture the game sees: the composite, with cells the drawing left empty showing the reference.
  std::vector<uint32_t> gameComposite();
  // Reference cells that still show only the placeholder.
  int32_t undrawnCells();
  void setGridSize(int32_t size);

  // Clips and playback (sprite_clips.cpp).
  void addClip(const std::string& name);
  void deleteClip(int32_t index);
  void renameClip(int32_t index, const std::string& name);
  void selectClip(int32_t index);
  void selectFrame(int32_t index);
  void addNextTile();
  void addTiles(const std::vector<int32_t>& cells);
  void removeFrame(int32_t index);
  void moveFrame(int32_t from, int32_t to);
  void setFps(int32_t fps);
  void setPlaying(bool on, double now);
  // True when the frame changed.
  bool tick(double now);

  // Resizing (sprite_resize.cpp): `scale` 0 the canvas by `anchor`, 1 the picture.
  bool resize(int32_t width, int32_t height, uint8_t scale, uint8_t anchor);

 private:
  // The floating paste as the saved files hold it: as of the last change of
  // `generation`, dropped into the layer it was lifted from.
  Floating savedFloating;
  uint32_t savedFloatingLayer = 0;

  void fixCurrentClip();
  // Operations join an edit the caller opened and close only one they opened.
  void finishEdit(bool own);
  // Every change the host saves goes through here.
  void advanceGeneration();
  // The layers as the saved files see them, the floating paste dropped in.
  std::vector<Layer> fileLayers() const;
  // The game picture of these layers (the document's size and reference).
  std::vector<uint32_t> gamePictureOf(const std::vector<Layer>& layers) const;
  // Whether `count` layers of the picture's size stay within the layer budget.
  bool layersFit(size_t count, int32_t width, int32_t height) const;
  // Clip changes go through a committed set-clip operation; true when it applied.
  bool commitClip(size_t index, const Clip& changedClip);
  void cropTo(const IRect& rect);
  void writeRun(int32_t y, int32_t x0, int32_t x1, uint32_t colour);
};

// The offset of the old picture inside the new one for an anchor 0..8 (row by row from the top left).
void anchorOffset(uint8_t anchor, int32_t oldWidth, int32_t oldHeight, int32_t newWidth, int32_t newHeight, int32_t* dx,
                  int32_t* dy);

// A JSON string as the sidecar writes it ("/" escaped, control bytes as \u00xx).
std::string jsonString(std::string_view text);
// Whether a raw value read from a file is one well-formed JSON value, as an
// unknown member must be to be written back.
bool wellFormed(const std::string& raw);

// The process-wide pixel clipboard.
struct Clipboard {
  Pixels pixels;  // null: empty
  int32_t width = 0;
  int32_t height = 0;
};
Clipboard& clipboard();

}  // namespace pixel
}  // namespace tvu
