// Fetching a sprite's chosen export and writing it to a temporary file.
#include "shells/linux/host/host_sprite_export.h"

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "editor/capi/tvu_pixel.h"
#include "platform/files/atomic_file.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_uuids.h"

namespace tavlo_host {
namespace {

// The folder is the person's own: nobody else reads a drag in progress.
constexpr mode_t kFolderMode = 0700;

std::string temporaryRoot() {
  const char* tmp = std::getenv("TMPDIR");
  return tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
}

// The core makes the name, but it is joined to a folder here: only its last
// component is taken, so no name reaches outside the fresh folder.
std::string safeFileName(const std::string& name) {
  const std::size_t slash = name.find_last_of('/');
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  last = last.substr(0, last.find('\0'));
  if (last.empty() || last == "." || last == "..") return kSpriteExportFallbackName;
  return last;
}

}  // namespace

std::optional<SpriteExportFile> HostSpriteExport::chosen(TVUViewHandle* view) {
  SpriteExportFile file;
  file.bytes = CoreBytes::data([view](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_view_sprite_export_chosen(view, buffer, capacity);
  });
  if (file.bytes.empty()) return std::nullopt;
  // One byte more than the longest name, so the text always ends in a zero.
  std::array<char, kSpriteExportNameMax + 1> name{};
  const std::uint32_t length = tvu_view_sprite_export_chosen_name(view, name.data(), kSpriteExportNameMax);
  file.name = length >= 1 && length <= kSpriteExportNameMax ? std::string(name.data()) : kSpriteExportFallbackName;
  if (file.name.empty()) file.name = kSpriteExportFallbackName;
  return file;
}

std::optional<std::string> HostSpriteExport::temporaryFile(std::span<const std::uint8_t> data,
                                                           const std::string& name) {
  const std::filesystem::path root = temporaryRoot();
  std::error_code error;
  std::filesystem::create_directories(root, error);
  const std::filesystem::path folder = root / (kSpriteExportFolderPrefix + newUuidText());
  // A folder made here and now, never one that was already there.
  if (::mkdir(folder.c_str(), kFolderMode) != 0) return std::nullopt;
  const std::string path = (folder / safeFileName(name)).string();
  if (!tavlo_files::replaceFileAtomically(path.c_str(), data)) return std::nullopt;
  return path;
}

}  // namespace tavlo_host
