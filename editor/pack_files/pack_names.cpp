// Whether a name may become a project file name.
#include "editor/pack_files/pack_names.h"

namespace tvu::packs {
namespace {

// Refuses a name for its first character or a bad byte, then checks it component by component
// between the slashes; a folder name must also hold no slash at all.
constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7F;

bool badComponent(std::string_view part) { return part.empty() || part == "." || part == ".."; }

}  // namespace

bool isSafePackName(std::string_view name) {
  if (name.empty() || name.front() == '/' || name.front() == '.') return false;
  for (const char c : name) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\\' || c == ':' || byte < kFirstPrintable || byte == kDelete) return false;
  }
  size_t start = 0;
  while (true) {
    const size_t slash = name.find('/', start);
    // In "a/" the slash leaves start at 2, the name's size, where substr still gives an empty
    // part, so a trailing slash is refused.
    if (badComponent(name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start))) {
      return false;
    }
    if (slash == std::string_view::npos) return true;
    start = slash + 1;
  }
}

bool isPackFolderName(std::string_view name) {
  return name.find('/') == std::string_view::npos && isSafePackName(name);
}

}  // namespace tvu::packs
