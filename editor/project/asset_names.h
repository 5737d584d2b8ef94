// Which project files stay out of file lists and the asset index, and the
// project's default palette as the settings file names it.
#pragma once

#include <string>
#include <string_view>

namespace tvu {

namespace game {
class Session;
}

// Side files of other files (sidecars, font atlases and sources), the project's
// own records ("settings.tavloproj", "cover.png", "storage.json", "pack.json" in
// any folder, "guide.json" at the top) and names whose last part is empty or
// starts with a dot.
bool fileHidden(std::string_view name);

namespace newasset {

// The palette id fresh pictures start with, when the settings name none.
inline constexpr std::string_view kDefaultPaletteId = "pico8";

// "defaultPalette" of "settings.tavloproj"; "pico8" when the file is missing or
// unreadable or names no palette.
std::string projectPalette(const game::Session& session);

}  // namespace newasset
}  // namespace tvu
