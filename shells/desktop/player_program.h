// The whole player program: start-up, the game's loop and an orderly shut-down,
// with the script compiler and the Python runtime handed in by the executable.
#pragma once

#include "shells/desktop/player_outcome.h"
#include "shells/player/core/script_setup.h"

// What the program does when the game's scripts stop with an error.
enum class GameErrors {
  keepWindow,  // the last picture stays until the window is closed (a person at a console reads why)
  endProgram,  // the program ends with its game, so the reason can be shown (no console to read it on)
};

// Runs tavlo-player with its command line; answers how the run ended.
PlayerOutcome runPlayerProgram(int argc, const char* const* argv, const ScriptCompiler& compile,
                               const PythonRuntimeMaker& makePython, GameErrors errors = GameErrors::keepWindow);
