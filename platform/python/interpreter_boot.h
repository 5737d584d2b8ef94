// Starting the one interpreter of the process. It starts at the first call and is
// never finalised: objects that hosts keep in static records stay valid, and the
// thread that started it keeps the GIL for good.
#pragma once

#include <string>

namespace tavlo_python {

// Starts the interpreter from an isolated configuration on first use: no `site`,
// the environment and command line ignored, no signal handlers (the host keeps
// SIGINT and SIGTERM), no bytecode written, and a module path of the linked
// libpython's own standard library only. Later calls answer at once. False, with
// the reason in *error, when CPython refused to start.
bool startInterpreter(std::string* error);

}  // namespace tavlo_python
