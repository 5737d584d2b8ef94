// The tavlo program once its arguments are read: the core set up for this
// machine, the projects named on the command line or handed over by a later
// tavlo in project windows, the first commands a project window carries out
// itself (save, close, quit), quitting that saves first, and the picture that
// --screenshot asks for.
#pragma once

#include "shells/linux/app/program/arguments.h"

namespace tavlo_program {

// The program's exit status: 0 after an orderly quit; 1 without a display,
// without a window, for a missing PATH or an unwritten picture. Without a
// PATH the home window is shown.
int runEditor(const Arguments& arguments);

// Whether the environment names a display SDL can reach.
bool hasDisplay();

}  // namespace tavlo_program
