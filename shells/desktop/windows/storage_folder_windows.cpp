// The saved data on Windows: %APPDATA%\Tavlo\PROGRAM ID\ through SDL, one folder per
// game: the program's file name (the game's title) tells a person whose folder it is,
// and the project id keeps two games of one title apart.
// The player's header before <windows.h>, whose `near` and `far` macros would empty World::near.
#include "shells/player/core/player.h"

#include <windows.h>

#include <SDL2/SDL.h>

#include <string>

#include "platform/files/wide_text.h"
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
void takeOverEarlierSave(const std::string& directory, const std::string& program) {
  const std::wstring folder = wideOf(directory);
  const std::size_t parent = folder.find_last_of(L"\\/", folder.size() >= 2 ? folder.size() - 2 : 0);
  const std::wstring save = wideOf(std::string(kGameStorageFile));
  const std::wstring earlierFolder = wideOf(program);
  if (folder.empty() || parent == std::wstring::npos || save.empty() || earlierFolder.empty()) return;
  const std::wstring earlier = folder.substr(0, parent + 1) + earlierFolder;
  if (!MoveFileExW((earlier + L"\\" + save).c_str(), (folder + save).c_str(), MOVEFILE_WRITE_THROUGH)) return;
  // Emptied by the move, the earlier folder goes too; anything else in it keeps it.
  RemoveDirectoryW(earlier.c_str());
}

}  // namespace

std::string playerStorageDirectory(const std::string& projectId) {
  const std::string program = programName();
  const std::string name = projectId.empty() ? program : program + " " + projectId;
  char* folder = SDL_GetPrefPath("Tavlo", name.c_str());
  // Without one the game keeps its data beside the program, as on Linux.
  if (folder == nullptr) return {};
  std::string directory = folder;
  SDL_free(folder);
  if (!projectId.empty()) takeOverEarlierSave(directory, program);
  return directory;
}
