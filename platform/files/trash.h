// The freedesktop Trash: a file moves into the trash of its own file system,
// with a ".trashinfo" that file managers read to show and restore it. The
// home trash serves the files on its file system; a file elsewhere goes to
// "$topdir/.Trash-$uid" of its mount. Nothing is ever copied across file
// systems: when no trash on the file's own file system can be had, the file
// stays where it is.
#pragma once

#include <string>

namespace tavlo_files {

// Moves the file or folder at `path` to the Trash; `homeTrash` is the home
// trash folder ("$XDG_DATA_HOME/Trash"). The name inside the trash is the
// file's own, or, when taken, the same with " 2", " 3"… before its extension.
// Returns the path the file now has in the trash, or the empty text when it
// could not be moved (it is then where it was and no ".trashinfo" is left).
std::string moveToTrash(const std::string& path, const std::string& homeTrash);

}  // namespace tavlo_files
