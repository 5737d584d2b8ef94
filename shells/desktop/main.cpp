// tavlo-player: runs the "game.tavlo" beside it in a window.

#include "shells/desktop/player_program.h"
#include "shells/player/core/script_compiler.h"
#include "shells/player/python/python_runtime.h"

int main(int argc, char** argv) { return runPlayerProgram(argc, argv, compileGameScripts, makePythonRuntime).status; }
