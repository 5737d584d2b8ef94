// "recents.json": the recent projects as a JSON array, most recent first. One
// entry that lacks a required key, holds a value of another type or Base64
// that does not decode makes the whole file unreadable.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "shells/linux/host/host_date.h"

namespace tavlo_host {

struct RecentEntry {
  // What finds the project again: here the bytes of its path, since this
  // system has no lasting file references; may be empty.
  std::vector<std::uint8_t> bookmark;
  std::string name;
  HostDate lastOpened = 0;
  std::optional<std::string> locationHint;
  std::string path;  // standardized, when recorded
  // The path inside the Documents folder, so the entry follows that folder
  // when it moves.
  std::optional<std::string> documentsRelativePath;

  friend bool operator==(const RecentEntry&, const RecentEntry&) = default;
};

std::string recentsJson(const std::vector<RecentEntry>& entries);
std::optional<std::vector<RecentEntry>> parseRecents(std::string_view json);

}  // namespace tavlo_host
