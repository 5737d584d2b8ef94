#pragma once
// Reads a test input file whole.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tavlo_script::test {

// The file's bytes, or an empty text when it cannot be read.
inline std::string read_text_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tavlo_script::test
