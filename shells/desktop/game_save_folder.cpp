// Finding a game's folder of saved data by its id.
#include "shells/desktop/game_save_folder.h"

#include <filesystem>
#include <optional>
#include <system_error>

#include "shells/player/core/player.h"
#include "shells/player/core/player_files.h"

namespace {

#ifdef _WIN32
constexpr const char* kSeparator = "\\";
#else
constexpr const char* kSeparator = "/";
#endif

// When the saves a folder holds were written; a folder without saves is older than any.
std::filesystem::file_time_type savedAt(const std::filesystem::path& folder) {
  std::error_code error;
  const auto time = std::filesystem::last_write_time(folder / utf8Path(kGameStorageFile), error);
  return error ? std::filesystem::file_time_type::min() : time;
}

// The folder under `root` whose name is another name followed by " ID" and whose
// saves are the latest; none when no folder carries the id.
std::optional<std::filesystem::path> folderCarrying(const std::filesystem::path& root, const std::string& id) {
  const std::string mark = " " + id;
  std::optional<std::filesystem::path> latest;
  std::filesystem::file_time_type latestAt;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(root, error), end; !error && entry != end; entry.increment(error)) {
    std::error_code kind;
    if (!entry->is_directory(kind)) continue;
    const std::string name = utf8Name(entry->path().filename());
    if (name.size() <= mark.size() || !name.ends_with(mark)) continue;
    const std::filesystem::file_time_type at = savedAt(entry->path());
    // The listing's order is the file system's: of two alike, the first name in order, every time.
    if (!latest || at > latestAt || (at == latestAt && entry->path() < *latest)) {
      latest = entry->path();
      latestAt = at;
    }
  }
  return latest;
}

}  // namespace

std::string gameSaveFolder(const std::string& root, const std::string& name, const std::string& id) {
  if (id.empty()) return root + name + kSeparator;
  const std::string own = name + " " + id;
  const std::filesystem::path rootPath = utf8Path(root);
  const std::filesystem::path ownPath = rootPath / utf8Path(own);
  std::error_code error;
  if (std::filesystem::exists(ownPath, error)) return root + own + kSeparator;
  const std::optional<std::filesystem::path> earlier = folderCarrying(rootPath, id);
  if (!earlier) return root + own + kSeparator;
  std::filesystem::rename(*earlier, ownPath, error);
  return root + (error ? utf8Name(earlier->filename()) : own) + kSeparator;
}
