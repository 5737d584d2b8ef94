// tavlo-player: runs the "game.tavlo" beside it in a window.

#include "shells/windows/core/script_compiler.h"
#include "shells/windows/python/python_runtime.h"
#include "shells/windows/sdl/player_program.h"

int main(int argc, char** argv) { return runPlayerProgram(argc, argv, compileGameScripts, makePythonRuntime); }
