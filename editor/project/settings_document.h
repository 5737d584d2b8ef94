// The project settings document as the file list needs it: "settings.tavloproj"
// read into kept JSON, written back in the platform's form, with a generation
// that grows with every change. The settings library replaces the stand-in
// behaviour through the project services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "editor/base/heap_json.h"

namespace tvu {

struct SettingsDocument {
  sound::Json kept;         // the top-level keys of the file
  uint32_t generation = 1;  // grows with every change

  // False when the text is not a JSON object; empty text gives an empty object.
  bool load(const char* text, uint64_t length);
  std::string json() const;
};

}  // namespace tvu
