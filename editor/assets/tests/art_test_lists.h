// Art lists, small picture helpers and a project file setter the starter-art tests share.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/assets/art_list.h"
#include "editor/project/game_session.h"

namespace tvu::art {

inline std::vector<Role> listOf(const std::string& text) {
  std::vector<Role> roles;
  std::string error;
  EXPECT_TRUE(parseArtList(text.data(), text.size(), &roles, &error)) << error;
  return roles;
}

inline Role roleOf(const std::string& text) {
  const std::vector<Role> roles = listOf(text);
  return roles.empty() ? Role() : roles[0];
}

// One cell of a sheet as its own picture.
inline Indexed cellOf(const Role& role, const Indexed& sheet, int sprite, int frame) {
  int cx = 0, cy = 0;
  role.cell(sprite, frame, &cx, &cy);
  Indexed out;
  out.reset(role.w, role.h, kTransparent);
  for (int y = 0; y < role.h; ++y) {
    for (int x = 0; x < role.w; ++x) out.set(x, y, sheet.at(cx + x, cy + y));
  }
  return out;
}

// A project file of the session holding `text`.
inline void setText(game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace tvu::art
