// Moves through renameat2 with RENAME_NOREPLACE; removal walks the tree with
// nftw, depth first, without following links.
#include "platform/files/folder_moves.h"

#include <fcntl.h>
#include <ftw.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace tavlo_files {
namespace {

constexpr mode_t kFolderMode = 0755;
// Folders open at once while a tree is removed.
constexpr int kRemoveOpenFolders = 32;

int removeOne(const char* path, const struct stat*, int kind, struct FTW*) {
  // Failures are seen by the caller, which looks whether anything is left.
  if (kind == FTW_DP) {
    ::rmdir(path);
  } else {
    ::unlink(path);
  }
  // Zero keeps nftw walking; another value would end the walk at the first entry that could not be
  // removed.
  return 0;
}

}  // namespace

bool moveWithoutReplacing(const std::string& from, const std::string& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

bool makeFolder(const std::string& path) { return ::mkdir(path.c_str(), kFolderMode) == 0; }

bool makeFolders(const std::string& path) {
  if (path.empty()) return false;
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0) return S_ISDIR(status.st_mode);
  const std::string parent = parentOf(path);
  // Parents come first: for a missing "a/b", "a" is made before the mkdir below. The result can be
  // ignored, since that mkdir fails if the parent is still missing.
  if (parent != path && parent != "." && parent != "/") makeFolders(parent);
  if (::mkdir(path.c_str(), kFolderMode) == 0) return true;
  // EEXIST here means something appeared after the first stat; it counts as success only if it is
  // a folder.
  return errno == EEXIST && ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool removeAll(const std::string& path) {
  struct stat status {};
  if (::lstat(path.c_str(), &status) != 0) return errno == ENOENT;
  // lstat saw the link itself, so a link to a folder is unlinked here and never walked.
  if (!S_ISDIR(status.st_mode)) return ::unlink(path.c_str()) == 0;
  ::nftw(path.c_str(), removeOne, kRemoveOpenFolders, FTW_DEPTH | FTW_PHYS);
  return ::lstat(path.c_str(), &status) != 0;
}

std::string parentOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  // Trailing slashes are skipped: "/a/b/" has end 4, the slash found is at 2, and the parent is
  // "/a". An empty path finds none and gives ".".
  const std::size_t slash = path.rfind('/', end - 1);
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string lastComponentOf(const std::string& path) {
  std::size_t end = path.size();
  while (end > 1 && path[end - 1] == '/') --end;
  const std::size_t slash = path.rfind('/', end - 1);
  return path.substr(slash == std::string::npos ? 0 : slash + 1, end - (slash == std::string::npos ? 0 : slash + 1));
}

}  // namespace tavlo_files
