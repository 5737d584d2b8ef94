// The interpreter's standard output and error: both write through C's `stdout`, so
// a game's prints and tracebacks stay in order with the host's own lines.
#pragma once

namespace tavlo_python {

// Sets sys.stdout and sys.stderr to the C-stdout writer. False, with the exception
// pending, when that failed.
bool installStandardOutput();

}  // namespace tavlo_python
