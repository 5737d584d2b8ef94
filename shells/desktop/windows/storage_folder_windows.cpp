// The saved data on Windows: %APPDATA%\Tavlo\PROGRAM ID\ through SDL, one folder per
// game: the program's file name (the game's title) tells a person whose folder it is,
// and the project id finds it, whatever the program is called now (game_save_folder.h).
// The player's header before <windows.h>, whose `near` and `far` macros would empty World::near.
#include "shells/player/core/player.h"

#include <windows.h>

#include <SDL2/SDL.h>

#include <string>

#include "platform/files/wide_text.h"
#include "shells/desktop/game_save_folder.h"
#include "shells/desktop/storage_folder.h"

namespace {

using tavlo_files::wideOf;

// The name a program's folder takes when its own cannot be had.
constexpr const char* kFallbackProgramName = "TavloPlayer";

// The program's file name without its folder and ".exe", as UTF-8.
std::string programName() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length == 0 || length >= sizeof path / sizeof path[0]) return kFallbackProgramName;
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
  const std::string utf8 = tavlo_files::utf8Of(name);
  return utf8.empty() ? kFallbackProgramName : utf8;
}

// Games exported before the id was part of the folder's name kept their saves in
// the folder named by the program alone. The first game of that title with a
// folder of its own and no save yet takes that save over: it is moved, never
// copied, so no later game of the title starts from it, and a save of the game's
// own is never replaced.
void takeOverEarlierSave(const std::string& root, const std::string& directory, const std::string& program) {
  const std::wstring save = wideOf(std::string(kGameStorageFile));
  const std::wstring earlier = wideOf(root + program);
  const std::wstring folder = wideOf(directory);
  if (save.empty() || earlier.empty() || folder.empty()) return;
  if (!MoveFileExW((earlier + L"\\" + save).c_str(), (folder + save).c_str(), MOVEFILE_WRITE_THROUGH)) return;
  // Emptied by the move, the earlier folder goes too; anything else in it keeps it.
  RemoveDirectoryW(earlier.c_str());
}

}  // namespace

std::string playerStorageDirectory(const SavedGame& game) {
  const std::string program = programName();
  // %APPDATA%\Tavlo\, made when it is missing.
  char* tavlo = SDL_GetPrefPath("", "Tavlo");
  // Without one the game keeps its data beside the program, as on Linux.
  if (tavlo == nullptr) return {};
  const std::string root = tavlo;
  SDL_free(tavlo);
  const std::string directory = gameSaveFolder(root, program, game.projectId);
  // Made now, so an earlier save can be moved into it.
  const std::wstring folder = wideOf(directory);
  if (folder.empty() || (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS)) {
    return {};
  }
  if (!game.projectId.empty()) takeOverEarlierSave(root, directory, program);
  return directory;
}
