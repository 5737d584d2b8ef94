// Sending bytes that exist nowhere as a file to the Trash, so a person can
// still get them back: the other version of a file in a conflict, or a file
// deleted in the editor. The bytes are written under their own name into a
// new folder "PREFIX UUID" inside "$XDG_DATA_HOME/Tavlo/", which lies on the
// home trash's file system, and moved from there to the Trash.
#pragma once

#include <functional>
#include <string>

#include "shells/linux/host/project_folder.h"

namespace tavlo_host {

// The folder prefix of the other version of a file the person kept theirs over.
inline constexpr const char* kOtherVersionPrefix = "Tavlo Other Version";

// Moves a file to the Trash; false when it stayed where it was.
using Trasher = std::function<bool(const std::string& path)>;

// The trasher into the freedesktop Trash whose home trash is "$dataHome/Trash".
Trasher homeTrasher(const std::string& dataHome);

// Writes the bytes as `name` (its last component) into a new "PREFIX UUID" folder under
// "$dataHome/Tavlo/" and trashes that file. True when it reached the Trash;
// then the folder is removed. When the Trash refuses it the folder and the
// file stay, and their path is written to the log, so the bytes are not lost.
bool trashCopy(const std::string& dataHome, const std::string& prefix, const std::string& name, const Bytes& bytes,
               const Trasher& trash);

}  // namespace tavlo_host
