// What the project model changes in "settings.tavloproj", and the least
// rewrite it falls back on until the settings library registers the settings
// document's own (through the project services), so that every writer of the
// file then produces the document's text.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"

namespace tvu {

inline constexpr size_t kSettingsEffectCount = 5;

// The render effects as the file keeps them, in effect order: bloom,
// scanlines, curvature, vignette, aberration.
struct SettingsEffects {
  bool enabled = true;  // the master switch
  std::array<bool, kSettingsEffectCount> on{};
  std::array<double, kSettingsEffectCount> intensity{0.5, 0.5, 0.5, 0.5, 0.5};
};

// One rewrite of the settings file: whichever parts are given, in this order.
struct SettingsRewrite {
  std::optional<std::string_view> edit;      // a settings edit in its text form, to apply
  const SettingsEffects* effects = nullptr;  // replaces the render effects
  const sound::Json* assets = nullptr;       // the file ids, stored under "assets"
};

// The kept JSON of the file, for views that hold the file's text and for the
// fallback rewrite.
struct SettingsDocument {
  sound::Json kept;         // the top-level keys of the file
  uint32_t generation = 1;  // grows with every change

  // False when the text is not a JSON object; empty text gives an empty object.
  bool load(const char* text, uint64_t length);
  std::string json() const;
};

// The fallback rewrite: no edit text decodes, so a rewrite with one is false;
// effects and ids go into the kept JSON. False, too, when the stored text
// (null when there is no file) is not empty and does not load.
bool rewriteKeptSettings(const std::vector<uint8_t>* stored, const SettingsRewrite& rewrite, std::string* out);

}  // namespace tvu
