// Why a write failed, in the words a person reads after "cannot write FILE: ",
// from the errno the write left: a full disk and a name too long for the file
// system say so plainly, anything else in the system's own words.
#pragma once

#include <string>

namespace tavlo_files {

// "the disk is full", "the name is too long", "permission denied"…; empty for 0.
std::string writeFailureReason(int error);

}  // namespace tavlo_files
