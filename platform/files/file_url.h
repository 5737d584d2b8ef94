// A local path written as a "file://" address, for the desktop's opener and
// for the Trash's record of where a file came from: every byte but the
// unreserved ones and "/" percent-encoded, so spaces, "#" and "?" in folder
// names reach the other program as part of the path.
#pragma once

#include <string>

namespace tavlo_files {

std::string percentEncodedPath(const std::string& path);
// "file://" followed by the encoded absolute path.
std::string fileURL(const std::string& path);

}  // namespace tavlo_files
