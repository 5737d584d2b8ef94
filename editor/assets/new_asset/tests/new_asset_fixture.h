// A project for the new-asset tests: a game session with settings, the
// services its file operations reach, and helpers to add and read files.
#pragma once

#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "editor/assets/art_record.h"
#include "editor/project/game_session.h"
#include "editor/settings/settings_edits.h"
#include "test-support/png_writer.h"

namespace tvu::newasset::testing {

inline constexpr const char* kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline void setText(game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

inline std::string textOf(const game::Session& session, std::string_view name) {
  const std::vector<uint8_t>* bytes = session.file(name);
  return bytes != nullptr ? std::string(bytes->begin(), bytes->end()) : std::string();
}

inline void setPicture(game::Session& session, std::string_view name, int width, int height) {
  const std::vector<uint8_t> png = tavlo_test::solidPng(width, height);
  session.setFile(name, png.data(), png.size());
}

inline std::vector<uint8_t> readFile(const char* path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A project with a settings file, as every opened project has.
struct Project {
  Project() {
    settings::registerSettingsEdits();
    art::registerArtServices();
    setText(session, "settings.tavloproj", R"({"name":"x"})");
  }
  game::Session session;
};

}  // namespace tvu::newasset::testing
