// Paths as the host's places compare them: standardized (no "." or ".."
// components, no doubled or trailing "/") and, where two spellings of one
// place must meet, canonical (links resolved as far as anything exists).
#pragma once

#include <string>
#include <string_view>

namespace tavlo_host {

// The path with "." and ".." components and doubled or trailing "/" gone;
// ".." at the top stays at "/". A relative path stays relative.
std::string standardizedPath(std::string_view path);

// The standardized path with its links resolved: the longest part of it that
// exists is resolved, the rest is appended as it stands.
std::string resolvedPath(std::string_view path);

// The extension after the last "." of the last component, empty when there
// is none or the only "." begins the name (".tavlo" has none).
std::string_view pathExtension(std::string_view name);
// The name without its extension and its ".".
std::string_view withoutExtension(std::string_view name);

// Whether `path` begins with `prefix` as text (no "/" required after it).
inline bool beginsWith(std::string_view path, std::string_view prefix) {
  return path.substr(0, prefix.size()) == prefix;
}

}  // namespace tavlo_host
