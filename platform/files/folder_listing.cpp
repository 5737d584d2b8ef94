// Folder entries through readdir and fstatat on the open folder, so that a
// folder renamed meanwhile is still the one being described.
#include "platform/files/folder_listing.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavlo_files {
namespace {

FolderEntry entryOf(std::string name, const struct stat& status) {
  FolderEntry entry;
  entry.name = std::move(name);
  entry.regular = S_ISREG(status.st_mode);
  entry.modified = {status.st_mtim.tv_sec, status.st_mtim.tv_nsec};
  entry.size = status.st_size;
  return entry;
}

}  // namespace

std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  // On success the stream owns fd, so closedir closes it; only the failure branch closes it by
  // hand.
  DIR* dir = ::fdopendir(fd);
  if (dir == nullptr) {
    ::close(fd);
    return std::nullopt;
  }
  std::vector<FolderEntry> entries;
  while (const dirent* item = ::readdir(dir)) {
    // The name is copied because the next readdir may overwrite the buffer item points into.
    const std::string name = item->d_name;
    if (name == "." || name == "..") continue;
    struct stat status {};
    // The name is looked up from fd, which stays valid until closedir, so every look must come
    // before that call.
    if (::fstatat(fd, item->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0) continue;
    entries.push_back(entryOf(name, status));
  }
  ::closedir(dir);
  return entries;
}

std::optional<FolderEntry> describePath(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return std::nullopt;
  const std::size_t slash = path.rfind('/');
  // "/a/b" gives "b"; a path without a slash is its own name.
  return entryOf(slash == std::string::npos ? path : path.substr(slash + 1), status);
}

bool pathExists(const std::string& path) {
  struct stat status {};
  return ::lstat(path.c_str(), &status) == 0;
}

bool isFolder(const std::string& path) {
  struct stat status {};
  // stat follows links where pathExists uses lstat, so a dangling link exists but is no folder.
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

}  // namespace tavlo_files
