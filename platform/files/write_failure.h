// Why a write failed, in the words a person reads after "cannot write FILE: ",
// from the errno the write left: a full disk and a name too long for the file
// system say so plainly, anything else in the system's own words.
#pragma once

#include <string>

namespace tavlo_files {

// "the disk is full", "the name is too long", "permission denied"…; empty for 0.
std::string writeFailureReason(int error);

// "cannot write PATH: REASON", the one wording of a failed write in the tools'
// messages; without the reason for 0 (a write that failed for no system reason,
// such as a picture that could not be encoded).
std::string cannotWriteText(const std::string& path, int error);

}  // namespace tavlo_files
