// The hint's rules in their order, and the mount table they read.
#include "shells/linux/host/location_hint.h"

#include "platform/files/bounded_read.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/host/place_paths.h"

namespace tavlo_host {
namespace {

// A mount table of thousands of mounts stays far below this.
constexpr std::uint64_t kMountinfoMaxBytes = 4 * 1024 * 1024;
// Counted from zero over fields split at single spaces: in "36 35 98:0 / /media/disk rw" field 4
// is "/media/disk".
constexpr std::size_t kMountPointField = 4;

// A backslash counts as an escape only when three octal digits follow; otherwise it is copied as
// it stands. Each digit gives three bits: "\040" is 0, 32 and 0, so 32, a space. The result is not
// read again, so "\134040" becomes the text "\040" and not a space.
std::string unescaped(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] == '\\' && i + 3 < field.size()) {
      const auto digit = [&](std::size_t at) { return field[at] >= '0' && field[at] <= '7'; };
      if (digit(i + 1) && digit(i + 2) && digit(i + 3)) {
        out += static_cast<char>(((field[i + 1] - '0') << 6) | ((field[i + 2] - '0') << 3) | (field[i + 3] - '0'));
        i += 3;
        continue;
      }
    }
    out += field[i];
  }
  return out;
}

// Unlike beginsWith, this respects component borders: "/mnt/disk2" is not under "/mnt/disk". The
// root needs its own case, since the character after its one "/" begins a name.
bool under(std::string_view path, std::string_view folder) {
  return beginsWith(path, folder) && (path.size() == folder.size() || path[folder.size()] == '/' || folder == "/");
}

// The volume's name: the last component of the deepest mount point holding
// the path, when removable volumes are mounted there.
std::optional<std::string> volumeName(const std::string& path, const std::vector<std::string>& mounts) {
  const std::string* deepest = nullptr;
  for (const std::string& mount : mounts) {
    // Each candidate is a prefix of the same path, so the longest is the deepest. For "/mnt/a/b/x"
    // with mounts "/", "/mnt/a" and "/mnt/a/b", the last wins.
    if (under(path, mount) && (deepest == nullptr || mount.size() > deepest->size())) deepest = &mount;
  }
  if (deepest == nullptr) return std::nullopt;
  // The trailing "/" asks for a mount point below these folders: one at "/mnt" itself names no
  // volume, and neither does "/".
  for (const std::string_view removable : {"/media/", "/run/media/", "/mnt/"}) {
    if (beginsWith(*deepest, removable)) return tavlo_files::lastComponentOf(*deepest);
  }
  return std::nullopt;
}

}  // namespace

std::vector<std::string> mountPoints(std::string_view mountinfo) {
  std::vector<std::string> points;
  while (!mountinfo.empty()) {
    std::size_t end = mountinfo.find('\n');
    if (end == std::string_view::npos) end = mountinfo.size();
    std::string_view line = mountinfo.substr(0, end);
    // A last line without its newline has end equal to the size, so end + 1 must be held to what
    // is left.
    mountinfo.remove_prefix(std::min(end + 1, mountinfo.size()));
    std::size_t field = 0;
    while (!line.empty()) {
      const std::size_t space = line.find(' ');
      const std::string_view text = line.substr(0, space);
      if (field == kMountPointField) {
        // Escapes are undone only after the split, or a space in a mount point's name would cut
        // the field in two. The result is standardized because locationHint compares it with a
        // standardized path.
        std::string point = standardizedPath(unescaped(text));
        if (!point.empty() && point.front() == '/') points.push_back(std::move(point));
        break;
      }
      // The line ended before the mount point's field, so it adds nothing.
      if (space == std::string_view::npos) break;
      line.remove_prefix(space + 1);
      ++field;
    }
  }
  return points;
}

HintPlaces HintPlaces::of(const XdgPlaces& places, std::string_view mountinfo) {
  // Prefix tests in locationHint compare plain text, so the folders must be spelled in the same
  // standardized form as the path.
  return {standardizedPath(places.home), standardizedPath(places.desktop), standardizedPath(places.downloads),
          standardizedPath(places.documents), mountPoints(mountinfo)};
}

HintPlaces HintPlaces::current() {
  std::vector<std::uint8_t> table;
  tavlo_files::readFileBounded("/proc/self/mountinfo", kMountinfoMaxBytes, table);
  return of(xdgPlaces(), std::string_view(reinterpret_cast<const char*>(table.data()), table.size()));
}

std::optional<std::string> locationHint(const std::string& path, const HintPlaces& places) {
  const std::string standard = standardizedPath(path);
  // These are tried before the home folder, as they usually lie inside it and "Home" would
  // otherwise hide their names.
  for (const std::string* folder : {&places.desktop, &places.downloads, &places.documents}) {
    // A user folder turned off in user-dirs.dirs points at the home folder
    // itself, which names no place of its own.
    if (folder->empty() || *folder == places.home) continue;
    if (beginsWith(standard, *folder)) return tavlo_files::lastComponentOf(*folder);
  }
  if (!places.home.empty() && beginsWith(standard, places.home)) return "Home";
  if (beginsWith(standard, "/home")) return std::nullopt;
  return volumeName(standard, places.mounts);
}

}  // namespace tavlo_host
