// A pixel view's menu under construction: its rows and the titles they point
// at, kept alive until the request copies them.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "editor/kit/view.h"
#include "editor/pixel/view_words.h"

namespace tvu::pixel {

struct MenuRows {
  std::vector<std::string> titles;
  std::vector<TVUMenuItem> items;

  void raw(uint32_t id, uint16_t depth, uint16_t flags, std::string title) {
    titles.push_back(std::move(title));
    items.push_back(TVUMenuItem{id, depth, flags, nullptr});
  }
  // An English title, looked up in the interface locale.
  void add(uint32_t id, const char* english, bool enabled, bool checked = false, uint16_t depth = 0) {
    add(id, std::string(localised(english)), enabled, checked, depth);
  }
  void add(uint32_t id, std::string title, bool enabled, bool checked = false, uint16_t depth = 0) {
    raw(id, depth, static_cast<uint16_t>((enabled ? TVU_MENU_ENABLED : 0) | (checked ? TVU_MENU_CHECKED : 0)),
        std::move(title));
  }
  void header(const char* english) { raw(0, 0, TVU_MENU_HEADER, localised(english)); }
  void separator() { raw(0, 0, TVU_MENU_SEPARATOR, std::string()); }
  void request(View& view, float x, float y) {
    for (size_t i = 0; i < items.size(); ++i) items[i].title = titles[i].c_str();
    view.requestMenu(items.data(), static_cast<uint32_t>(items.size()), x, y);
  }
};

// Menu ids from this one up belong to the window, not to a pixel view.
inline constexpr uint32_t kMenuIdsNotOurs = 9000;

}  // namespace tvu::pixel
