// Stopping Python code that runs too long. While the code runs, the interpreter's
// thread looks at nothing but the code, so a watcher thread asks it, every
// kRunAskInterval of a run, to run one check between two of the code's
// instructions: it queues the check among the interpreter's pending calls, which
// the interpreter's thread runs once something stirs its loop, and stirs it by
// waiting for the GIL a moment. A check that says stop raises RuntimeError there,
// and again at each later ask while the run lasts, so code that catches it still
// ends. The watch is the interpreter's, of which a process has one.
#pragma once

#include <chrono>
#include <string>

namespace tavlo_python {

// How often a run is asked whether it should stop.
inline constexpr std::chrono::milliseconds kRunAskInterval{100};

// Whether the run should stop; true with the message it stops with. Called on the
// interpreter's thread, with the GIL held, while the run lasts.
using RunStopCheck = bool (*)(void* user, std::string* message);

// A run of Python code starts on the interpreter's thread, to be asked `check`.
void beginWatchedRun(RunStopCheck check, void* user);

// The run ended: true, with the message, when its check stopped it, whether or not
// the code let the error through.
bool endWatchedRun(std::string* message);

}  // namespace tavlo_python
