// A projects folder and its listing: project archives, folder projects and
// archives a cloud drive has not brought down yet, newest first; and the
// canonical form in which a project's place is compared with the folder.
// Nothing here fails loudly: an unreadable folder lists nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/host_date.h"

namespace tavlo_host {

struct HostFolder {
  struct Project {
    // The archive or the project folder; for a cloud placeholder, the path
    // the archive will have once it is down.
    std::string url;
    // An archive's file name without ".tavlo"; a folder project's name as it stands.
    std::string name;
    HostDate modified = kDistantPastDate;
    bool downloaded = true;
    bool isFolder = false;

    friend bool operator==(const Project&, const Project&) = default;
  };

  std::string url;
  bool iCloud = false;

  // The folder, created with its missing parents when absent (a failure is
  // ignored: listing it then gives nothing).
  HostFolder(std::string url, bool iCloud);
  // The folder when a directory is there; nothing is created.
  static std::optional<HostFolder> existing(const std::string& url, bool iCloud);

  // The folder's projects, newest first; equal dates by name, descending.
  std::vector<Project> projects() const;
  // Whether the path lies directly inside this folder, both sides canonical.
  bool contains(const std::string& path) const;
  // Asks for the projects not yet downloaded. There is no cloud drive here,
  // so nothing is asked; the call stays so that callers read as they should.
  void download(const std::vector<Project>& projects) const;

  // The path standardized, its links resolved, and a leading "/private" of
  // "/private/var/", "/private/tmp/" or "/private/etc/" dropped, so that the
  // two spellings of those folders meet.
  static std::string canonical(const std::string& path);

 private:
  HostFolder() = default;
};

}  // namespace tavlo_host
