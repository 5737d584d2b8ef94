// Reading a help folder into the help library.
#include "tools/tavlo-help-reference/help_folder.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "editor/capi/tvu_help.h"

#ifndef TAVLO_HELP_DIR
#define TAVLO_HELP_DIR ""
#endif

namespace tavlo_help_reference {
namespace {

// No help file comes near this; a larger one is skipped rather than read.
constexpr std::uintmax_t kMaxHelpFileBytes = 64u * 1024 * 1024;

}  // namespace

std::string defaultHelpFolder() { return TAVLO_HELP_DIR; }

uint32_t loadHelpFolder(const std::string& dir) {
  tvu_help_clear();
  std::error_code ec;
  const std::filesystem::path root(dir);
  if (dir.empty() || !std::filesystem::is_directory(root, ec)) return 0;
  uint32_t count = 0;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    if (!it->is_regular_file(ec) || it->file_size(ec) > kMaxHelpFileBytes) continue;
    std::ifstream in(it->path(), std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) continue;
    const std::string path = it->path().lexically_relative(root).generic_string();
    tvu_help_set_file(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    ++count;
  }
  return count;
}

}  // namespace tavlo_help_reference
