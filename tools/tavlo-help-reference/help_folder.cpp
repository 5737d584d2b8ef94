// Reading a help folder into the help library.
#include "tools/tavlo-help-reference/help_folder.h"

#include <cstdint>
#include <filesystem>
#include <vector>

#include "editor/capi/tvu_help.h"
#include "platform/files/bounded_read.h"

#ifndef TAVLO_HELP_DIR
#define TAVLO_HELP_DIR ""
#endif

namespace tavlo_help_reference {
namespace {

// No help file comes near this; a larger one is skipped rather than read.
constexpr std::uint64_t kMaxHelpFileBytes = 64u * 1024 * 1024;

}  // namespace

std::string defaultHelpFolder() { return TAVLO_HELP_DIR; }

uint32_t loadHelpFolder(const std::string& dir) {
  tvu_help_clear();
  std::error_code ec;
  const std::filesystem::path root(dir);
  if (dir.empty() || !std::filesystem::is_directory(root, ec)) return 0;
  uint32_t count = 0;
  for (std::filesystem::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
    std::vector<std::uint8_t> bytes;
    if (!it->is_regular_file(ec) ||
        tavlo_files::readFileBounded(it->path(), kMaxHelpFileBytes, bytes) != tavlo_files::ReadOutcome::Read) {
      continue;
    }
    const std::string path = it->path().lexically_relative(root).generic_string();
    tvu_help_set_file(path.c_str(), bytes.data(), static_cast<uint32_t>(bytes.size()));
    ++count;
  }
  return count;
}

}  // namespace tavlo_help_reference
