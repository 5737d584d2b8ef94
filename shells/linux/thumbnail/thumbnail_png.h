// Writing a thumbnail as an 8-bit RGBA PNG without ever leaving a partial file.
#pragma once

#include <string>

#include "shells/linux/thumbnail/cover_thumbnail.h"

namespace tavlo_thumbnail {

struct WriteResult {
  bool ok = false;
  std::string reason;  // why the file could not be written, when not ok
};

// Encodes, then replaces `path` atomically (platform/files): never a partial file,
// and never a write through a link planted beside it.
WriteResult writeThumbnailPng(const Thumbnail& thumbnail, const std::string& path);

}  // namespace tavlo_thumbnail
