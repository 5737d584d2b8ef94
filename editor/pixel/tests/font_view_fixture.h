// A font view made as the view factory makes it, small font files to hand it,
// and the pointer and key events a person's hand makes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/font_services.h"
#include "editor/pixel/font_view.h"
#include "editor/pixel/sprite_view.h"
#include "editor/kit/testing/named_target.h"

namespace tvu::font::testing {

inline const char* const kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline constexpr uint32_t kWhite = 0xFFFFFFFFu;

// "A" and "B" in a 16 x 16 atlas.
inline const std::map<uint32_t, GlyphInfo> kGlyphs = {{65, {4, 4, 4, 5, 0, 1, 5}}, {66, {10, 4, 4, 5, 0, 1, 5}}};

inline std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A ".font.json" text with these glyphs; `extra` is spliced in as further members.
inline std::string fontJson(const std::map<uint32_t, GlyphInfo>& glyphs, int32_t atlasSide = 16,
                            int32_t lineHeight = 10, const std::string& extra = "") {
  std::string text = "{\"name\":\"t\",\"size\":8,\"lineHeight\":" + std::to_string(lineHeight) +
                     ",\"baseline\":8,\"atlasWidth\":" + std::to_string(atlasSide) +
                     ",\"atlasHeight\":" + std::to_string(atlasSide) + ",\"glyphs\":{";
  bool first = true;
  for (const auto& [codepoint, g] : glyphs) {
    char member[200];
    std::snprintf(member, sizeof member,
                  "%s\"%u\":{\"x\":%d,\"y\":%d,\"w\":%d,\"h\":%d,\"xoff\":%d,\"yoff\":%d,\"advance\":%d}",
                  first ? "" : ",", codepoint, g.x, g.y, g.w, g.h, g.xoff, g.yoff, g.advance);
    text += member;
    first = false;
  }
  text += "}" + extra + "}";
  return text;
}

// An atlas of the side, transparent but for the given white pixels.
inline std::vector<uint8_t> atlasPng(int32_t side, const std::vector<std::pair<int32_t, int32_t>>& white = {}) {
  std::vector<uint32_t> words(static_cast<size_t>(side) * static_cast<size_t>(side), 0);
  for (const auto& [x, y] : white) words[static_cast<size_t>(y * side + x)] = 0xFFFFFFFFu;
  return pixel::encodePng(words.data(), side, side);
}

struct ViewBox {
  std::unique_ptr<View> owner;
  FontView* view = nullptr;
  TVUViewHandle handle{nullptr, 0};
};

inline ViewBox fontView(float width = 800, float height = 600, bool touchScreen = false) {
  registerFontServices();  // the document helpers answer through them
  ViewBox box;
  box.owner.reset(pixel::makePixelView(kFontViewKind));
  box.owner->init(kFontViewKind, nullptr);
  box.owner->setSize(width, height);
  if (touchScreen) box.owner->setTouch(true);
  box.view = static_cast<FontView*>(box.owner.get());
  box.handle.view = box.owner.get();
  return box;
}

inline bool load(ViewBox& box, const std::string& json, const std::vector<uint8_t>& png,
                 const std::vector<uint8_t>& file = {}, const char* ext = "ttf") {
  return tvu_view_set_font(&box.handle, json.data(), json.size(), png.empty() ? nullptr : png.data(), png.size(),
                           file.empty() ? nullptr : file.data(), file.size(), ext);
}

// The point at the middle of an atlas pixel, as the canvas shows it now.
inline TVUEvent atPixel(const FontView& view, uint32_t kind, int32_t x, int32_t y) {
  TVUEvent e{};
  e.kind = kind;
  e.x = view.origin[0] + (static_cast<float>(x) + 0.5f) * view.zoom;
  e.y = view.origin[1] + (static_cast<float>(y) + 0.5f) * view.zoom;
  e.clicks = 1;
  return e;
}

inline TVUEvent key(uint32_t k, uint32_t character = 0, uint32_t modifiers = 0) {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = k;
  e.character = character;
  e.modifiers = modifiers;
  return e;
}

inline const Target* targetNamed(const View& view, const char* name) {
  return tvu::testing::namedTarget(view.targets, name);
}

// Activates the named target as a press would; false when there is none.
inline bool press(FontView& view, const char* name, uint32_t how = kActionPress) {
  const Target* t = targetNamed(view, name);
  return t != nullptr && view.activate(*t, how);
}

}  // namespace tvu::font::testing
