// The whole player program: start-up, the game's loop and an orderly shut-down,
// with the script compiler and the Python runtime handed in by the executable.
#pragma once

#include "shells/player/core/script_setup.h"

// Exit status of a run that went as far as an orderly shut-down (also after a script error).
inline constexpr int kPlayerExitOk = 0;
// Exit status of a --ticks run whose game failed (an error stopped its scripts).
inline constexpr int kPlayerGameFailedExit = 1;

// Runs tavlo-player with its command line; answers the process's exit status.
int runPlayerProgram(int argc, const char* const* argv, const ScriptCompiler& compile,
                     const PythonRuntimeMaker& makePython);
