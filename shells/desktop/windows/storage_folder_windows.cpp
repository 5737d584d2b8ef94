// The saved data on Windows: %APPDATA%\Tavlo\PROGRAM\ through SDL, one folder per
// game program (its file name, the game's title), so two games never share it.
#include <windows.h>

#include <SDL2/SDL.h>

#include <string>

#include "shells/desktop/storage_folder.h"

namespace {

// The program's file name without its folder and ".exe", as UTF-8.
std::string programName() {
  wchar_t path[MAX_PATH * 4];
  const DWORD length = GetModuleFileNameW(nullptr, path, sizeof path / sizeof path[0]);
  if (length == 0 || length >= sizeof path / sizeof path[0]) return "TavloPlayer";
  std::wstring name(path, length);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0, nullptr,
                                        nullptr);
  if (bytes <= 0) return "TavloPlayer";
  std::string utf8(static_cast<std::size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::string playerStorageDirectory() {
  char* folder = SDL_GetPrefPath("Tavlo", programName().c_str());
  // Without one the game keeps its data beside the program, as on Linux.
  if (folder == nullptr) return {};
  std::string directory = folder;
  SDL_free(folder);
  return directory;
}
