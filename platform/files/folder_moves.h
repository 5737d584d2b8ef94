// Moving, making and removing folders and files the way the host's file
// manager does it. A move never replaces what is at its destination: when
// something appeared there meanwhile the move fails and both stay as they were.
#pragma once

#include <string>

namespace tavlo_files {

// Renames `from` to `to` on one file system; false (errno EEXIST) when
// anything is at `to`, false (EXDEV) across file systems.
bool moveWithoutReplacing(const std::string& from, const std::string& to);

// Creates one folder (its parent must exist); false when that fails, also
// when something is there already.
bool makeFolder(const std::string& path);
// Creates the folder and every missing parent; true when a folder is there afterwards.
bool makeFolders(const std::string& path);

// Removes a file, a link or a whole folder tree (links inside are removed,
// never followed); true when nothing is left at the path.
bool removeAll(const std::string& path);

// The folder part of a path ("." for a bare name) and its last component.
std::string parentOf(const std::string& path);
std::string lastComponentOf(const std::string& path);

}  // namespace tavlo_files
