// Standard output of a command-line program as a file that can fail: a full
// disk, /dev/full or a closed stream ends the program non-zero with a line on
// standard error, never with its results lost and a status of 0.
#pragma once

namespace tavlo_files {

// Called first in main: a standard stream the program was started without is held
// by /dev/null opened the other way round, so no file the program opens takes its
// number, and what is written to it fails as it would have on the closed stream.
void holdStandardStreams();

// Flushes what the program wrote to standard output (through C's and C++'s
// streams); false, with errno when the system said why, when any of it was lost.
bool flushStandardOutput();

// The status a program ends with: `status`, unless standard output lost what was
// written to it; then "PROGRAM: cannot write standard output: REASON" goes to
// standard error (the reason when the system gave one: "the disk is full", "it
// is closed"…) and a status of 0 becomes `failed` (a failure keeps its own).
int finishStandardOutput(const char* program, int status, int failed = 1);

}  // namespace tavlo_files
