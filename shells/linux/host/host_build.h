// The version the editor shows and reports, from its build information: the
// short version and the build number, kept as a small map of texts under the
// names the other desktop's information lists use, compiled in.
#pragma once

#include <map>
#include <string>

namespace tavlo_host {

// Texts by entry name ("CFBundleShortVersionString", "CFBundleVersion").
using BuildInfo = std::map<std::string, std::string>;

// The version shown when the build says nothing.
inline constexpr const char* kUnknownVersion = "0.1";

class HostBuild {
 public:
  // "26.8 (412)", or the short version alone when the build number is empty;
  // "0.1" stands for a missing short version or a missing map.
  static std::string version(const BuildInfo* info);
  // This build's: the project format's version and the build number it was configured with.
  static const BuildInfo& info();
  static std::string version() { return version(&info()); }
};

}  // namespace tavlo_host
