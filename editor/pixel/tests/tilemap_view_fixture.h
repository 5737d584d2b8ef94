// A tilemap view made as the view factory makes it, loaded from a map's text,
// with a tileset whose every pixel names its own coordinates, and the pointer
// and key events a person would send it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_view.h"
#include "editor/pixel/tests/sprite_view_fixture.h"
#include "editor/pixel/tilemap_view.h"
#include "editor/project/game_session.h"

namespace tvu::pixel::testing {

// Pixel (x, y) of the tileset: x in red, y in green, opaque.
inline uint32_t tilesetWord(int32_t x, int32_t y) {
  return (static_cast<uint32_t>(x & 0xFF) << 24) | (static_cast<uint32_t>(y & 0xFF) << 16) | 0xFFu;
}

inline std::vector<uint8_t> tilesetPng(int32_t width, int32_t height) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height));
  for (int32_t y = 0; y < height; ++y) {
    for (int32_t x = 0; x < width; ++x) words[static_cast<size_t>(y) * static_cast<size_t>(width) + x] = tilesetWord(x, y);
  }
  return encodePng(words.data(), width, height);
}

// The ".tilemap" text of a blank map naming the tileset "tiles".
inline std::string mapText(int rows, int columns, int cell = 16, const char* image = "tiles") {
  TilemapDoc doc;
  doc.blank(rows, columns, cell);
  doc.image = image;
  return doc.json();
}

inline std::unique_ptr<TilemapView> tilemapView(float width, float height, bool touchScreen = false) {
  std::unique_ptr<TilemapView> view(static_cast<TilemapView*>(makePixelView(kTilemapViewKind)));
  view->init(kTilemapViewKind, nullptr);
  view->setSize(width, height);
  if (touchScreen) view->setTouch(true);
  return view;
}

// A laid-out view of a blank map with a tileset of the size (none when 0).
inline std::unique_ptr<TilemapView> shownMap(int rows, int columns, int tilesetWidth = 64, int tilesetHeight = 64,
                                             float width = 900, float height = 700) {
  auto view = tilemapView(width, height);
  const std::string text = mapText(rows, columns);
  EXPECT_TRUE(view->setTilemap(text.data(), static_cast<uint32_t>(text.size())));
  if (tilesetWidth > 0) {
    const std::vector<uint8_t> png = tilesetPng(tilesetWidth, tilesetHeight);
    EXPECT_TRUE(view->setTilesetPicture(png.data(), static_cast<uint32_t>(png.size())));
  }
  view->buildFrame(1);
  return view;
}

// A pointer event at the centre of map cell (row, column).
inline TVUEvent atCell(const TilemapView& view, uint32_t kind, float row, float column,
                       uint32_t pointer = TVU_POINTER_MOUSE) {
  TVUEvent e{};
  e.kind = kind;
  e.x = view.origin[0] + (column + 0.5f) * static_cast<float>(view.document.cellWidth) * view.zoom;
  e.y = view.origin[1] + (row + 0.5f) * static_cast<float>(view.document.cellHeight) * view.zoom;
  e.clicks = 1;
  e.pointer = pointer;
  return e;
}

inline TVUEvent keyEvent(uint32_t k, uint32_t character = 0, uint32_t modifiers = 0) {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = k;
  e.character = character;
  e.modifiers = modifiers;
  return e;
}

// A tileset picture of the size put into the session under the name.
inline void addPicture(game::Session& session, const std::string& name, int width, int height) {
  const std::vector<uint8_t> png = tilesetPng(width, height);
  session.setFile(name, png.data(), png.size());
}

inline bool contains(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

inline TVUEvent charKey(char c, uint32_t modifiers = 0) {
  return keyEvent(TVU_KEY_CHARACTER, static_cast<uint32_t>(c), modifiers);
}

}  // namespace tvu::pixel::testing
