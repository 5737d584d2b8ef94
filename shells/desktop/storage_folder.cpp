// The saved data on Linux. A game in the program's own "game.tavlo" keeps it
// beside them, as an unpacked game folder does; a game named on the command line,
// or one whose program folder the person may not write (an installed package),
// keeps it in a folder of its own in $XDG_DATA_HOME/Tavlo/Games/, found by its
// project id, so two games never share one and the installed player keeps saves.
#include "shells/desktop/storage_folder.h"

#include <unistd.h>

#include <SDL2/SDL.h>

#include <cstdint>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/files/atomic_file.h"
#include "shells/desktop/game_save_folder.h"
#include "shells/player/core/player.h"
#include "shells/player/core/player_files.h"

namespace {

// The name of the person's folder for Tavlo's games, under "$XDG_DATA_HOME/Tavlo".
constexpr const char* kGamesFolder = "Games";

// Whether `path` names the "game.tavlo" in the program's folder.
bool isProgramsOwnGame(const SavedGame& game) {
  if (game.packagePath.empty()) return true;
  std::error_code error;
  return std::filesystem::equivalent(game.packagePath, game.programFolder + std::string(kGamePackageFile), error);
}

// Whether the person may write the saved data in `folder`: make and replace files there.
bool writableSaves(const std::string& folder) {
  const std::string place = folder.empty() ? "." : folder;
  if (::access(place.c_str(), W_OK | X_OK) != 0) return false;
  const std::string save = folder + std::string(kGameStorageFile);
  return ::access(save.c_str(), F_OK) != 0 || ::access(save.c_str(), W_OK) == 0;
}

// A game whose saves leave a program folder it may not write starts from the save
// it kept there: its own folder takes a copy while it holds no save of its own.
// The copy is written, not copied, so it does not keep the read-only bits.
void startFromSaveBeside(const std::string& programFolder, const std::string& folder) {
  const std::string own = folder + std::string(kGameStorageFile);
  std::error_code error;
  if (std::filesystem::exists(own, error) || error) return;
  const std::vector<std::uint8_t> save = readArchiveFile(programFolder + std::string(kGameStorageFile));
  if (save.empty()) return;
  std::filesystem::create_directories(folder, error);
  if (!error) tavlo_files::replaceFileAtomically(own.c_str(), save);
}

}  // namespace

std::string playerStorageDirectory(const SavedGame& game) {
  const bool ownGame = isProgramsOwnGame(game);
  if (ownGame && writableSaves(game.programFolder)) return {};
  // SDL's folder for a program's data: $XDG_DATA_HOME, else ~/.local/share.
  char* games = SDL_GetPrefPath("Tavlo", kGamesFolder);
  // Without one, beside the program, where a save that cannot be written is said.
  if (games == nullptr) return {};
  const std::string root = games;
  SDL_free(games);
  const std::filesystem::path package(ownGame ? std::string(kGamePackageFile) : game.packagePath);
  const std::string folder = gameSaveFolder(root, package.stem().string(), game.projectId);
  if (ownGame) startFromSaveBeside(game.programFolder, folder);
  return folder;
}
