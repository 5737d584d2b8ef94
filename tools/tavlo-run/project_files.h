// A project folder held in memory for a headless run: every regular file under it
// by its relative "/"-separated name, and the settings text picked from those files.
// Its modules are every host's (scriptSourcesOf, engine/compiled_scripts.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "formats/project_limits.h"

namespace tavlo_run {

using tvu::kMaxProjectBytes;
using tvu::kMaxProjectFiles;

inline constexpr std::string_view kSettingsFileName = "settings.tavloproj";
inline constexpr std::string_view kPackageExtension = ".tavlo";

using FileMap = std::map<std::string, std::vector<std::uint8_t>, std::less<>>;

struct ProjectLoad {
  bool ok = false;
  std::string error;  // why the folder could not be loaded, when not ok
  FileMap files;
};

// Reads every regular file under `folder`; links are neither followed nor loaded.
ProjectLoad loadProjectFiles(const std::filesystem::path& folder);

// Reads every readable entry of a packaged game; unreadable entries count as missing.
ProjectLoad loadProjectArchive(const std::filesystem::path& file);

// A ".tavlo" file as a packaged game, anything else as a project folder; either
// way with its sound banks' sounds added (addBankSounds).
ProjectLoad loadProject(const std::filesystem::path& path);

// Adds each sound of every ".soundbank" as "BANK/SOUND.wav", as the editor
// unpacks banks, so the game finds Sound("bank/sound"); a file the project
// holds under such a name stays as it is.
void addBankSounds(FileMap& files);

// The text of one file of the project; empty when the project has none.
std::string fileText(const FileMap& files, std::string_view name);

// The text of "settings.tavloproj"; empty when the project has none.
std::string settingsText(const FileMap& files);

}  // namespace tavlo_run
