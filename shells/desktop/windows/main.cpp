// TavloPlayer.exe: the Windows build of the player, which runs the "game.tavlo"
// beside it. It carries no Python runtime (exports of Python games are refused),
// so only Tavlo Script games play. A windowed program, so no console opens beside
// the game; started from a console, its usage and errors go to that console, and
// redirected output goes where it was sent. Started without either (a double
// click), no one could read them, so the program ends with its game when the
// game stops, and the reason for any failure is shown in a message box instead.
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

// The most of a failure's reason a message box shows: its last lines, where the error is.
constexpr std::size_t kMaxMessageBytes = 4096;
// The box's title when the program's own name cannot be had.
constexpr const wchar_t* kFallbackTitle = L"Tavlo";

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

std::wstring programTitle(const std::vector<std::string>& arguments) {
  if (arguments.empty()) return kFallbackTitle;
  std::wstring name = wideOf(arguments[0]);
  name = name.substr(name.find_last_of(L"\\/") + 1);
  if (const std::size_t dot = name.rfind(L'.'); dot != std::wstring::npos && dot > 0) name.resize(dot);
  return name.empty() ? kFallbackTitle : name;
}

// What the box says: the reason's last lines, cut at a line's start.
std::wstring messageText(const std::string& reason) {
  std::string said = reason;
  if (said.size() > kMaxMessageBytes) {
    said.erase(0, said.size() - kMaxMessageBytes);
    if (const std::size_t line = said.find('\n'); line != std::string::npos) said.erase(0, line + 1);
  }
  const std::wstring text = wideOf(said);
  return text.empty() ? L"The game could not start." : text;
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

  if (hasHandle(STD_ERROR_HANDLE)) return runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr).status;
  if (AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
    return runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr).status;
  }
  const PlayerOutcome outcome =
      runPlayerProgram(count, pointers.data(), compileGameScripts, nullptr, GameErrors::endProgram);
  if (outcome.status != kPlayerExitOk) {
    MessageBoxW(nullptr, messageText(outcome.reason).c_str(), programTitle(arguments).c_str(), MB_OK | MB_ICONERROR);
  }
  return outcome.status;
}
