// A stand-in for the Project Settings view until the settings library builds
// it: where the next such view opens is recorded, so the panels that ask for a
// page can be followed.
#pragma once

#include <string>
#include <string_view>

namespace tvu::settings {

struct ProjectSettingsView {
  // "pack:" and a pack id, or "credits".
  static void openNextOn(std::string_view text);
  // The text the last openNextOn recorded; empty before any.
  static const std::string& nextOn();
};

}  // namespace tvu::settings
