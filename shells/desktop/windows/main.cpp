// TavloPlayer.exe: the Windows build of the player, which runs the "game.tavlo"
// beside it. It carries no Python runtime (exports of Python games are refused),
// so only Tavlo Script games play. A windowed program, so no console opens beside
// the game; started from a console, its usage and errors go to that console, and
// redirected output goes where it was sent. Started without either (a double click),
// what it would have said on failing goes into a message box instead.
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/files/wide_text.h"
#include "shells/desktop/player_program.h"
#include "shells/player/core/script_compiler.h"

namespace {

using tavlo_files::utf8Of;
using tavlo_files::wideOf;

// The most of a failure's text a message box shows: its last lines, where the reason is.
constexpr long kMaxMessageBytes = 4096;

bool hasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

// The command line in UTF-8: the C library's argv is in the system's code page,
// which cannot hold every file name a person may give.
std::vector<std::string> utf8Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr) return arguments;
  for (int i = 0; i < count; ++i) arguments.push_back(utf8Of(wide[i]));
  LocalFree(wide);
  return arguments;
}

// Where standard error goes while no one can see it: a file of its own in the
// user's temporary folder, removed once read.
std::wstring failureFile() {
  wchar_t folder[MAX_PATH + 1];
  wchar_t file[MAX_PATH + 1];
  const DWORD length = GetTempPathW(MAX_PATH + 1, folder);
  if (length == 0 || length > MAX_PATH || GetTempFileNameW(folder, L"tav", 0, file) == 0) return {};
  return file;
}

std::string lastBytesOf(std::FILE* file) {
  std::fflush(file);
  if (std::fseek(file, 0, SEEK_END) != 0) return {};
  const long size = std::ftell(file);
  const long start = size > kMaxMessageBytes ? size - kMaxMessageBytes : 0;
  if (size <= 0 || std::fseek(file, start, SEEK_SET) != 0) return {};
  std::string text(static_cast<std::size_t>(size - start), '\0');
  text.resize(std::fread(text.data(), 1, text.size(), file));
  return text;
}

std::wstring programTitle(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return L"Tavlo";
  std::wstring name = wideOf(arguments[0]);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
  return name.empty() ? L"Tavlo" : name;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments = utf8Arguments();
  std::vector<const char*> pointers;
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  // Without the wide command line, the C library's is the best there is.
  if (pointers.empty()) pointers.assign(argv, argv + argc);
  pointers.push_back(nullptr);
  const int count = static_cast<int>(pointers.size()) - 1;

  if (hasHandle(STD_ERROR_HANDLE)) return runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr);
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr);
  }
  const std::wstring caught = failureFile();
  const bool catching = !caught.empty() && _wfreopen(caught.c_str(), L"w+", stderr) != nullptr;
  const int status = runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr);
  if (catching) {
    const std::string said = lastBytesOf(stderr);
    std::fclose(stderr);
    DeleteFileW(caught.c_str());
    if (status != kPlayerExitOk) {
      const std::wstring text = said.empty() ? L"The game could not start." : wideOf(said);
      MessageBoxW(nullptr, text.c_str(), programTitle(arguments).c_str(), MB_OK | MB_ICONERROR);
    }
  }
  return status;
}
