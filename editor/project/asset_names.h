// What a project file name says about the file: whether it stays out of file
// lists and the asset index, its asset type by its ending, whether it is a
// read-me file and in which interface language, and which file a tab's name
// means; and the project's default palette as the settings file names it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tvu {

namespace game {
class Session;
}

// Side files of other files (sidecars, font atlases and sources), the project's
// own records ("settings.tavloproj", "cover.png", "storage.json", "pack.json" in
// any folder, "guide.json" at the top) and names whose last part is empty or
// starts with a dot.
bool fileHidden(std::string_view name);

// Whether `name` ends with `suffix`, the name's letters A to Z folded to lower
// case and the suffix compared as written; false for a null text or a name
// shorter than the suffix.
bool endsWithNoCase(const char* name, const char* suffix);

// The asset type word of a file name by its ending: "script", "image",
// "tilemap", "font", "sounds", "audio", or "" for any other name and null.
const char* fileAssetType(const char* name);

// A top-level "readme.md" (language "en") or "readme.", an interface locale's
// code and ".md", "readme." and "md" in any ASCII case. `language`, when given,
// receives the locale's code as the locale table spells it.
bool readMeFile(std::string_view name, std::string* language);

// The project's read-me files among `names` (in name order): for each interface
// locale in table order, the visible read-me files of its language.
std::vector<std::string> readMeFiles(const std::vector<std::string>& names);
// The read-me to show for an interface locale: the first of `readMes` in that
// locale's language, else the first English one, else the first; empty for none.
std::string readMeFor(const std::vector<std::string>& readMes, std::string_view localeCode);

// The project file a tab or module name means among `names` (in file-map
// order): the file of that name, else the module's script, else the first file
// that is the name with an extension; the name plus ".py" when none is, and ""
// for an empty name.
std::string fileForTab(const std::vector<std::string>& names, std::string_view tab);

namespace newasset {

// The palette id fresh pictures start with, when the settings name none.
inline constexpr std::string_view kDefaultPaletteId = "pico8";

// "defaultPalette" of "settings.tavloproj"; "pico8" when the file is missing or
// unreadable or names no palette.
std::string projectPalette(const game::Session& session);

}  // namespace newasset
}  // namespace tvu
