// The short hint of where a recent project lies, shown beside its name: the
// person's Desktop, Downloads or Documents folder by its name, "Home", or the
// name of the removable volume it is on.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

struct HintPlaces {
  std::string home;
  std::string desktop;
  std::string downloads;
  std::string documents;
  std::vector<std::string> mounts;  // every mount point of the process

  // The person's folders and the process's mount table as they are now.
  static HintPlaces current();
  static HintPlaces of(const XdgPlaces& places, std::string_view mountinfo);
};

// The mount points of a /proc/self/mountinfo text, their octal escapes
// ("\040" for a space) undone; lines that are not whole are skipped.
std::vector<std::string> mountPoints(std::string_view mountinfo);

// The first that applies: the Desktop, Downloads or Documents folder's name
// when the path begins with that folder's path (as text, so "Desktop Archive"
// beside the Desktop counts too), "Home" under the home folder, the volume's
// name when the path's mount point lies under "/media", "/run/media" or
// "/mnt" and the path is not under "/home"; otherwise none.
std::optional<std::string> locationHint(const std::string& path, const HintPlaces& places);

}  // namespace tavlo_host
