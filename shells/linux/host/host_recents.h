// The recently opened projects, archives and project folders anywhere on the
// disk, kept in "recents.json" across restarts, most recent first, at most
// `limit`. Each entry remembers its path (relative to the Documents folder
// when it lies there, so it follows that folder) and answers where the
// project is now: here, still downloading, or missing. A project moved
// elsewhere is not followed: it is missing until the person locates it.
// Every change is saved at once; saving never reports failure. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/host_date.h"
#include "shells/linux/host/location_hint.h"
#include "shells/linux/host/recents_file.h"

namespace tavlo_host {

class HostRecents {
 public:
  static constexpr std::size_t limit = 60;

  // What callers see of an entry; `path` is its current path.
  struct Recent {
    std::string path;
    std::string name;
    HostDate lastOpened = 0;
    std::optional<std::string> locationHint;
  };

  struct Place {
    enum class Kind { Here, Downloading, Missing };
    Kind kind = Kind::Missing;
    std::string url;  // the project to open or being downloaded; empty when missing
  };

  // Where location hints are read from when an entry is made.
  using Hints = std::function<HintPlaces()>;

  // Loads `file`; a missing, unreadable or malformed file gives an empty list
  // and is left as it is until the next change overwrites it.
  HostRecents(std::string file, const std::string& documents, Hints hints = &HintPlaces::current);

  std::vector<Recent> recents() const;
  bool contains(const std::string& url) const;
  // Puts the project first, dated now; nothing changes when nothing is at the path.
  void record(const std::string& url);
  // Appends an entry taken from another list with its own date; false when
  // the path is listed, the list is full or nothing is at the path.
  bool adopt(const std::string& url, HostDate lastOpened);
  // Removes the entries of that current path; the file is written only when
  // one went.
  void forget(const std::string& path);
  // The entry of `old` now names the project at `to`, keeping its position.
  void relocate(const std::string& old, const std::string& to);
  Place resolve(const std::string& path);
  // There is no access to end on this system; the call keeps callers' pairs whole.
  void stopAccessing(const std::string& url);

  const std::string& file() const { return file_; }
  const std::string& documents() const { return documents_; }

 private:
  std::string currentPath(const RecentEntry& entry) const;
  std::optional<std::string> documentsRelative(const std::string& standardized) const;
  std::optional<RecentEntry> entryFor(const std::string& standardized, HostDate lastOpened) const;
  void save() const;

  std::string file_;
  std::string documents_;
  Hints hints_;
  std::vector<RecentEntry> entries_;
};

// The name a recent project is shown by: an archive's name without ".tavlo",
// a folder's whole name ("My.Game" keeps its dot), another file's name
// without its extension.
std::string recentName(const std::string& path);

}  // namespace tavlo_host
