// The saved data on Windows: %APPDATA%\Tavlo\PROGRAM ID\ through SDL, one folder per
// game: the program's file name (the game's title) tells a person whose folder it is,
// and the project id keeps two games of one title apart.
// The player's header before <windows.h>, whose `near` and `far` macros would empty World::near.
#include "shells/player/core/player.h"

#include <windows.h>

#include <SDL2/SDL.h>

#include <string>

#include "shells/desktop/storage_folder.h"
#include "shells/desktop/windows/wide_text.h"

namespace {

using tavlo_windows::wideOf;

// The program's file name without its folder and ".exe", as UTF-8.
std::string programName() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length == 0 || length >= sizeof path / sizeof path[0]) return "TavloPlayer";
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
  const std::string utf8 = tavlo_windows::utf8Of(name.c_str());
  return utf8.empty() ? "TavloPlayer" : utf8;
}

// Games exported before the id was part of the name kept their saves in the folder
// named by the program alone; a game whose own folder holds no save yet starts from
// that one, so an updated game keeps what its player had.
void takeEarlierSave(const std::string& directory, const std::string& program) {
  const std::wstring folder = wideOf(directory);
  const std::size_t parent = folder.find_last_of(L"\\/", folder.size() >= 2 ? folder.size() - 2 : 0);
  if (folder.empty() || parent == std::wstring::npos) return;
  const std::wstring save = wideOf(std::string(kGameStorageFile));
  const std::wstring earlier = folder.substr(0, parent + 1) + wideOf(program) + L"\\" + save;
  CopyFileW(earlier.c_str(), (folder + save).c_str(), TRUE);  // never over a save of its own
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
  if (!projectId.empty()) takeEarlierSave(directory, program);
  return directory;
}
