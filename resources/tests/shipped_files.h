#pragma once
// The share folder the build fills with what Tavlo ships, and a file of it read whole.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "test-support/test_paths.h"

namespace tvu::home {

inline const std::filesystem::path kShare = TAVLO_SHARE_DIR;

inline std::string readText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tvu::home
