// What the asset panels' tests share: a view over a real game session and the
// window's shared project state, texts written as files, and reading back the
// menu a view asked for and the texts a frame draws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/window/project_session.h"
#include "editor/capi/tvu.h"
#include "editor/kit/view.h"
#include "editor/project/game_session.h"

namespace tvu_panels_test {

inline void setText(tvu::game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

// Fixed text metrics: no host measurer.
inline void openView(tvu::View& view, uint32_t kind, tvu::ProjectSession* project, tvu::game::Session* game,
                     float width = 400, float height = 900) {
  const TVUPlatform platform{nullptr, nullptr};
  view.init(kind, &platform);
  view.setSize(width, height);
  view.project = project;
  view.attachGame(game);
}

// "title" for each row of the open menu, "-" for separators, depth-1 rows indented.
inline std::vector<std::string> menuTitles(const tvu::View& view) {
  std::vector<std::string> titles;
  if (view.menuSerial == 0) return titles;
  for (uint32_t i = 0; i < view.menuRows.count; ++i) {
    const TVUMenuItem& row = view.menuRows.data[i];
    if (row.flags & TVU_MENU_SEPARATOR) {
      titles.push_back("-");
    } else {
      titles.push_back(std::string(row.depth, ' ') + row.title);
    }
  }
  return titles;
}

inline bool draws(const TVUFrame& frame, std::string_view text) {
  for (uint32_t i = 0; i < frame.layer_count; ++i) {
    const TVULayer& layer = frame.layers[i];
    if (std::string_view(layer.text, layer.text_length).find(text) != std::string_view::npos) return true;
  }
  return false;
}

inline TVUEvent secondaryPress(float x, float y) {
  TVUEvent e{};
  e.kind = TVU_EVENT_SECONDARY_PRESS;
  e.x = x;
  e.y = y;
  e.clicks = 1;
  return e;
}

}  // namespace tvu_panels_test
