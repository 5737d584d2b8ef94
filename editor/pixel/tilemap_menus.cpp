// The tilemap view's map settings and tileset menus, their answers, the
// choice of a tileset picture and taking that picture from the project.
#include <cstdio>
#include <string>

#include "editor/window/command_table.h"
#include "editor/base/platforms.h"

#include "editor/assets/tileset_choice.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/menu_rows.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/pixel/view_words.h"
#include "editor/project/game_session.h"

namespace tvu::pixel {
namespace {

// Both menus are built as rows of numeric ids, and the answer comes back to menuChosen as a bare
// id, which it turns into a resize, a zoom or a tileset choice. A tileset row's id holds just an
// index, so each menu first stores its names in tilesetChoices and the answer is looked up in that
// same list. chooseTileset puts the name into the document, and syncTileset then hands over the
// picture's bytes if the name differs from the last one it handled.
constexpr uint16_t kHeadingFlags = TVU_MENU_ENABLED | TVU_MENU_HEADER;
constexpr int32_t kCellSizes[] = {8, 12, 16, 18, 24, 32};
// A cell size row's id is the base plus the size in pixels, so 24 px is base + 24. Sizes up to 64
// are accepted, beyond the 32 that the menu lists.
constexpr uint32_t kLargestCellSizeRow = tilemap::kMenuCellSizeBase + 64;

// The Mac and the iPad show "⌘0"; Windows and the web the command table's Windows form.
std::string fitShortcut(uint32_t platform) {
  if (platform != kPlatformWindows && platform != kPlatformWeb) return "\u23180";
  Array<char> keys{};
  commandKeysText("ctrl+0", kPlatformWindows, true, keys);
  // The text is copied out first because the buffer behind keys is released by hand on the next
  // line.
  std::string text = keys.data ? keys.data : "";
  keys.destroy();
  return text;
}

std::vector<std::string> candidatesOf(game::Session* session) {
  if (session == nullptr) return {};
  return newasset::tilesetCandidates(session->fileNames());
}

void addTilesetRows(MenuRows& rows, const std::vector<std::string>& choices, const std::string& current,
                    uint16_t depth) {
  rows.add(tilemap::kMenuNoTileset, "None", true, current.empty(), depth);
  // Cutting the list here keeps the ids within the range that menuChosen reads as tileset rows.
  const size_t shown = std::min<size_t>(choices.size(), tilemap::kMaxTilesetRows);
  for (size_t i = 0; i < shown; ++i) {
    // tavlo-texts: no text: the project's own picture names
    rows.add(tilemap::kMenuTilesetBase + static_cast<uint32_t>(i), choices[i], true, choices[i] == current, depth);
  }
}

}  // namespace

void TilemapView::openSettings(const Target& target) {
  const TilemapDoc& d = document;
  tilesetChoices = candidatesOf(session);
  MenuRows rows;
  rows.raw(0, 0, kHeadingFlags, localised("Tileset"));
  addTilesetRows(rows, tilesetChoices, d.image, 1);
  rows.add(tilemap::kMenuResize, "Resize Map\u2026", true);
  rows.separator();
  rows.raw(0, 0, kHeadingFlags, localised("Cell Size"));
  for (int32_t s : kCellSizes) {
    char title[32];
    std::snprintf(title, sizeof title, localised("%d px"), s);
    // tavlo-texts: no text: filled in from "%d px", looked up above
    rows.add(tilemap::kMenuCellSizeBase + static_cast<uint32_t>(s), std::string(title), true,
             d.cellWidth == s && d.cellHeight == s, 1);
  }
  // A map keeps between 1 and kMaxMapSide columns and rows, so the row that would cross a limit is
  // disabled.
  rows.add(tilemap::kMenuAddColumn, "Add Column", d.columns < kMaxMapSide);
  rows.add(tilemap::kMenuRemoveColumn, "Remove Column", d.columns > 1);
  rows.add(tilemap::kMenuAddRow, "Add Row", d.rows < kMaxMapSide);
  rows.add(tilemap::kMenuRemoveRow, "Remove Row", d.rows > 1);
  rows.separator();
  rows.add(tilemap::kMenuFit, std::string(localised("Zoom to Fit")) + "\t" + fitShortcut(hostPlatform), true);
  rows.request(*this, target.x0, target.y1);
}

void TilemapView::openTilesetMenu(float x, float y) {
  tilesetChoices = candidatesOf(session);
  MenuRows rows;
  addTilesetRows(rows, tilesetChoices, document.image, 0);
  rows.request(*this, x, y);
}

// The order of the tests matters: ids from kMenuIdsNotOurs up are left alone, then the property
// and things menus may claim the id, and what remains belongs to the settings.
void TilemapView::menuChosen(uint32_t id) {
  if (id >= kMenuIdsNotOurs) return;
  if (propMenuChosen(id) || thingsMenuChosen(id)) return;
  TilemapDoc& d = document;
  if (id == tilemap::kMenuNoTileset) {
    chooseTileset("");
  } else if (id >= tilemap::kMenuTilesetBase && id < tilemap::kMenuTilesetBase + tilemap::kMaxTilesetRows) {
    const size_t i = id - tilemap::kMenuTilesetBase;
    // The id range has room for kMaxTilesetRows names, but the stored list may be shorter.
    if (i < tilesetChoices.size()) chooseTileset(tilesetChoices[i]);
  } else if (id >= tilemap::kMenuCellSizeBase && id <= kLargestCellSizeRow) {
    const auto size = static_cast<int>(id - tilemap::kMenuCellSizeBase);
    d.resize(d.rows, d.columns, size, size);
  } else if (id == tilemap::kMenuAddColumn || id == tilemap::kMenuRemoveColumn) {
    d.resize(d.rows, d.columns + (id == tilemap::kMenuAddColumn ? 1 : -1), d.cellWidth, d.cellHeight);
  } else if (id == tilemap::kMenuAddRow || id == tilemap::kMenuRemoveRow) {
    d.resize(d.rows + (id == tilemap::kMenuAddRow ? 1 : -1), d.columns, d.cellWidth, d.cellHeight);
  } else if (id == tilemap::kMenuFit) {
    fit();
  } else if (id == tilemap::kMenuResize) {
    openResize();
  }
  dropTilePictures();
  edited();
}

void TilemapView::chooseTileset(const std::string& name) {
  TilemapDoc& d = document;
  int guess = 0;
  // The cell size is guessed from the picture only while both sides are at the default, so a size
  // chosen earlier isn't overruled. The guess stays 0 if the picture is missing or can't be
  // decoded.
  if (d.cellWidth == kDefaultCellSize && d.cellHeight == kDefaultCellSize) {
    if (const std::vector<uint8_t>* bytes = newasset::tilesetBytes(session, name)) {
      Pixels decoded;
      int32_t w = 0;
      int32_t h = 0;
      if (decodePng(bytes->data(), bytes->size(), &decoded, &w, &h)) guess = newasset::inferCellSize(w, h);
    }
  }
  d.setImage(name, guess);
  // Must follow setImage, since syncTileset reads the name from the document.
  syncTileset();
  dropTilePictures();
  edited();
}

void TilemapView::syncTileset() {
  // Leaving before syncedTileset is touched means that the picture is still taken by a later call,
  // once there is a session and the pane isn't empty.
  if (session == nullptr || emptyPane) return;
  if (document.image == syncedTileset) return;
  // Noted before the bytes are looked up, so a name without a picture clears the tileset once
  // instead of at each call.
  syncedTileset = document.image;
  const std::vector<uint8_t>* bytes = newasset::tilesetBytes(session, document.image);
  document.setTileset(bytes ? bytes->data() : nullptr, bytes ? static_cast<unsigned>(bytes->size()) : 0);
  dropTilePictures();
  edited();
}

}  // namespace tvu::pixel
