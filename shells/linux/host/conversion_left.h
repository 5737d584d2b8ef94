// What converting a project between one ".tavlo" file and a project folder
// leaves behind, and the question that names it before anything is written.
// A project folder holds only the files at its top level whose names do not
// begin with a dot: an archive's side files and files in sub-folders stay in
// the archive, and a folder's sub-folders and hidden files stay in the folder.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shells/linux/host/project_folder.h"

namespace tavlo_host {

// The archive's entries that a project folder made from it would not hold, in
// name order; empty too when the bytes are no project archive.
std::vector<std::string> leftByUnpacking(const Bytes& archive);
// The folder's entries that a ".tavlo" file made from it would not hold, in
// name order; a folder's name ends in "/".
std::vector<std::string> leftByPacking(const std::string& folder);

struct ConversionQuestion {
  std::string message;
  std::string info;
  std::vector<std::string> buttons;  // the first converts, the second cancels
};
inline constexpr int kConvertAnyway = 1;
// The first names shown; more end in "…".
inline constexpr std::size_t kLeftNamesShown = 10;

// Asked before a conversion that leaves `left` behind in `source` (a path;
// its last component is named), becoming a folder when `toFolder`.
ConversionQuestion leftBehindQuestion(const std::vector<std::string>& left, bool toFolder, const std::string& source);

}  // namespace tavlo_host
