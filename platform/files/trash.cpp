// The Trash as the freedesktop trash specification lays it out: "files/" holds
// the trashed entries, "info/NAME.trashinfo" where each came from and when.
// The ".trashinfo" is reserved with O_EXCL before the move, so two programs
// trashing files of one name at once never take the same slot.
#include "platform/files/trash.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>

#include "platform/files/file_url.h"
#include "platform/files/folder_moves.h"

namespace tavlo_files {
namespace {

// A trash of one's own is readable by its owner only.
constexpr mode_t kTrashMode = 0700;
constexpr mode_t kInfoMode = 0600;
// Numbered names tried before giving up on a crowded trash.
constexpr int kMaxNameTries = 10000;

// The path with its folder made absolute and free of links; the last
// component stays as it is, as the entry to trash may itself be a link.
std::string absolutePathOf(const std::string& path) {
  char resolved[PATH_MAX];
  if (::realpath(parentOf(path).c_str(), resolved) == nullptr) return {};
  std::string folder = resolved;
  if (folder != "/") folder += "/";
  return folder + lastComponentOf(path);
}

// The device of the nearest existing folder at or above the path.
bool deviceOfNearest(std::string path, dev_t* device) {
  for (;;) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0) {
      *device = status.st_dev;
      return true;
    }
    const std::string parent = parentOf(path);
    if (parent == path) return false;
    path = parent;
  }
}

// The mount point holding `absolute`: the highest folder above it on its device.
std::string topFolderOf(const std::string& absolute, dev_t device) {
  std::string top = parentOf(absolute);
  for (;;) {
    if (top == "/") return top;
    const std::string parent = parentOf(top);
    struct stat status {};
    if (::stat(parent.c_str(), &status) != 0 || status.st_dev != device) return top;
    top = parent;
  }
}

// A trash folder of ours with its two sub-folders; a link or a folder of
// someone else's in its place is refused.
bool prepareTrash(const std::string& trash, bool makeParents) {
  if (makeParents) makeFolders(parentOf(trash));
  if (::mkdir(trash.c_str(), kTrashMode) != 0 && errno != EEXIST) return false;
  struct stat status {};
  if (::lstat(trash.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) || status.st_uid != ::getuid()) return false;
  for (const char* part : {"/files", "/info"}) {
    const std::string folder = trash + part;
    if (::mkdir(folder.c_str(), kTrashMode) != 0 && errno != EEXIST) return false;
    if (::lstat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) return false;
  }
  return true;
}

std::string deletionDateNow() {
  const time_t now = ::time(nullptr);
  tm local{};
  ::localtime_r(&now, &local);
  char text[32];
  ::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// "main.py", then "main 2.py", "main 3.py"…; a leading dot starts no extension.
std::string numberedName(const std::string& name, int n) {
  if (n == 1) return name;
  const std::size_t dot = name.rfind('.');
  const std::string suffix = " " + std::to_string(n);
  if (dot == std::string::npos || dot == 0) return name + suffix;
  return name.substr(0, dot) + suffix + name.substr(dot);
}

bool writeInfo(int fd, const std::string& text) {
  const char* data = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    const ssize_t written = ::write(fd, data, left);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    data += written;
    left -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string moveToTrash(const std::string& path, const std::string& homeTrash) {
  const std::string absolute = absolutePathOf(path);
  struct stat status {};
  if (absolute.empty() || ::lstat(absolute.c_str(), &status) != 0) return {};
  const std::string name = lastComponentOf(absolute);
  if (name.empty() || name == "." || name == "..") return {};

  std::string trash;
  std::string recorded;  // the Path= value: absolute for the home trash, else relative to the mount
  dev_t homeDevice = 0;
  if (!homeTrash.empty() && deviceOfNearest(homeTrash, &homeDevice) && homeDevice == status.st_dev) {
    if (!prepareTrash(homeTrash, true)) return {};
    trash = homeTrash;
    recorded = absolute;
  } else {
    const std::string top = topFolderOf(absolute, status.st_dev);
    trash = (top == "/" ? "" : top) + "/.Trash-" + std::to_string(::getuid());
    if (!prepareTrash(trash, false)) return {};
    recorded = absolute.substr(top == "/" ? 1 : top.size() + 1);
  }

  const std::string info = "[Trash Info]\nPath=" + percentEncodedPath(recorded) + "\nDeletionDate=" + deletionDateNow() + "\n";
  for (int n = 1; n <= kMaxNameTries; ++n) {
    const std::string slot = numberedName(name, n);
    const std::string infoPath = trash + "/info/" + slot + ".trashinfo";
    const int fd = ::open(infoPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kInfoMode);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return {};
    }
    const bool written = writeInfo(fd, info);
    if (::close(fd) != 0 || !written) {
      ::unlink(infoPath.c_str());
      return {};
    }
    const std::string target = trash + "/files/" + slot;
    if (moveWithoutReplacing(absolute, target)) return target;
    const int why = errno;
    ::unlink(infoPath.c_str());
    // A file left in "files/" without its info still takes the name.
    if (why != EEXIST) return {};
  }
  return {};
}

}  // namespace tavlo_files
