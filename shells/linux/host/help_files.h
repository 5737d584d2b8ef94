// Hands every file of the help folder to the core's help library, once per
// process, after telling it the interface language in force.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace tavlo_host {

// Where the help goes: the help library's locale and file calls by default.
struct HelpSink {
  std::function<void(const std::string& locale)> setLocale;
  std::function<void(const std::string& path, std::span<const std::uint8_t> bytes)> setFile;
};

class HelpFiles {
 public:
  // Does nothing once a folder was loaded, or for no folder (a later call with
  // one still loads). Otherwise marks the help loaded before reading anything,
  // sets the locale to the interface's (the core's locale code) and
  // hands over every file below the folder whose own name does not begin with
  // "." (files inside such folders are handed over), in the order the folder
  // walk finds them, each under its path relative to the folder.
  static void loadOnce(const std::optional<std::string>& folder);

  // Replaces where the files go and forgets that help was loaded (tests).
  static void setSink(HelpSink sink);
};

}  // namespace tavlo_host
