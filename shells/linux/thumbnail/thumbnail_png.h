// Writing a thumbnail as an 8-bit RGBA PNG without ever leaving a partial file.
#pragma once

#include <string>

#include "shells/linux/thumbnail/cover_thumbnail.h"

namespace tavlo_thumbnail {

struct WriteResult {
  bool ok = false;
  std::string reason;  // why the file could not be written, when not ok
};

// Encodes to "PATH.part", then renames it to `path`; the temporary file is removed on failure.
WriteResult writeThumbnailPng(const Thumbnail& thumbnail, const std::string& path);

}  // namespace tavlo_thumbnail
