// The entries directly inside a folder as the file manager sees them: every
// name, hidden ones included, with whether it is a regular file, its
// modification time and its size. Links are described, never followed, so a
// link inside a project folder is no regular file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/files/file_time.h"

namespace tavlo_files {

struct FolderEntry {
  std::string name;
  bool regular = false;   // a plain file (not a folder, link, device or pipe)
  FileTime modified;      // st_mtim
  std::int64_t size = 0;  // st_size
};

// The entries in no particular order, or none when the folder cannot be read.
// An entry that vanishes while it is looked at is left out.
std::optional<std::vector<FolderEntry>> listFolder(const std::string& folder);

// The entry at a path, links not followed; none when nothing is there.
std::optional<FolderEntry> describePath(const std::string& path);

// Whether anything (a dangling link too) is at the path.
bool pathExists(const std::string& path);
// Whether a folder (a link to one too) is at the path.
bool isFolder(const std::string& path);

}  // namespace tavlo_files
