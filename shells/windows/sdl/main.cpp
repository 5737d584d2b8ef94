// tavlo-player: runs the "game.tavlo" beside it in a window.

#include "shells/windows/sdl/player_program.h"

int main(int argc, char** argv) { return runPlayerProgram(argc, argv, ScriptCompiler()); }
