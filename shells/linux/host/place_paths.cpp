// Path texts taken apart component by component.
#include "shells/linux/host/place_paths.h"

#include <climits>
#include <cstdlib>
#include <vector>

#include "platform/files/folder_listing.h"

namespace tavlo_host {

// Keeps a stack of components that ".." pops: "/a/./b//../c/" gives a, b, then a, then a, c, so
// "/a/c". Only the text is read, so links play no part. An empty path, or one that cancels itself
// out such as "a/..", becomes ".".
std::string standardizedPath(std::string_view path) {
  const bool absolute = !path.empty() && path.front() == '/';
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    const std::string_view part = path.substr(start, end - start);
    if (part == "..") {
      // A kept ".." cannot be popped by the next, so "../../a" stays whole. At the top of an
      // absolute path it is dropped.
      if (!parts.empty() && parts.back() != "..") {
        parts.pop_back();
      } else if (!absolute) {
        parts.push_back(part);
      }
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out = absolute ? "/" : "";
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) out += '/';
    out += parts[i];
  }
  if (out.empty()) out = ".";
  return out;
}

// Climbs until something exists, gathering the missing tail in `rest`. If "/link" leads to "/data"
// and "/link/new/x" does not exist, "/link" is resolved and "/new/x" appended: "/data/new/x".
// Where nothing can be resolved the standardized path is the answer.
std::string resolvedPath(std::string_view path) {
  const std::string standard = standardizedPath(path);
  std::string existing = standard;
  std::string rest;
  while (!tavlo_files::pathExists(existing)) {
    const std::size_t slash = existing.rfind('/');
    if (slash == std::string::npos || existing == "/") return standard;
    rest = existing.substr(slash) + rest;
    existing = slash == 0 ? "/" : existing.substr(0, slash);
  }
  char buffer[PATH_MAX];
  if (::realpath(existing.c_str(), buffer) == nullptr) return standard;
  std::string resolved = buffer;
  // `rest` begins with "/", so a resolved root would double it: "//new" instead of "/new".
  if (resolved == "/" && !rest.empty()) resolved.clear();
  return resolved + rest;
}

// Expects a bare name, as a "." in a folder's name would be taken too. "a.tar.gz" gives "gz"; "a."
// gives an empty extension, yet withoutExtension still drops its ".".
std::string_view pathExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return {};
  return name.substr(dot + 1);
}

std::string_view withoutExtension(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  if (dot == std::string_view::npos || dot == 0) return name;
  return name.substr(0, dot);
}

}  // namespace tavlo_host
