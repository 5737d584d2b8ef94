/*
 * Loads a script through the bounded reader as one string of raw bytes, and cuts a path down to
 * the module name scripts know the file by.
 */
#include "tools/tavlo-script/source_file.h"

#include <cstdint>
#include <cstdio>
#include <vector>

#include "platform/files/bounded_read.h"

namespace tavlo_tool {

std::optional<std::string> read_source_file(const std::string& path) {
  std::string why;
  const std::optional<std::vector<std::uint8_t>> bytes = tavlo_files::readInputFile(path, why);
  if (!bytes) {
    std::fprintf(stderr, "tavlo-script: %s\n", why.c_str());
    return std::nullopt;
  }
  return std::string(bytes->begin(), bytes->end());
}

std::string module_name_for_path(const std::string& path) {
  std::string name = path;
  std::size_t slash = name.find_last_of('/');
  if (slash != std::string::npos) name = name.substr(slash + 1);
  // The size has to exceed 3, so a file called just ".py" keeps its name rather than yielding an
  // empty one.
  if (name.size() > 3 && name.compare(name.size() - 3, 3, ".py") == 0) name.resize(name.size() - 3);
  return name;
}

}  // namespace tavlo_tool
