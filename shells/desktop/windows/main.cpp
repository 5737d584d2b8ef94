// TavloPlayer.exe: the Windows build of the player, which runs the "game.tavlo"
// beside it. It carries no Python runtime (exports of Python games are refused),
// so only Tavlo Script games play. A windowed program, so no console opens beside
// the game; started from a console, its usage and errors go to that console, and
// redirected output goes where it was sent.
#include <windows.h>

#include <cstdio>

#include "shells/desktop/player_program.h"
#include "shells/player/core/script_compiler.h"

namespace {

bool hasHandle(DWORD which) {
  const HANDLE handle = GetStdHandle(which);
  return handle != nullptr && handle != INVALID_HANDLE_VALUE;
}

}  // namespace

int main(int argc, char** argv) {
  if (!hasHandle(STD_ERROR_HANDLE) && AttachConsole(ATTACH_PARENT_PROCESS)) {
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
  return runPlayerProgram(argc, argv, compileGameScripts, nullptr);
}
