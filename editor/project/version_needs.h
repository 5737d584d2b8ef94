// What a project's files need of the editor that opens them: features of
// non-script files (the rows below) and of the scripts (the script front end's
// table), each with the version that introduced it.
#pragma once

#include <cstdint>
#include <string>

#include "editor/project/file_map.h"

namespace tvu::needs {

struct Need {
  std::string version;
  std::string why;  // the row key or script feature that raised it; "" at the floor
};

// A key is an extension, or an extension, ":" and a top-level member that must
// be present and not empty in that JSON file.
struct Row {
  const char* key;
  const char* version;
};

// The lowest version a project can need.
const char* floor();

// The rows and their number.
const Row* rows(uint32_t* count);

Need of(const FileMap& files);

// The newest version this build can read, computed once.
const std::string& reads();

}  // namespace tvu::needs
