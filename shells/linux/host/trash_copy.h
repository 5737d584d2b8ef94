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

// What becomes of the staged file when the Trash refuses it.
enum class WhenRefused {
  keepStaged,    // the bytes exist nowhere else: the file stays, its path in the log
  removeStaged,  // the caller still has the bytes where they were and writes nothing over them
};

// Writes the bytes as `name` (its last component) into a new "PREFIX UUID" folder under
// "$dataHome/Tavlo/" and trashes that file. True when it reached the Trash;
// then the folder is removed. False when it could not be staged or the Trash
// refused it; what is left then follows `refused`.
bool trashCopy(const std::string& dataHome, const std::string& prefix, const std::string& name, const Bytes& bytes,
               const Trasher& trash, WhenRefused refused = WhenRefused::keepStaged);

}  // namespace tavlo_host
